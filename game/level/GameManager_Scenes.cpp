// Scene changes behind the loading window.
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/monetization/AdFactory.h"
#include "game/ui/framework/TopPopupHandler.h"

#include <memory>

namespace kuvo {

// Logs and returns null when no manager exists, so callers must test the result before starting a
// routine on it.
GameManager* GameManager::RequireInstance(std::string_view operation) {
    GameManager* manager = Instance();
    if (manager == nullptr) engine::Debug::LogErrorFormat("Can't find GameManager for {}", operation);
    return manager;
}

void GameManager::LoadSceneAsync(SceneType scene) { LoadSceneAsync(EnumName(scene)); }

void GameManager::LoadSceneAsync(std::string_view scene) {
    // Also drops a second request for a scene that is still loading: the name is recorded
    // before the load begins.
    if (scene == CurrentScene) return;
    // CurrentScene is still unchanged at this point, so a request that fails here can be made
    // again later.
    GameManager* manager = RequireInstance("LoadSceneAsync");
    if (manager == nullptr) return;
    manager->StartRoutine(manager->LoadSceneRoutine(std::string(scene), /*hideBanner=*/true));
}

void GameManager::ReloadLevel(SceneType scene) { OnReloadLevel(EnumName(scene)); }

// Skips the comparison with CurrentScene that LoadSceneAsync makes; otherwise asking for the scene
// already on screen would do nothing.
void GameManager::OnReloadLevel(std::string_view scene) {
    GameManager* manager = RequireInstance("OnReloadLevel");
    if (manager == nullptr) return;
    manager->StartRoutine(manager->LoadSceneRoutine(std::string(scene), /*hideBanner=*/false));
}

void GameManager::LoadScene(SceneType scene) { LoadScene(EnumName(scene)); }

void GameManager::LoadScene(std::string_view scene) {
    CurrentScene = std::string(scene);
    GameLoading::ShowLoading();
    engine::SceneManager::LoadScene(scene);
}

// The name is taken by value because the routine runs on after its caller has returned, when a
// view might no longer point to live text.
engine::Routine GameManager::LoadSceneRoutine(std::string scene, bool hideBanner) {
    if (hideBanner) AdFactory::HideBanner();
    CurrentScene = scene;
    GameLoading::ShowLoading();
    // The shared pointer lives in the routine's frame and keeps the operation alive across the
    // waits below.
    const std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(scene);
    while (!load->isDone) co_await engine::EndOfFrame();
    TopPopupHandler::ClearAllPopup();
    co_await engine::WaitForSeconds(2.0f);
}

}  // namespace kuvo
