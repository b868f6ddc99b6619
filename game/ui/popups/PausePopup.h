#pragma once
// The pause (PausePopup, game scene's layer). The level's pause button opens it with a show
// callback that stops time once it is up; every way out (Resume, Close, Home, Replay) sets the
// time scale back to 1 before anything else. Resume and Close release it from its layer, so the
// next pause opens it again. The sound and music switches show the audio state.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/Popup.h"

#include <array>

namespace kuvo {

class PausePopup final : public Popup {
public:
    void Initialize() override;
    void HandleBeforeShow() override;
    // Resume and Close.
    void HidePopup() override;
    void BackHome();
    void ReplayGame();
    void SwitchSound();
    void SwitchMusic();
    // Only sets the time scale back to 1.
    void OnHidePopup();

    // Element 0 is the picture for off, element 1 the picture for on.
    engine::GameObject* FindSoundPicture(int on) const { return SoundSwitch[on != 0 ? 1 : 0].Resolve(); }
    engine::GameObject* FindMusicPicture(int on) const { return MusicSwitch[on != 0 ? 1 : 0].Resolve(); }

    static Popup& Build(engine::Transform& layer);

private:
    void RefreshSwitches();

    std::array<engine::Handle<engine::GameObject>, 2> SoundSwitch;
    std::array<engine::Handle<engine::GameObject>, 2> MusicSwitch;
    engine::Handle<engine::Button> SoundSwitchButton, MusicSwitchButton, BackHomeButton, ResumeButton, ReplayButton,
        CloseButton;
    engine::Subscription soundClicked, musicClicked, homeClicked, resumeClicked, replayClicked, closeClicked;
};

}  // namespace kuvo
