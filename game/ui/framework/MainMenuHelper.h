#pragma once
// A way from events bound in the home scene to its own popup layer. Nothing in the game's code
// calls it.
#include "engine/core/Object.h"
#include "engine/core/SingletonBehaviour.h"
#include "game/ui/framework/HomePopupHandler.h"

namespace kuvo {

class MainMenuHelper final : public engine::SceneSingleton<MainMenuHelper> {
public:
    void SetHomePopupHandler(HomePopupHandler* layer) { homePopupHandler = engine::Handle<HomePopupHandler>(layer); }
    // The home scene's layer, or null when none is set (or it is gone).
    IPopupHandler* IHomePopup() const { return homePopupHandler.Resolve(); }
    // Bound by the home scene's authored events; the level-start popup opens elsewhere, so it
    // does nothing.
    void ShowLevelPreparationPopup() {}

private:
    engine::Handle<HomePopupHandler> homePopupHandler;
};

}  // namespace kuvo
