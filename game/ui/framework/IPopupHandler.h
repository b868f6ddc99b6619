#pragma once
// What authored events reach a popup layer through (GameplayHelper, MainMenuHelper).
// `statusPanel` is accepted and has no effect.
#include "game/core/types/PopupType.h"

#include <functional>

namespace kuvo {

class IPopupHandler {
public:
    using Action = std::function<void()>;
    virtual ~IPopupHandler() = default;

    virtual void ShowPopup(PopupType type, Action callback, bool statusPanel) = 0;
    virtual void HidePopup(PopupType type, Action callback, bool statusPanel) = 0;
};

}  // namespace kuvo
