#pragma once
// What layers and features drive a popup through. The game's operations keep their names; the
// forms that C++ could not tell apart by their arguments have one of their own:
//   ShowPopup(content, callback)                        -> ShowPopupContent
//   ShowPopup(content, yesCB, callback[, textYes, textNo]) -> ShowPopupQuestion
//   ShowPopup(cbShow, cbHide)                           -> ShowPopupWithCallbacks
//   HidePopup(cbHide)                                   -> HidePopupCallBack
// Callbacks may be empty.
#include "game/core/types/PopupType.h"
#include "game/ui/framework/PopupState.h"

#include <functional>
#include <string>

namespace kuvo {

class IPopup {
public:
    using Action = std::function<void()>;
    virtual ~IPopup() = default;

    virtual PopupType GetPopupType() const = 0;
    virtual PopupState GetPopupState() const = 0;
    virtual void Initialize() = 0;
    virtual void ShowPopupContent(const std::string& content, Action callback) = 0;
    virtual void ShowPopupQuestion(const std::string& content, Action yesCB, Action callback) = 0;
    virtual void ShowPopupQuestion(const std::string& content, Action yesCB, Action callback,
                                   const std::string& textYes, const std::string& textNo) = 0;
    virtual void ShowPopup(Action callback) = 0;
    virtual void ShowPopupWithCallbacks(Action cbShow, Action cbHide) = 0;
    virtual void HidePopup() = 0;
    virtual void HidePopupCallBack(Action cbHide) = 0;
    virtual void ForceHidePopup() = 0;
    // From the start of a show until a hide has finished: busy, or on screen.
    virtual bool isAnimating() const = 0;
};

}  // namespace kuvo
