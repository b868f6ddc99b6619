#pragma once
// The first scene's own component: it plays the splash (the game's name and its title art,
// faded in with a chime) and the loading screen with its bar, waits for the end of start-up,
// and then opens the home screen or starts the tutorial.
//
// The whole show lasts 0.1 + 3 + 0.2 + 1 + 5 = 9.3 s of game time, however early start-up ends;
// when start-up ends later, the full bar waits for it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace kuvo {

class LoadScene final : public engine::Component {
public:
    static constexpr float SPLASH_DELAY = 0.1f;
    static constexpr float SPLASH_FADE_IN = 0.75f;
    static constexpr float SPLASH_HOLD = 3.0f;
    static constexpr float SPLASH_FADE_OUT = 0.1f;
    static constexpr float SPLASH_GAP = 0.2f;
    static constexpr float LOADING_FADE_IN = 0.75f;
    static constexpr float LOADING_HOLD = 1.0f;
    static constexpr float BAR_SECONDS = 5.0f;
    static constexpr float INITIALIZED_POLL = 0.1f;
    // From the scene's start to the decision when start-up is already done.
    static constexpr float SHOW_SECONDS = SPLASH_DELAY + SPLASH_HOLD + SPLASH_GAP + LOADING_HOLD + BAR_SECONDS;

    // Authored references (set by the scene builder).
    engine::Handle<engine::CanvasGroup> SplashScreen;
    engine::Handle<engine::CanvasGroup> LoadingScreen;
    engine::Handle<engine::Image> fillImage;          // the bar's fill
    engine::Handle<engine::Slider> slider;            // the marker riding along the bar
    engine::Handle<engine::AudioSource> audioSource;  // the splash sound
    engine::Handle<engine::Text> versionText;         // left as authored
    engine::Handle<engine::Text> barLabel;            // "Loading 40%" over the bar

    // The splash's chime, made from its notes (the game ships no recorded sounds for it).
    static std::shared_ptr<engine::AudioClip> MakeSplashChime();

    void Start() override;

private:
    engine::Routine LoadSceneRoutine();
    void SetBar(float fraction);
    static void Decide();
};

}  // namespace kuvo
