/*
 * Builds the level's interface in code and hands its widgets to the components that drive them.
 * Build makes a HUD canvas holding one object with both LevelController and LevelState, and the
 * helpers write handles of the widgets into these as they create them; a second canvas above it
 * holds the start board with its GameplayStart. The current map and level number are read while
 * building, so GameManager has to hold them beforehand, and the stick builder has to be set by
 * then. Goals, stick and board are left hidden for later steps to open.
 */
#include "game/level/LevelHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/GameManager.h"
#include "game/level/GameplayStart.h"
#include "game/level/IMap.h"
#include "game/level/LevelController.h"
#include "game/level/LevelState.h"
#include "game/level/LevelTargetItem.h"
#include "game/ui/theme/ProgressBarView.h"
#include "game/ui/theme/StarRowView.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <fmt/format.h>

namespace kuvo {

namespace {

// The cast is unchecked: the object must have been made as a UI object, whose transform is a
// RectTransform. A plain scene object here would be undefined behaviour.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

engine::RectTransform& StretchedPlace(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    engine::RectTransform& rect = RectOf(object);
    rect.Stretch();
    return rect;
}

constexpr glm::vec2 BOARD_SIZE{600.0f, 540.0f};

const GameSettings* Settings() {
    if (const GameSettings* current = GameSettings::Current()) return current;
    return GameManager::gameSettings();
}

// Any target type other than Boss is looked up among the enemies. Without settings, or when the
// lookup gives null, the question mark stands in, so a goal still gets an icon.
std::string TargetIcon(const ITarget& target) {
    const GameSettings* settings = Settings();
    const CharacterSetting* character = nullptr;
    if (settings != nullptr)
        character = target.targetType == TargetType::Boss ? settings->GetBossSetting(target.GetBossType())
                                                          : settings->GetEnemySetting(target.GetEnemyType());
    return character != nullptr ? character->Icon : "❓";
}

// The static inside the function is created on first use, so a builder can be set however early
// the caller runs. The returned reference lets SetJoystickBuilder write the same object that Build
// reads.
LevelHud::JoystickBuilder& JoystickBuilderSlot() {
    static LevelHud::JoystickBuilder builder;
    return builder;
}

// The top of the screen while playing: goals in the middle, the clock under them, the pause
// button at the left and the player's level at the right.
void BuildGoalsHud(engine::RectTransform& root, LevelController& goals, LevelState& state) {
    const ThemeData& theme = Theme::Get();
    engine::RectTransform& hud = StretchedPlace(root, "GoalsHud");
    goals.hudRoot = engine::Handle<engine::GameObject>(&hud.GetGameObject());

    ButtonOptions pauseLook;
    pauseLook.Icon = "⏸";
    // The click asks for the live controller instead of capturing `goals`, so a tap after the
    // controller is gone does nothing.
    ThemedButton& pause =
        UIFactory::Button(hud, "BtnPause", "", ButtonStyle::Light, [] {
            if (LevelController* live = LevelController::Instance()) live->PauseGame();
        }, pauseLook);
    UIFactory::Place(RectOf(pause.GetGameObject()), {0.0f, 1.0f}, {theme.Spacing.ScreenMargin, -theme.Spacing.ScreenMargin},
                     {72.0f, 72.0f});
    goals.PauseButton = engine::Handle<ThemedButton>(&pause);

    // Goals and clock in one card at the top centre.
    auto& column = UIFactory::Column(hud, "Goals", theme.Spacing.SmallGap);
    UIFactory::Place(RectOf(column.GetGameObject()), {0.5f, 1.0f}, {0.0f, -theme.Spacing.ScreenMargin}, {0.0f, 0.0f});
    const IMap* map = GameManager::currentMap();
    const size_t goalCount = map != nullptr ? map->Targets.size() : 0;
    // Each goal adds 96 units to a base of 48, but the card isn't narrower than 200: one goal asks
    // for 144 and gets 200, two get 240, three 336. The width is fixed here, so
    // LevelController::Initialize has to see the same map when it fills the row.
    const glm::vec2 cardSize{std::max(200.0f, 96.0f * static_cast<float>(goalCount) + 48.0f), 118.0f};
    engine::RectTransform& card = UIFactory::Panel(column.GetTransform(), "Card", PanelStyle::Chip, cardSize);
    UIFactory::SetPreferredSize(card.GetGameObject(), cardSize);
    auto& slots = UIFactory::Row(card, "Slots", theme.Spacing.SmallGap);
    UIFactory::Place(RectOf(slots.GetGameObject()), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    goals.TargetItemParent = engine::Handle<engine::Transform>(&slots.GetTransform());

    auto& clock = UIFactory::Row(column.GetTransform(), "Clock", theme.Spacing.SmallGap);
    UIFactory::Icon(clock.GetTransform(), "Icon", "⏱", 40.0f);
    engine::Text& countdown =
        UIFactory::Label(clock.GetTransform(), "Countdown", "00:00", TextSize::Heading, theme.Palette.TextLight);
    // One line of a set width, so the bar and stars beside it don't move when the digits change.
    countdown.SetWrap(false);
    UIFactory::SetPreferredSize(countdown.GetGameObject(), {120.0f, -1.0f});
    ProgressBarView& timeBar = UIFactory::ProgressBar(clock.GetTransform(), "TimeBar", 160.0f, 1.0f);
    StarRowView& stars = UIFactory::StarRow(clock.GetTransform(), "Stars", 3);
    state.countDownText = engine::Handle<engine::Text>(&countdown);
    state.TimeBar = engine::Handle<ProgressBarView>(&timeBar);
    state.ProgressStars = engine::Handle<StarRowView>(&stars);

    // The player's level: the number pops when it grows, the bar fills towards the next.
    auto& level = UIFactory::Column(hud, "PlayerLevel", 4.0f);
    UIFactory::Place(RectOf(level.GetGameObject()), {1.0f, 1.0f}, {-theme.Spacing.ScreenMargin, -theme.Spacing.ScreenMargin},
                     {0.0f, 0.0f});
    engine::Text& levelText =
        UIFactory::Label(level.GetTransform(), "LevelText", "Lv 1", TextSize::Heading, theme.Palette.TextLight);
    // As wide as its bar and on one line, so "Lv 12" never breaks under the number.
    levelText.SetWrap(false);
    UIFactory::SetPreferredSize(levelText.GetGameObject(), {150.0f, -1.0f});
    ProgressBarView& levelBar = UIFactory::ProgressBar(level.GetTransform(), "LevelBar", 150.0f, 0.0f);
    state.CharacterLevelText = engine::Handle<engine::Text>(&levelText);
    state.LevelBar = engine::Handle<ProgressBarView>(&levelBar);
    // Hidden through this child, while the controller's own object stays active: switching that
    // one off would run OnDisable and drop the message listeners before the level starts. ShowHud
    // opens it.
    hud.GetGameObject().SetActive(false);
}

// The board that opens the level: its number, what to eat, a note and Start.
GameplayStart& BuildStartBoard(engine::Scene& scene, engine::GameObject* stick) {
    const ThemeData& theme = Theme::Get();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "StartBoard", LevelHud::BOARD_SORTING_ORDER);
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    engine::RectTransform& holder = StretchedPlace(safe, "Holder");
    // The component sits on the holder and not on the board, so closing the board doesn't switch
    // GameplayStart off with it.
    auto& start = holder.GetGameObject().AddComponent<GameplayStart>();

    engine::RectTransform& board = UIFactory::Panel(holder, "Board", PanelStyle::Popup, BOARD_SIZE);
    UIFactory::Place(board, {0.5f, 0.5f}, {0.0f, 0.0f}, BOARD_SIZE);
    auto& content = UIFactory::Column(board, "Content", theme.Spacing.SmallGap);
    UIFactory::Place(RectOf(content.GetGameObject()), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    const IMap* map = GameManager::currentMap();
    UIFactory::Label(content.GetTransform(), "Title", fmt::format("Level {}", GameManager::currentLevel),
                     TextSize::Title, theme.Palette.TextDark);
    UIFactory::Label(content.GetTransform(), "TargetsCaption", "Eat them all:", TextSize::Body, theme.Palette.TextMuted);
    auto& targets = UIFactory::Row(content.GetTransform(), "Targets", theme.Spacing.Gap);
    if (map != nullptr)
        for (size_t i = 0; i < map->Targets.size(); ++i) {
            // Slots are named from 1, so the target at index 0 becomes "Target1". Without a map
            // the row stays empty and the time line is left out.
            const ITarget& target = map->Targets[i];
            auto& slot = UIFactory::Column(targets.GetTransform(), fmt::format("Target{}", i + 1), 2.0f);
            UIFactory::Icon(slot.GetTransform(), "Icon", TargetIcon(target), 64.0f);
            UIFactory::Label(slot.GetTransform(), "Count", fmt::format("x{}", target.Amount), TextSize::Heading,
                             theme.Palette.TextDark);
        }
    if (map != nullptr)
        UIFactory::Label(content.GetTransform(), "Time", fmt::format("⏱ {}", LevelState::FormatCountdown(static_cast<float>(map->Time))),
                         TextSize::Body, theme.Palette.TextDark);

    engine::Text& note = UIFactory::Label(content.GetTransform(), "DefaultNote", "Grow by eating smaller ones!",
                                          TextSize::Caption, theme.Palette.TextMuted);
    note.GetGameObject().SetActive(false);
    engine::Text& tutorialNote = UIFactory::Label(content.GetTransform(), "TutorialNote", "Your first level!",
                                                  TextSize::Caption, theme.Palette.TextMuted);
    tutorialNote.GetGameObject().SetActive(false);
    engine::Text& tutorialText = UIFactory::Label(content.GetTransform(), "TutorialTextNote",
                                                  "Drag anywhere to move, eat what is smaller than you.",
                                                  TextSize::Caption, theme.Palette.TextDark);
    tutorialText.GetGameObject().SetActive(false);
    ButtonOptions startLook;
    startLook.Size = {240.0f, 0.0f};
    // The button starts disabled and with an empty click action; both are left to GameplayStart,
    // which receives its handle below.
    startLook.Interactable = false;
    ThemedButton& startButton = UIFactory::Button(content.GetTransform(), "BtnStart", "Start", ButtonStyle::Primary, {}, startLook);

    // The tutorial's own start, under the board where the stick's hand points.
    ButtonOptions tutorialLook;
    tutorialLook.Size = {240.0f, 0.0f};
    ThemedButton& tutorialButton =
        UIFactory::Button(holder, "BtnStartTutorial", "Let's go!", ButtonStyle::Primary, {}, tutorialLook);
    // A child of the holder, so it can show while the board is closed. It sits 120 units above the
    // bottom centre of the safe area.
    UIFactory::Place(RectOf(tutorialButton.GetGameObject()), {0.5f, 0.0f}, {0.0f, 120.0f}, {240.0f, 72.0f});
    tutorialButton.GetGameObject().SetActive(false);
    engine::RectTransform& hand = StretchedPlace(holder, "JoystickTutorParent");
    // Replaces the stretched layout with a 200 by 200 spot at 18 percent of the width and 25
    // percent of the height, the lower left of the safe area.
    UIFactory::Place(hand, {0.18f, 0.25f}, {0.0f, 0.0f}, {200.0f, 200.0f});

    start.StartBoard = engine::Handle<engine::GameObject>(&board.GetGameObject());
    start.DefaultNote = engine::Handle<engine::GameObject>(&note.GetGameObject());
    start.TutorialNote = engine::Handle<engine::GameObject>(&tutorialNote.GetGameObject());
    start.TutorialTextNote = engine::Handle<engine::GameObject>(&tutorialText.GetGameObject());
    start.JoystickController = engine::Handle<engine::GameObject>(stick);
    start.JoystickTutorParent = engine::Handle<engine::Transform>(&hand);
    start.StartButton = engine::Handle<ThemedButton>(&startButton);
    start.StartTutorialButton = engine::Handle<ThemedButton>(&tutorialButton);
    // Closed until the level is prepared.
    board.GetGameObject().SetActive(false);
    return start;
}

}  // namespace

LevelHudParts LevelHud::Build(engine::Scene& scene, GamePlayManager& level) {
    // Comes before any goal item is made: Initialize instantiates LevelTargetItem::TEMPLATE and
    // skips a goal for which that gives nothing.
    LevelTargetItem::RegisterTemplates();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "LevelHud", HUD_SORTING_ORDER);
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);

