/*
 * Fades the popup in from fully transparent each time it is enabled, and turns its close action
 * into an advance of the running tutorial step.
 */
#include "game/tutorial/TutorialInfoPopup.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/theme/Theme.h"

namespace kuvo {

void TutorialInfoPopup::ClosePopup() { TutorialManager::NextTutorialSubStep(); }

void TutorialInfoPopup::OnEnable() {
    engine::CanvasGroup* group = canvasGroup.Resolve();
    if (group == nullptr) return;
    group->SetAlpha(0.0f);
    engine::Tweens::Fade(*group, 1.0f, Theme::Get().Animation.PopupShow);
}

}  // namespace kuvo
