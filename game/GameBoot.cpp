#include "game/GameBoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameStartup.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/db/DBController.h"
#include "game/core/save/SaveLoadManager.h"

namespace kuvo {

void RegisterGameScenes() {
    engine::SceneManager::RegisterScene("LoadScene", [](engine::Scene& scene) {
        // The data store wakes first: it creates or loads its records before anything reads them.
        engine::GameObject& data = scene.CreateGameObject("DBController");
        data.AddComponent<DBController>();
        engine::GameObject& game = scene.CreateGameObject("GameManager");
        game.AddComponent<SaveLoadSystem::SaveLoadManager>();
        game.AddComponent<AnalyticManager>();
        game.AddComponent<GameStartup>();
        game.DontDestroyOnLoad();
    });
}

}  // namespace kuvo
