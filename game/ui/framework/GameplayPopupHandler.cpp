#include "game/ui/framework/GameplayPopupHandler.h"

namespace kuvo {

GameplayPopupHandler* GameplayPopupHandler::Instance() { return nullptr; }
void GameplayPopupHandler::Show(PopupType, Action) {}
void GameplayPopupHandler::Show(PopupType, Action, Action) {}
void GameplayPopupHandler::Hide(PopupType, Action) {}

}  // namespace kuvo
