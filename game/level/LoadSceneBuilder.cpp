/*
 * Assembles the first scene in code, object by object, and hands each component the handles it
 * works with. Build makes the data store first, then the pools and the game manager's object, the
 * loading window, the run-long managers, the plug-ins and last the screens, so a later stage finds
 * the earlier ones in the scene. The plug-in list is one static shared by AddPlugin, RemovePlugin
 * and Build, so a plug-in must be added before the scene is built to take part in it.
 */
#include "game/level/LoadSceneBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScenePlugins.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/content/AssetReader.h"
#include "game/core/db/DBController.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/level/LoadScene.h"
#include "game/level/TitleArt.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/IAPManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/haptics/VibrationMG.h"
#include "game/ui/theme/ProgressBarView.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kuvo {

namespace {

constexpr const char* VERSION_TEXT = "v0.1";
constexpr const char* LOADING_TIP = "Eat what's smaller than you and grow!";
// Used both to build the bar and to size its rectangle, so the two can't drift apart.
constexpr float BAR_WIDTH = 560.0f;

// The cast is unchecked: pass only objects made as UI objects, whose transform is a RectTransform.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// The child is created in the parent's own scene, so the two can't end up in different scenes.
engine::GameObject& StretchedChild(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    RectOf(object).Stretch();
    return object;
}

// A full-screen window that takes every tap, so nothing behind it can be pressed.
engine::GameObject& BlockingWindow(engine::Transform& parent, std::string name) {
    engine::GameObject& window = StretchedChild(parent, std::move(name));
    // Without this the window would only cover the view: raycastTarget is what makes the image
    // catch the taps.
    UIFactory::Background(window.GetTransform()).raycastTarget = true;
    return window;
}

// An ellipse of the screen's scenery, placed by its centre as fractions of the parent.
void Ellipse(engine::Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             const engine::Color& colour) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    engine::RectTransform& rect = RectOf(object);
    // Both anchors are one point, so the size delta is the ellipse's real size and the offset is
    // measured from that point. CloudLeftTop, for instance, sits 50 right and 34 up of CloudLeft,
    // which shares its anchor.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetSprite(
        ThemeSprites::RoundedRect(static_cast<float>(ThemeSprites::MAX_RADIUS)));  // drawn whole: stretched round
    image.SetColor(colour);
    // Scenery is decoration and must not swallow taps meant for something else.
    image.raycastTarget = false;
}

// Rolling hills along the bottom of the screen and a few clouds, behind the splash and the bar.
void Scenery(engine::Transform& canvas) {
    const ThemePalette& palette = Theme::Get().Palette;
    const engine::Color cloud{1.0f, 1.0f, 1.0f, 0.55f};
    Ellipse(canvas, "CloudLeft", {0.12f, 0.86f}, {0.0f, 0.0f}, {260.0f, 90.0f}, cloud);
    Ellipse(canvas, "CloudLeftTop", {0.12f, 0.86f}, {50.0f, 34.0f}, {150.0f, 90.0f}, cloud);
    Ellipse(canvas, "CloudRight", {0.86f, 0.78f}, {0.0f, 0.0f}, {300.0f, 100.0f}, cloud);
    Ellipse(canvas, "CloudRightTop", {0.86f, 0.78f}, {-40.0f, 40.0f}, {170.0f, 100.0f}, cloud);
    // The back hill is created before the front one, so the front one is drawn over it where they
    // overlap.
    Ellipse(canvas, "HillBack", {0.78f, 0.0f}, {0.0f, 10.0f}, {1100.0f, 300.0f}, palette.ButtonPrimaryShade);
    Ellipse(canvas, "HillFront", {0.22f, 0.0f}, {0.0f, -20.0f}, {1300.0f, 300.0f}, palette.ButtonPrimary);
}

// A function-local static is made at its first use, so a plug-in can be added even while other
// files' statics are being set up, whatever their order.
engine::ScenePlugins& Plugins() {
    static engine::ScenePlugins plugins;
    return plugins;
}

}  // namespace

void LoadSceneBuilder::AddPlugin(std::string name, Plugin plugin) { Plugins().Add(std::move(name), std::move(plugin)); }

void LoadSceneBuilder::RemovePlugin(const std::string& name) { Plugins().Remove(name); }