    // The map's environment shade, darkest at the screen's bottom edge, under everything.
    engine::RectTransform& shadeRect = StretchedPlace(safe, "MapEnvLayerShadow");
    engine::Image& shade = shadeRect.GetGameObject().AddComponent<engine::Image>();
    shade.SetSprite(ThemeSprites::VerticalShade());
    // The shade covers the whole safe area, so as a raycast target it could take touches meant for
    // what lies below.
    shade.raycastTarget = false;
    shade.GetGameObject().SetActive(false);

    // Drawn first, so every button over it takes its taps first.
    engine::RectTransform& area = StretchedPlace(safe, "JoystickArea");
    // With no builder set, or one that returns null, the level has no stick, and later uses of
    // `stick` have to allow for null.
    engine::GameObject* stick = JoystickBuilderSlot() ? JoystickBuilderSlot()(area, level) : nullptr;
    // Nothing here keeps this place, so whoever fills it finds it by name. As children are drawn
    // in order, it lies over the touch area and under the goals.
    StretchedPlace(safe, ARROWS_PLACE);
    engine::RectTransform& boosters = StretchedPlace(safe, BOOSTER_PANEL_PLACE);
    UIFactory::Place(boosters, {1.0f, 0.0f}, {-Theme::Get().Spacing.ScreenMargin, Theme::Get().Spacing.ScreenMargin},
                     {0.0f, 0.0f});

