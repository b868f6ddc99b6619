#pragma once
// The reel of the level-complete popup that multiplies a won level's rewards: it fades in, runs
// its strip round, picks a multiplier by a weighted roll, lands on that segment and reports the
// multiplier once. The strip is drawn in code: one numbered segment per authored rate, repeated
// so it wraps, behind a window that shows one segment.
//
//   LuckySpinController& reel = LuckySpinController::Build(panel);   // the popup's panel
//   reel.ShowSpinPopup([](int rate) { GrantRewardsAgain(rate); });
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace kuvo {

class LuckySpinController final : public engine::Component {
public:
    struct SpinRate {
        int LuckyRate = 1;         // the multiplier reported
        float spinRndRate = 1.0f;  // the roll's upper bound for this rate (cumulative once sorted)
        float LevelY = 0.0f;       // the strip offset, in strip heights, at which its segment shows
    };

    static constexpr const char* FILE_NAME = "lucky_spin.json";
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float TURNS = 100.0f;  // the run goes through this many whole strips
    static constexpr float SEGMENT_HEIGHT = 96.0f;
    static constexpr float WINDOW_WIDTH = 220.0f;

    // The authored rates of content/lucky_spin.json; nothing (problems logged) when the file is
    // missing or broken. Checked: multipliers of 1 or more, thresholds in (0, 1], offsets in [0, 1).
    static std::optional<std::vector<SpinRate>> LoadRates(const std::filesystem::path& contentDir,
                                                           std::vector<std::string>* problems = nullptr);
    // The rate a roll picks: the first, by ascending threshold (ties in authored order), whose
    // threshold is above the roll; the last one when none is.
    static const SpinRate* Pick(const std::vector<SpinRate>& rates, float roll);

    // A reel with its strip built from `rates` (the shipped rates when empty), under `parent`,
    // hidden until ShowSpinPopup.
    static LuckySpinController& Build(engine::Transform& parent, std::vector<SpinRate> rates = {});

    // Keeps the callback, fades the reel in, then spins. The multiplier is reported once for
    // each call, whatever Restart does meanwhile.
    void ShowSpinPopup(std::function<void(int)> callback);
    // Spins again (reporting only if this popup's spin has not paid yet).
    void Restart();

    // ---- Scene wiring ----
    std::vector<SpinRate> spinRates;
    engine::Handle<engine::RectTransform> SpinImage;  // the strip, moved by its offset
    engine::Handle<engine::CanvasGroup> canvasGroup;
    std::function<void(int)> LuckyRateCallback;

    float GetReelValue() const { return reelValue; }
    bool IsSpinning() const { return spinning; }
    // The multiplier of the last landing; 0 before any.
    int GetLastRate() const { return lastRate; }

    void OnDisable() override;

private:
    void Initialize();
    void OnComplete();
    void SetReelValue(float v);

    float reelValue = 0.0f;
    bool spinning = false;
    bool paid = true;
    int lastRate = 0;
    engine::TweenHandle reelTween;
    engine::TweenHandle fadeTween;
};

}  // namespace kuvo
