#pragma once
// A story box of the tutorial: a short text in a panel, filling the story spot it is shown in
// (top, bottom or centre of the screen), no wider than MAX_PANEL_WIDTH on a wide screen.
// Template "TutorialContentBox": <box> (this), <box>/Panel, <box>/Panel/Avatar,
// <box>/Panel/ContentText.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace kuvo {

class TutorialContentBox final : public engine::Component {
public:
    static constexpr float MAX_PANEL_WIDTH = 880.0f;  // canvas units

    // Authored.
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Text> ContentText;
    engine::Handle<engine::RectTransform> panel;

    // Shows `content`, stretched over the spot it was made in.
    void Initialize(const std::string& content);

    void Awake() override;

private:
    void FitPanel();
    engine::Subscription resized;
};

}  // namespace kuvo
