#pragma once
// The tutorial's templates, built from the theme's widgets so they match every screen:
// "TutorialHand" (the tapping hand), "TutorialJoystickHand" (the hand that swipes over the
// movement stick), "TutorialContentBox" (a story text box) and "TutorialInfoPopup" (the story
// popup about bosses, which a sub-step's story names at the Popup spot).
namespace kuvo {

inline constexpr const char* TUTORIAL_HAND_TEMPLATE = "TutorialHand";
inline constexpr const char* TUTORIAL_JOYSTICK_HAND_TEMPLATE = "TutorialJoystickHand";
inline constexpr const char* TUTORIAL_CONTENT_BOX_TEMPLATE = "TutorialContentBox";
inline constexpr const char* TUTORIAL_INFO_POPUP_TEMPLATE = "TutorialInfoPopup";

void RegisterTutorialTemplates();

}  // namespace kuvo
