#pragma once
// A way from events bound in the game scene to its popup layer. Nothing in the game's code
// calls it.
#include "engine/core/Object.h"
#include "engine/core/SingletonBehaviour.h"
#include "game/ui/framework/GameplayPopupHandler.h"

namespace kuvo {

class GameplayHelper final : public engine::SceneSingleton<GameplayHelper> {
public:
    void SetGameplayPopupHandler(GameplayPopupHandler* layer) {
        gameplayPopupHandler = engine::Handle<GameplayPopupHandler>(layer);
    }
    // The game scene's layer, or null when none is set (or it is gone).
    IPopupHandler* IGameplayPopup() const { return gameplayPopupHandler.Resolve(); }
    void ShowCompleteLevelPopup();
    void ShowFailLevelPopup();

private:
    engine::Handle<GameplayPopupHandler> gameplayPopupHandler;
};

}  // namespace kuvo
