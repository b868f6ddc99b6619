/*
 * Runs the pause menu: its buttons either resume, leave or restart the level, or toggle audio.
 * Build creates the widgets and stores handles to them, Initialize connects the buttons through
 * those handles, and HandleBeforeShow brings the switch pictures in line with the audio state
 * before each show. The ways out share the global time scale, which each handler restores itself.
 * Leaving and restarting are handed to LevelPopupFlow, while the audio flags live in
 * AudioController and are read again after each toggle.
 */
#include "game/ui/popups/PausePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/PopupHandler.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {
namespace {

// Makes `action` the button's sole listener and keeps its subscription in `token`. An unresolved
// handle is skipped and leaves the token as it was, so a missing button does not stop the others
// from being connected.
void Listen(const engine::Handle<engine::Button>& handle, engine::Subscription& token, PausePopup& owner,
            std::function<void()> action) {
    engine::Button* button = handle.Resolve();
    if (button == nullptr) return;
    button->onClick.RemoveAllListeners();
    token = button->onClick.AddListener(owner, std::move(action));
}

// Exactly one picture of a pair is active afterwards: with `on` true, element 0 is hidden and
// element 1 shown. Either handle may be unresolved; the other picture is still updated.
void ShowSwitch(const std::array<engine::Handle<engine::GameObject>, 2>& pictures, bool on) {
    if (engine::GameObject* off = pictures[0].Resolve()) off->SetActive(!on);
    if (engine::GameObject* onPicture = pictures[1].Resolve()) onPicture->SetActive(on);
}

}  // namespace

// Must run after Build has filled the button handles, because Listen silently skips a handle that
// resolves to nothing and that button would then stay dead.
void PausePopup::Initialize() {
    Popup::Initialize();
    Listen(BackHomeButton, homeClicked, *this, [this] { BackHome(); });
    Listen(ResumeButton, resumeClicked, *this, [this] { HidePopup(); });
    Listen(CloseButton, closeClicked, *this, [this] { HidePopup(); });
    Listen(ReplayButton, replayClicked, *this, [this] { ReplayGame(); });
    Listen(SoundSwitchButton, soundClicked, *this, [this] { SwitchSound(); });
    Listen(MusicSwitchButton, musicClicked, *this, [this] { SwitchMusic(); });
}

// Audio may have been switched elsewhere since the last show, so the pictures are read afresh
// instead of being remembered.
void PausePopup::HandleBeforeShow() {
    Popup::HandleBeforeShow();
    RefreshSwitches();
}

void PausePopup::RefreshSwitches() {
    ShowSwitch(SoundSwitch, AudioController::IsSoundOn);
    ShowSwitch(MusicSwitch, AudioController::IsMusicOn);
}

// Resume, Close and BackHome all end here. The time scale is restored before the base hide, since
// anything in it that runs on scaled time would stand still at 0. Without a layer only the removal
// is skipped; the popup still hides.
void PausePopup::HidePopup() {
    engine::Time::SetTimeScale(1.0f);
    if (PopupHandler* layer = FindPopupHandler()) layer->RemovePopupWithType(PopupType::PausePopup);
    Popup::HidePopup();
}

// Asks the flow to leave the level first and then hides through HidePopup, which also takes the
// popup off its layer. Setting the time scale twice on this path is harmless, as both calls set 1.
void PausePopup::BackHome() {
    engine::Time::SetTimeScale(1.0f);
    AudioController::PlayClick();
    LevelPopupFlow::Get().LeaveLevel(SceneType::HomeScene, false);
    HidePopup();
}

// Unlike BackHome, this does not call HidePopup; after the click sound, control goes to the flow.
void PausePopup::ReplayGame() {
    engine::Time::SetTimeScale(1.0f);
    AudioController::PlayClick();
    LevelPopupFlow::Get().ReplayGame();
}

// The order matters: the toggle changes the flag, the refresh reads the new value, and the click
// is then played under the new setting rather than the old one.
void PausePopup::SwitchSound() {
    AudioController::SwitchSoundSFX();
    RefreshSwitches();
    AudioController::PlayClick();
}

void PausePopup::SwitchMusic() {
    AudioController::SwitchMusic();
    RefreshSwitches();
    AudioController::PlayClick();
}

void PausePopup::OnHidePopup() { engine::Time::SetTimeScale(1.0f); }

