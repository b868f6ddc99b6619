/*
 * Plays the opening sequence and then chooses the first scene. Start launches one routine that
 * fades the splash in and out with its sound, fades in the loading screen and fills the bar over a
 * fixed time. It then waits for GameManager to be initialized before Decide goes to the home scene
 * or the tutorial. The chime is synthesized in code as 16-bit samples.
 */
#include "game/level/LoadScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kuvo {

namespace {

// A rising major arpeggio with a soft bell envelope and a little second harmonic.
std::vector<int16_t> ChimeSamples(int sampleRate) {
    constexpr float NOTES[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
    constexpr float NOTE_GAP = 0.11f;                                // seconds between onsets
    constexpr float RING = 0.9f;                                     // seconds each note rings
    // The last onset plus its full ring: 3 gaps of 0.11 s and 0.9 s make 1.23 s, about 27,100
    // samples at 22050 Hz.
    const float length = NOTE_GAP * (std::size(NOTES) - 1) + RING;
    std::vector<float> mix(static_cast<size_t>(length * static_cast<float>(sampleRate)), 0.0f);
    for (size_t n = 0; n < std::size(NOTES); ++n) {
        const size_t start = static_cast<size_t>(NOTE_GAP * static_cast<float>(n * sampleRate));
        // Notes ring for longer than the gap between them, so they overlap and are summed into the
        // mix rather than written over each other.
        for (size_t i = start; i < mix.size(); ++i) {
            const float t = static_cast<float>(i - start) / static_cast<float>(sampleRate);
            if (t > RING) break;
            // An 8 ms ramp from silence avoids the click of a note starting at full level; the
            // exponential then lets it decay.
            const float attack = std::min(1.0f, t / 0.008f);
            const float envelope = attack * std::exp(-t * 5.0f);
            const float phase = 2.0f * std::numbers::pi_v<float> * NOTES[n] * t;
            mix[i] += envelope * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
        }
    }
    // Converted only after all notes are summed. The 0.22 gain leaves headroom for overlapping
    // notes, and the clamp keeps the cast within the 16-bit range.
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp(mix[i] * 0.22f, -1.0f, 1.0f) * 32767.0f);
    return samples;
}

}  // namespace

std::shared_ptr<engine::AudioClip> LoadScene::MakeSplashChime() {
    constexpr int SAMPLE_RATE = 22050;
    const std::vector<int16_t> samples = ChimeSamples(SAMPLE_RATE);
    return engine::AudioClip::FromSamples("SplashChime", samples, SAMPLE_RATE);
}

void LoadScene::Start() { StartRoutine(LoadSceneRoutine()); }

// Each widget is optional, so a scene may wire up just some of them. The percentage rounds down:
// 0.999 reads 99%, and 100% appears only at a full bar.
void LoadScene::SetBar(float fraction) {
    if (engine::Slider* bar = slider.Resolve()) bar->SetValueWithoutNotify(fraction);
    if (engine::Image* fill = fillImage.Resolve()) fill->SetFillAmount(fraction);
    if (engine::Text* label = barLabel.Resolve())
        label->SetText(fmt::format("Loading {}%", static_cast<int>(std::floor(fraction * 100.0f))));
}

engine::Routine LoadScene::LoadSceneRoutine() {
    SetBar(0.0f);
    if (engine::CanvasGroup* splash = SplashScreen.Resolve()) splash->SetAlpha(0.0f);
    co_await engine::WaitForSeconds(SPLASH_DELAY);

    if (engine::CanvasGroup* splash = SplashScreen.Resolve()) engine::Tweens::Fade(*splash, 1.0f, SPLASH_FADE_IN);
    if (engine::AudioSource* sound = audioSource.Resolve()) sound->Play();
    co_await engine::WaitForSeconds(SPLASH_HOLD);

    if (engine::CanvasGroup* splash = SplashScreen.Resolve()) engine::Tweens::Fade(*splash, 0.0f, SPLASH_FADE_OUT);
    co_await engine::WaitForSeconds(SPLASH_GAP);

    if (engine::CanvasGroup* loading = LoadingScreen.Resolve()) engine::Tweens::Fade(*loading, 1.0f, LOADING_FADE_IN);
    co_await engine::WaitForSeconds(LOADING_HOLD);

    // The bar measures elapsed time, not loading progress. If initialization takes longer, it
    // stays at 100% while the flag is polled below.
    float elapsed = 0.0f;
    while (elapsed < BAR_SECONDS) {
        elapsed += engine::Time::DeltaTime();
        // The last frame usually overshoots BAR_SECONDS, so the fraction is capped at 1.
        SetBar(std::min(elapsed / BAR_SECONDS, 1.0f));
        co_await engine::NextFrame();
    }

    while (!GameManager::Initialized) co_await engine::WaitForSeconds(INITIALIZED_POLL);
    Decide();
}

// Called only after initialization, since the choice depends on the tutorial step and the skip
// flag. A step of 1 or lower starts the tutorial unless skipping is on.
void LoadScene::Decide() {
    if (TutorialManager::CurrentStep() > 1 || GameManager::IsSkipTutorial())
        GameManager::LoadSceneAsync(SceneType::HomeScene);
    else
        TutorialManager::StartTutorial();
}

}  // namespace kuvo
