/*
 * Opens the level's two closing popups on the game scene's layer, and does nothing when that layer
 * is gone.
 */
#include "game/ui/framework/GameplayHelper.h"

namespace kuvo {

void GameplayHelper::ShowCompleteLevelPopup() {
    if (IPopupHandler* layer = IGameplayPopup()) layer->ShowPopup(PopupType::LevelCompletePopup, {}, true);
}

void GameplayHelper::ShowFailLevelPopup() {
    if (IPopupHandler* layer = IGameplayPopup()) layer->ShowPopup(PopupType::LevelFailPopup, {}, true);
}

}  // namespace kuvo