void LoadSceneBuilder::Register() {
    // The lambda captures nothing, so it stays valid however long the scene manager keeps it.
    engine::SceneManager::RegisterScene("LoadScene", [](engine::Scene& scene) { Build(scene); });
}

void LoadSceneBuilder::Build(engine::Scene& scene) {
    // The data store wakes first: it creates or loads its records before anything reads them.
    scene.CreateGameObject("DBController").AddComponent<DBController>();
    scene.CreateGameObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
    // Three components share this object. The record store and analytics are added before
    // GameManager, so both are already beside it when it arrives.
    engine::GameObject& game = scene.CreateGameObject("GameManager");
    game.AddComponent<SaveLoadSystem::SaveLoadManager>();
    game.AddComponent<AnalyticManager>();
    GameManager& manager = game.AddComponent<GameManager>();
    // The authored fields are read here, before the windows, managers and plug-ins below are
    // created.
    manager.ReadAuthoredFields(AssetReader::ContentDirectory());

    BuildLoadingWindow(scene);
    // Managers that live for the whole run, each on its own object.
    TutorialManager::CreateIn(scene);
    AudioController::CreateIn(scene);
    CurrencyHandler::CreateIn(scene);
    GameFeatureManager::CreateIn(scene);
    VibrationMG::CreateIn(scene);
    IAPManager::CreateIn(scene);
    AdFactory::CreateIn(scene);
    // Plug-ins run between the managers and the screens: they can find the managers above, but the
    // LoadScene component doesn't exist yet.
    Plugins().Run(scene);
    BuildScreens(scene);
}

void LoadSceneBuilder::BuildLoadingWindow(engine::Scene& scene) {
    const ThemeData& theme = Theme::Get();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "LoadingCanvas", LOADING_SORTING_ORDER);
    // The component sits on the canvas, not on a window, so it stays active while both windows are
    // switched off.
    GameLoading& loading = canvas.GetGameObject().AddComponent<GameLoading>();

    engine::GameObject& window = BlockingWindow(canvas.GetTransform(), "GameLoadingWindow");
    engine::RectTransform& fruits = TitleArt::Fruits(window.GetTransform(), "Fruits", {0.0f, 40.0f}, 0.8f);
    // Only this window's fruit row bobs; the cover window below shows the same row without that
    // component.
    fruits.GetGameObject().AddComponent<BobbingRow>();
    UIFactory::Place(
        *UIFactory::Label(window.GetTransform(), "Label", "Loading...", TextSize::Heading, theme.Palette.TextLight)
             .GetRectTransform(),
        {0.5f, 0.5f}, {0.0f, -90.0f}, {600.0f, 60.0f});
    window.SetActive(false);
    // The handle lets the component reach the window although it is inactive.
    loading.GameLoadingWindow = engine::Handle<engine::GameObject>(&window);

    // Created second, so it is drawn over the first window if both are switched on.
    engine::GameObject& cover = BlockingWindow(canvas.GetTransform(), "CoverLoadingWindow");
    TitleArt::Fruits(cover.GetTransform(), "Fruits", {0.0f, 40.0f}, 0.8f);
    cover.SetActive(false);
    loading.CoverLoadingWindow = engine::Handle<engine::GameObject>(&cover);
}

