#include "game/GameBoot.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/GameStartup.h"
#include "game/actors/ActorTemplates.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/db/DBController.h"
#include "game/core/save/RecordsDumpSection.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/EconomyRegistration.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/economy/screens/CurrencyChips.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/MonetizationRegistration.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialRegistration.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/haptics/VibrationMG.h"

namespace kuvo {

void RegisterGameScenes() {
    // A window's events reach the input actions from here on (the bindings document itself is
    // checked at start-up with the rest of the content).
    if (!engine::Application::IsHeadless()) engine::InputSystem::Start();
    // What the play driver's state dump shows of the game.
    RecordsDumpSection::Register();
    // The tutorial's templates, the intro story's scene and the tutorial's part of the dump.
    RegisterTutorial();
    AudioController::RegisterDumpSection();
    VibrationMG::RegisterDumpSection();
    RegisterCurrencyChipsDump();
    // The data facade's currency grants go through the currency handler from here on.
    RegisterEconomy();
    // The unlimited-energy feature hears the store's completed purchases.
    RegisterMonetization();
    // The volumes are read once the player's records are in.
    AudioController::SetDataLoadedQuery([] { return GameStartup::Initialized(); });
    // Templates and queries find their physics layers by name from the first scene on.
    PhysicsSettings::ApplyShipped();
    RegisterActorTemplates();

    // A pause or extra-time popup stops game time; leaving its scene by any road starts it again.
    static const engine::Subscription timeScaleReset =
        engine::SceneManager::AddSceneLoadedListener([](engine::Scene&) { engine::Time::SetTimeScale(1.0f); });

    engine::SceneManager::RegisterScene("LoadScene", [](engine::Scene& scene) {
        // The data store wakes first: it creates or loads its records before anything reads them.
        engine::GameObject& data = scene.CreateGameObject("DBController");
        data.AddComponent<DBController>();
        engine::GameObject& game = scene.CreateGameObject("GameManager");
        game.AddComponent<SaveLoadSystem::SaveLoadManager>();
        game.AddComponent<AnalyticManager>();
        game.AddComponent<GameStartup>();
        game.DontDestroyOnLoad();
        TutorialManager::CreateIn(scene);
        // Managers that live for the whole run, each on its own object.
        AudioController::CreateIn(scene);
        CurrencyHandler::CreateIn(scene);
        GameFeatureManager::CreateIn(scene);
        VibrationMG::CreateIn(scene);
        // Ads and purchases: persistent managers started by the start-up.
        IAPManager::CreateIn(scene);
        AdFactory::CreateIn(scene);
    });
}

}  // namespace kuvo
