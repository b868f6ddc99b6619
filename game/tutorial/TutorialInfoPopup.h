#pragma once
// A story popup of the tutorial: a picture, a text and a close control, all made by its
// template; the manager shows it at the popup spot when a sub-step's story names the template.
// Closing it advances the running step. It is shown by the tutorial, not by a popup layer, so it
// has no PopupType: it comes and goes with the step's story.
//
// Template "TutorialInfoPopup" (the level-goal story): <popup> (this), <popup>/Dimmer,
// <popup>/Panel, <popup>/Panel/TutorialImage, <popup>/Panel/ContentText, <popup>/Panel/BtnClose.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace kuvo {

class TutorialInfoPopup final : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::Image> TutorialImage;
    engine::Handle<engine::Text> ContentText;
    engine::Handle<engine::CanvasGroup> canvasGroup;  // faded in when shown

    // The running step advances (which removes this popup with its story); nothing without one.
    void ClosePopup();

    void OnEnable() override;
};

}  // namespace kuvo