    engine::GameObject& controllerObject = scene.CreateUIObject("LevelController", &safe);
    RectOf(controllerObject).Stretch();
    auto& goals = controllerObject.AddComponent<LevelController>();
    auto& state = controllerObject.AddComponent<LevelState>();
    goals.levelState = engine::Handle<LevelState>(&state);
    goals.MapEnvLayerShadow = engine::Handle<engine::Image>(&shade);
    goals.JoystickController = engine::Handle<engine::GameObject>(stick);
    BuildGoalsHud(RectOf(controllerObject), goals, state);
    engine::RectTransform& effects = StretchedPlace(safe, "TargetEffects");
    goals.TargetEffectParent = engine::Handle<engine::Transform>(&effects);
    // The stick wakes with the level's start.
    if (stick != nullptr) stick->SetActive(false);

    // The start board gets the same stick as the controller, which switches it on at GAME_START
    // and off at END_GAME.
    GameplayStart& start = BuildStartBoard(scene, stick);
    return {engine::Handle<LevelController>(&goals), engine::Handle<GameplayStart>(&start),
            engine::Handle<engine::GameObject>(stick)};
}

// Takes effect at the next Build, and a later call replaces the builder. An empty function gives a
// level without a stick.
void LevelHud::SetJoystickBuilder(JoystickBuilder builder) { JoystickBuilderSlot() = std::move(builder); }

}  // namespace kuvo