void LoadSceneBuilder::BuildScreens(engine::Scene& scene) {
    const ThemeData& theme = Theme::Get();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "Canvas", SCREEN_SORTING_ORDER);
    engine::GameObject& root = canvas.GetGameObject();
    // The component is added first but its references are filled only at the end of this method,
    // so the show must not start before the method returns.
    LoadScene& show = root.AddComponent<LoadScene>();
    // The background and the scenery hang on the canvas itself and fill the whole screen, while
    // the content goes under the safe-area root. They come first so that everything later is drawn
    // over them.
    UIFactory::Background(canvas.GetTransform());
    Scenery(canvas.GetTransform());
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);

    // The splash: the title art and the name, faded in with the chime.
    engine::GameObject& splash = StretchedChild(safe, "SplashScreen");
    engine::CanvasGroup& splashGroup = splash.AddComponent<engine::CanvasGroup>();
    // Both groups start fully transparent but active. They lie over each other in the same area,
    // and LoadScene brings them in by alpha, one after the other.
    splashGroup.SetAlpha(0.0f);
    TitleArt::Fruits(splash.GetTransform(), "TitleArt", {0.0f, 130.0f}, 1.0f);
    TitleArt::Name(splash.GetTransform(), "Title", {0.0f, -30.0f}, 112.0f);
    UIFactory::Place(*UIFactory::Label(splash.GetTransform(), "Tagline", "Eat. Grow. Win!", TextSize::Heading,
                                       theme.Palette.TextLight)
                          .GetRectTransform(),
                     {0.5f, 0.5f}, {0.0f, -140.0f}, {640.0f, 56.0f});
    engine::AudioSource& sound = splash.AddComponent<engine::AudioSource>();
    sound.SetClip(LoadScene::MakeSplashChime());
    // With play-on-awake the chime would start with the scene instead of with the splash, which
    // LoadScene delays by SPLASH_DELAY (0.1 s).
    sound.SetPlayOnAwake(false);

    // The loading screen: the name again over the bar, with a fruit-eater riding along it.
    engine::GameObject& loadingScreen = StretchedChild(safe, "LoadingScreen");
    engine::CanvasGroup& loadingGroup = loadingScreen.AddComponent<engine::CanvasGroup>();
    loadingGroup.SetAlpha(0.0f);
    TitleArt::Fruits(loadingScreen.GetTransform(), "TitleArt", {0.0f, 190.0f}, 0.75f);
    TitleArt::Name(loadingScreen.GetTransform(), "Title", {0.0f, 60.0f}, 88.0f);
    ProgressBarView& bar = UIFactory::ProgressBar(loadingScreen.GetTransform(), "LoadingBar", BAR_WIDTH);
    engine::RectTransform& barRect = static_cast<engine::RectTransform&>(bar.GetTransform());
    UIFactory::Place(barRect, {0.5f, 0.5f}, {0.0f, -80.0f}, {BAR_WIDTH, theme.ProgressBar.Height});
    // The text matches the empty bar, so nothing else shows while the screen fades in.
    bar.SetLabel("Loading 0%");
    // The rider shows the bar's value; the player can't drag it.
    engine::GameObject& track = StretchedChild(barRect, "Track");
    engine::Slider& slider = track.AddComponent<engine::Slider>();
    slider.SetInteractable(false);
    engine::Image& rider = UIFactory::Icon(track.GetTransform(), "Rider", "😋", 60.0f);
    engine::RectTransform& riderRect = *rider.GetRectTransform();
    // Anchored to the track's left end at mid-height, where value 0 is, then raised 42 units to
    // ride above the bar.
    riderRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    riderRect.SetAnchoredPosition({0.0f, 42.0f});
    slider.handleRect = engine::Handle<engine::RectTransform>(&riderRect);
    UIFactory::Place(
        *UIFactory::Label(loadingScreen.GetTransform(), "Tip", LOADING_TIP, TextSize::Body, theme.Palette.TextLight)
             .GetRectTransform(),
        {0.5f, 0.5f}, {0.0f, -160.0f}, {660.0f, 44.0f});

    // The version hangs on the safe area rather than on either group, so it stays visible while
    // the splash and the loading screen fade.
    engine::Text& version = UIFactory::Label(safe, "Version", VERSION_TEXT, TextSize::Caption, theme.Palette.TextLight,
                                             engine::TextAnchor::LowerRight);
    // The anchor is the lower right corner, so the negative x and the positive y both move the
    // label inwards by the screen margin.
    UIFactory::Place(*version.GetRectTransform(), {1.0f, 0.0f},
                     {-theme.Spacing.ScreenMargin, theme.Spacing.ScreenMargin}, {200.0f, 32.0f});

    // The wiring comes last because the objects have to exist first. These are handles, so
    // LoadScene refers to the objects without owning them; the fill and the label are looked up
    // inside the bar.
    show.SplashScreen = engine::Handle<engine::CanvasGroup>(&splashGroup);
    show.LoadingScreen = engine::Handle<engine::CanvasGroup>(&loadingGroup);
    show.fillImage = engine::Handle<engine::Image>(bar.FindFill());
    show.slider = engine::Handle<engine::Slider>(&slider);
    show.audioSource = engine::Handle<engine::AudioSource>(&sound);
    show.versionText = engine::Handle<engine::Text>(&version);
    show.barLabel = engine::Handle<engine::Text>(bar.FindLabel());
}

}  // namespace kuvo