namespace {

// A round switch with its two pictures in the button's face, and its name under it.
ThemedButton& BuildSwitch(engine::Transform& parent, std::string name, std::string caption,
                          std::string_view offEmoji, std::string_view onEmoji,
                          std::array<engine::Handle<engine::GameObject>, 2>& pictures) {
    const ThemeData& theme = Theme::Get();
    engine::VerticalLayoutGroup& column = UIFactory::Column(parent, name + "Switch");
    ButtonOptions look;
    look.Size = glm::vec2(104.0f);
    // Half of the 104 side, which turns the square button into a circle.
    look.CornerRadius = 52.0f;
    ThemedButton& button = UIFactory::Button(column.GetGameObject().GetTransform(), std::move(name), "",
                                             ButtonStyle::Light, {}, look);
    engine::Transform& face = button.FindFace()->GetGameObject().GetTransform();
    const std::array<std::string_view, 2> emoji{offEmoji, onEmoji};
    const std::array<std::string, 2> names{"Off", "On"};
    // Index 0 must stay the off picture and index 1 the on picture, because ShowSwitch and the
    // Find functions rely on that order. Both are centred on the same spot, so they overlap until
    // ShowSwitch hides one.
    for (size_t i = 0; i < 2; ++i) {
        engine::Image& picture = UIFactory::Icon(face, names[i], emoji[i], 56.0f);
        UIFactory::Place(static_cast<engine::RectTransform&>(picture.GetGameObject().GetTransform()), {0.5f, 0.5f},
                         {0.0f, 0.0f}, glm::vec2(56.0f));
        pictures[i] = engine::Handle<engine::GameObject>(&picture.GetGameObject());
    }
    engine::Text& label = UIFactory::Label(column.GetGameObject().GetTransform(), "Caption", std::move(caption),
                                           TextSize::Caption, theme.Palette.TextMuted);
    // The caption gets 104 + 24 = 128 units of width, a little more than the button above it.
    UIFactory::SetPreferredSize(label.GetGameObject(), {look.Size.x + 24.0f, -1.0f});
    return button;
}

}  // namespace

Popup& PausePopup::Build(engine::Transform& layer) {
    PopupFrame frame = PopupFrame::Build(layer, PopupType::PausePopup, {.Title = "Paused", .CloseButton = true});
    engine::Transform& body = frame.Body->GetTransform();
    // The component is added before the widgets because BuildSwitch writes the picture handles
    // straight into its arrays.
    PausePopup& popup = frame.AddPopup<PausePopup>();

    engine::HorizontalLayoutGroup& switches = UIFactory::Row(body, "Switches", Theme::Get().Spacing.Gap * 3.0f);
    ThemedButton& sound = BuildSwitch(switches.GetGameObject().GetTransform(), "BtnSound", "Sound", "🔇", "🔊",
                                      popup.SoundSwitch);
    ThemedButton& music = BuildSwitch(switches.GetGameObject().GetTransform(), "BtnMusic", "Music", "🔕", "🎵",
                                      popup.MusicSwitch);

    ButtonOptions wide;
    wide.Size = {320.0f, 0.0f};
    wide.Icon = "▶️";
    ThemedButton& resume = UIFactory::Button(body, "BtnResume", "Resume",
                                             ButtonStyle::Primary, {}, wide);
    // The same options object serves all three buttons, so only the icon changes between calls and
    // the width stays at 320.
    wide.Icon = "🔄";
    ThemedButton& replay = UIFactory::Button(body, "BtnReplay", "Restart",
                                             ButtonStyle::Secondary, {}, wide);
    wide.Icon = "🏠";
    ThemedButton& home = UIFactory::Button(body, "BtnHome", "Home",
                                           ButtonStyle::Danger, {}, wide);

    popup.SoundSwitchButton = engine::Handle<engine::Button>(sound.FindButton());
    popup.MusicSwitchButton = engine::Handle<engine::Button>(music.FindButton());
    popup.ResumeButton = engine::Handle<engine::Button>(resume.FindButton());
    popup.ReplayButton = engine::Handle<engine::Button>(replay.FindButton());
    popup.BackHomeButton = engine::Handle<engine::Button>(home.FindButton());
    // frame.Close is dereferenced without a check; this depends on the frame having been built
    // with .CloseButton = true.
    popup.CloseButton = engine::Handle<engine::Button>(frame.Close->FindButton());
    popup.SetDefaultSelection(&resume.GetGameObject());
    return popup;
}

}  // namespace kuvo
