#include "game/GameBoot.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/GameContentChecks.h"
#include "game/LevelPopupWiring.h"
#include "game/TutorialFlow.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/LevelJoystick.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/actors/boosters/RegisterBoosters.h"
#include "game/actors/enemy/CreatureTemplates.h"
#include "game/actors/input/PopupNavigationInput.h"
#include "game/core/content/ContentValidator.h"
#include "game/core/save/RecordsDumpSection.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/EconomyRegistration.h"
#include "game/economy/screens/CurrencyChips.h"
#include "game/level/GameManager.h"
#include "game/level/GameSceneBuilder.h"
#include "game/level/MapNavigationController.h"
#include "game/level/HomeManager.h"
#include "game/level/LoadSceneBuilder.h"
#include "game/level/MapManager.h"
#include "game/missions/screens/LevelMapPage.h"
#include "game/missions/screens/MapScrollingInjection.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/MonetizationRegistration.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialRegistration.h"
#include "game/tutorial/steps/RegisterTutorialSteps.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupLayers.h"
#include "game/ui/haptics/VibrationMG.h"
#include "game/ui/home/HomeSceneBuilder.h"
#include "game/ui/home/HomeScreen.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/popups/RegisterPopups.h"

#include <filesystem>

namespace kuvo {
namespace {

// The popups reach currencies, ads and the tutorial's state through one door, opened here.
void OpenPopupServices() {
    PopupServices& services = PopupServices::Get();
    services.SpendCurrency = [](CurrencyItemType type, int amount) {
        return CurrencyHandler::SpendCurrency(type, amount);
    };
    services.AddCurrency = [](CurrencyItemType type, int amount) { CurrencyHandler::AddCurrency(type, amount); };
    services.ShowInterstitialAd = [](PopupServices::Action done) { AdFactory::ShowInterstitialAd(std::move(done)); };
    services.ShowAdForGift = [](PopupServices::Action complete, PopupServices::Action fail) {
        AdFactory::ShowAdForGift(std::move(complete), std::move(fail));
    };
    services.IsTutorial = [] { return TutorialManager::IsTutorial; };
}

// The parts of each scene that its builder's layer can't name: the arrival manager of home, and
// the popup layers (the top one lives for the whole run from the first scene on; each screen
// scene has its own layer and its own notifications).
void AddScenePlugins() {
    // The keyboard's and controller's reading of the "UI" actions rides on the top popup layer.
    PopupNavigationInput::RideOnTopLayer();
    LoadSceneBuilder::AddPlugin("PopupLayers", [](engine::Scene& scene) { PopupLayers::CreateTopLayer(scene); });
    HomeSceneBuilder::AddPlugin(
        "HomeManager", [](engine::Scene& scene) { scene.CreateGameObject("HomeManager").AddComponent<HomeManager>(); });
    HomeSceneBuilder::AddPlugin("PopupLayers", [](engine::Scene& scene) {
        PopupLayers::CreateHomeLayer(scene);
        PopupLayers::CreateNotificationLayer(scene);
    });
    GameSceneBuilder::AddPlugin("PopupLayers", [](engine::Scene& scene) {
        PopupLayers::CreateGameplayLayer(scene);
        PopupLayers::CreateNotificationLayer(scene);
    });
}

}  // namespace

void RegisterGameScenes() {
    // A window's events reach the input actions from here on (the bindings document itself is
    // checked at start-up with the rest of the content).
    if (!engine::Application::IsHeadless()) engine::InputSystem::Start();
    // What the play driver's state dump shows of the game.
    RecordsDumpSection::Register();
    // The tutorial's templates, the intro story's scene and the tutorial's part of the dump.
    RegisterTutorial();
    RegisterTutorialSteps(MakeTutorialStepFlow());
    AudioController::RegisterDumpSection();
    VibrationMG::RegisterDumpSection();
    RegisterCurrencyChipsDump();
    // The data facade's currency grants go through the currency handler from here on.
    RegisterEconomy();
    // The unlimited-energy feature hears the store's completed purchases.
    RegisterMonetization();
    // The volumes are read once the player's records are in.
    AudioController::SetDataLoadedQuery([] { return GameManager::Initialized; });
    // The popups of every layer, before any scene builds a layer.
    RegisterPopups();
    OpenPopupServices();
    OpenLevelPopupFlow();
    // Templates and queries find their physics layers by name from the first scene on.
    PhysicsSettings::ApplyShipped();
    RegisterActorTemplates();
    RegisterCreatureTemplates();
    RegisterLevelJoystick();
    // The boosters: flow hooks, the level's panel, the pre-level row, their templates and dump.
    RegisterBoosters();
    Models::BoosterModel::BoosterOptionHandler::SetShopOpener(
        [](ShopType type, std::function<void(bool)> done) { PopupServices::Get().ShowShop(type, std::move(done)); });

    // A pause or extra-time popup stops game time; leaving its scene by any road starts it again.
    static const engine::Subscription timeScaleReset =
        engine::SceneManager::AddSceneLoadedListener([](engine::Scene&) { engine::Time::SetTimeScale(1.0f); });

    GameManager::SetStartupContentCheck([] {
        ContentValidator validator;
        AddAllContentChecks(validator);
        validator.Run(std::filesystem::path(engine::Application::ContentPath()));
    });
    // The top popup layer, which lives for the whole run, is added to the first scene by the popup
    // layers' builder (LoadSceneBuilder::AddPlugin) once they exist.
    LoadSceneBuilder::Register();
    // Home: the currency chips along its top bar, the level map as its default page.
    HomeScreen::RegisterTopBarPlugin("CurrencyChips", [](engine::RectTransform& bar) { AddCurrencyChips(bar); });
    LevelMapPage::Register();
    MapScrollingInjection::SetLevelFlow({
        .IsMapBoss = [](int level) { return MapManager::IsMapBoss(level); },
        .SelectLevel = [](int level,
                          std::function<void(bool)> callback) { GameManager::SetCurrentMap(level, callback); },
    });
    AddScenePlugins();
    HomeSceneBuilder::Register();
    GameSceneBuilder::Register();
    RegisterMapNavigation();
}

}  // namespace kuvo
