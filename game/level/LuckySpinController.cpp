/*
 * Runs a multiplier reel from its content file to its single payout. LoadRates reads and checks
 * the rates, Build draws them twice on a masked strip, and ShowSpinPopup starts a chain: the fade,
 * the long run in Initialize, the roll and the eased landing in OnComplete, then the callback. One
 * value, counted in strip heights, drives the picture, and SetReelValue shows only its fraction.
 * The tween callbacks hold handles, so a destroyed reel is skipped, and only ShowSpinPopup clears
 * the paid flag.
 */
#include "game/level/LuckySpinController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/content/AssetReader.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace kuvo {

namespace {

// The cast is unchecked, so pass only UI objects, whose transform is a RectTransform.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// Segment colours round the strip, so neighbours differ.
const engine::Color SEGMENT_COLOURS[] = {
    {1.0f, 0.533f, 0.235f, 1.0f}, {0.184f, 0.584f, 0.996f, 1.0f}, {0.247f, 0.773f, 0.290f, 1.0f},
    {0.835f, 0.333f, 1.0f, 1.0f}, {1.0f, 0.357f, 0.373f, 1.0f}};

}  // namespace

// Gathers problems in the reader instead of stopping at the first bad entry, so one load can
// report several. Only entries that pass every check reach the list.
std::optional<std::vector<LuckySpinController::SpinRate>> LuckySpinController::LoadRates(
    const std::filesystem::path& contentDir, std::vector<std::string>* problems) {
    AssetReader reader{std::string(FILE_NAME)};
    std::vector<SpinRate> rates;
    if (const auto document = reader.LoadObjectFile(contentDir / FILE_NAME)) {
        reader.ForEachObject(*document, "spinRates", [&](const Json& entry) {
            SpinRate rate;
            // The chain stops at the first field that can't be read, and the entry is then dropped
            // without the range checks below.
            const bool read = reader.TakeInt(entry, "LuckyRate", rate.LuckyRate) &&
                              reader.TakeFloat(entry, "spinRndRate", rate.spinRndRate, AssetReader::Need::Required) &&
                              reader.TakeFloat(entry, "LevelY", rate.LevelY, AssetReader::Need::Required);
            if (!read) return;
            // The float checks are written as "not inside the range", so a NaN fails them as well.
            // A threshold of 0 would never be above a roll, and an offset of 1 would be the same
            // picture as 0, one strip further on.
            if (rate.LuckyRate < 1) reader.AddProblemAt("LuckyRate", fmt::format("is {}, below 1", rate.LuckyRate));
            else if (!(rate.spinRndRate > 0.0f && rate.spinRndRate <= 1.0f))
                reader.AddProblemAt("spinRndRate", fmt::format("is {}, outside (0, 1]", rate.spinRndRate));
            else if (!(rate.LevelY >= 0.0f && rate.LevelY < 1.0f))
                reader.AddProblemAt("LevelY", fmt::format("is {}, outside [0, 1)", rate.LevelY));
            else
                rates.push_back(rate);
        });
        // Said only when nothing else was noted: if entries were rejected, their own problems
        // already explain the empty list.
        if (rates.empty() && !reader.HasProblems()) reader.AddProblem("\"spinRates\" lists no rate");
    }
    return reader.Finish(std::optional(std::move(rates)), problems);
}

// A rate's chance is the gap between its threshold and the one before. With 0.5, 0.8 and 1.0 the
// chances are 50, 30 and 20 percent, and a roll of 0.6 takes the 0.8 rate. The result points into
// the caller's vector, so it is good only while that vector is unchanged.
const LuckySpinController::SpinRate* LuckySpinController::Pick(const std::vector<SpinRate>& rates, float roll) {
    if (rates.empty()) return nullptr;
    const SpinRate* picked = nullptr;
    const SpinRate* last = nullptr;
    // By ascending threshold; equal thresholds keep their authored order.
    std::vector<const SpinRate*> order;
    // Pointers are sorted rather than rates, so the caller's list keeps its authored order.
    for (const SpinRate& rate : rates) order.push_back(&rate);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->spinRndRate < b->spinRndRate; });
    // The walk goes on after a pick so that `last` ends on the highest threshold. Of two equal
    // thresholds the earlier wins an ordinary roll; the later can win only through the fallback.
    for (const SpinRate* rate : order) {
        last = rate;
        if (picked == nullptr && rate->spinRndRate > roll) picked = rate;
    }
    // A roll no threshold is above (a roll of exactly 1) takes the highest threshold's rate, so a
    // spin always pays.
    return picked != nullptr ? picked : last;
}

LuckySpinController& LuckySpinController::Build(engine::Transform& parent, std::vector<SpinRate> rates) {
    // If the shipped rates can't be loaded either, the list stays empty: the strip gets no
    // segments, and a spin ends without a payment.
    if (rates.empty())
        if (auto shipped = LoadRates(AssetReader::ContentDirectory())) rates = std::move(*shipped);
    engine::Scene& scene = parent.GetGameObject().GetScene();
    const ThemeData& theme = Theme::Get();
    // Five rates give 5 * 96 = 480 units. The minimum of one segment keeps the height above zero
    // for an empty list.
    const float stripHeight = SEGMENT_HEIGHT * static_cast<float>(std::max<size_t>(rates.size(), 1));

    engine::GameObject& root = scene.CreateUIObject("LuckySpin", &parent);
    // 20 units of frame on each side of the window: 260 by 136 in all.
    UIFactory::SetPreferredSize(root, {WINDOW_WIDTH + 40.0f, SEGMENT_HEIGHT + 40.0f});
    auto& group = root.AddComponent<engine::CanvasGroup>();
    engine::RectTransform& frame = UIFactory::Panel(root.GetTransform(), "Frame", PanelStyle::Inset,
                                                    {WINDOW_WIDTH + 40.0f, SEGMENT_HEIGHT + 40.0f});
    UIFactory::Place(frame, {0.5f, 0.5f}, {0.0f, 0.0f}, {WINDOW_WIDTH + 40.0f, SEGMENT_HEIGHT + 40.0f});
    engine::GameObject& window = scene.CreateUIObject("Window", &frame);
    UIFactory::Place(RectOf(window), {0.5f, 0.5f}, {0.0f, 0.0f}, {WINDOW_WIDTH, SEGMENT_HEIGHT});
    // The mask cuts the strip down to the one segment's height that the window has.
    window.AddComponent<engine::RectMask2D>();

    // The strip: every rate's segment at its offset, twice, so the window never runs off its end.
    // Offset 0 shows the segment at the strip's top in the window.
    engine::GameObject& strip = scene.CreateUIObject("Strip", &window.GetTransform());
    engine::RectTransform& stripRect = RectOf(strip);
    // Hung by its top edge, so a larger anchored y pulls the strip up and brings lower segments
    // into the window. At 0.9 of a 480 strip the window spans 432 to 528, its second half already
    // in the second copy.
    stripRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    stripRect.SetPivot({0.5f, 1.0f});
    stripRect.SetSizeDelta({0.0f, 2.0f * stripHeight});
    stripRect.SetAnchoredPosition({0.0f, 0.0f});
    for (int copy = 0; copy < 2; ++copy)
        for (size_t i = 0; i < rates.size(); ++i) {
            const SpinRate& rate = rates[i];
            engine::GameObject& segment =
                scene.CreateUIObject(fmt::format("Segment{}", copy * rates.size() + i + 1), &strip.GetTransform());
            engine::RectTransform& rect = RectOf(segment);
            rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            rect.SetPivot({0.5f, 1.0f});
            rect.SetSizeDelta({-8.0f, SEGMENT_HEIGHT - 8.0f});
            // Positions run downwards, hence the minus. For an offset of 0.2 on a 480 strip the
            // copies land at -100 and -580; the extra 4 is half of the 8 trimmed from the height,
            // which centres the segment in its slot.
            rect.SetAnchoredPosition({0.0f, -(rate.LevelY + static_cast<float>(copy)) * stripHeight - 4.0f});
            engine::Image& face = segment.AddComponent<engine::Image>();
            ThemeSprites::ApplyRoundedRect(face, 16.0f);
            // The colour follows the rate's index, not the copy, so both copies look alike and the
            // wrap can't be seen.
            face.SetColor(SEGMENT_COLOURS[i % std::size(SEGMENT_COLOURS)]);
            face.raycastTarget = false;
            engine::Text& label = UIFactory::Label(segment.GetTransform(), "Label", fmt::format("x{}", rate.LuckyRate),
                                                   TextSize::BigNumber, theme.Palette.TextLight);
            RectOf(label.GetGameObject()).Stretch();
        }
    // The pointer either side of the window.
    UIFactory::Label(frame, "Left", "▶", TextSize::Heading, theme.Palette.Header)
        .GetRectTransform()
        ->SetAnchoredPosition({-WINDOW_WIDTH / 2.0f - 6.0f, 0.0f});

    auto& reel = root.AddComponent<LuckySpinController>();
    // The rates are moved only now, since the loop above still reads them.
    reel.spinRates = std::move(rates);
    reel.SpinImage = engine::Handle<engine::RectTransform>(&stripRect);
    reel.canvasGroup = engine::Handle<engine::CanvasGroup>(&group);
    // Transparent as well as inactive, so the first ShowSpinPopup has something to fade from.
    group.SetAlpha(0.0f);
    root.SetActive(false);
    return reel;
}

void LuckySpinController::SetReelValue(float v) {
    reelValue = v;
    engine::RectTransform* strip = SpinImage.Resolve();
    if (strip == nullptr) return;
    // The strip repeats: only the fraction of a strip height shows.
    const float stripHeight = SEGMENT_HEIGHT * static_cast<float>(std::max<size_t>(spinRates.size(), 1));
    // Floor, not truncation, keeps the fraction in [0, 1) for negative values too: -99.8 gives
    // 0.2, and -100 gives 0, the same picture as the start.
    const float turn = v - std::floor(v);
    strip->SetAnchoredPosition({0.0f, turn * stripHeight});
}

void LuckySpinController::ShowSpinPopup(std::function<void(int)> callback) {
    LuckyRateCallback = std::move(callback);
    paid = false;
    GetGameObject().SetActive(true);
    // Both old tweens must go, because paid has just been cleared: a landing still under way from
    // an earlier call would otherwise pay the new callback.
    fadeTween.Kill();
    reelTween.Kill();
    if (engine::CanvasGroup* group = canvasGroup.Resolve()) {
        // The spin waits for the end of the fade. Without a canvas group there is nothing to wait
        // for, and it starts at once.
        fadeTween = engine::Tweens::Fade(*group, 1.0f, FADE_SECONDS)
                        .OnComplete([self = engine::Handle<LuckySpinController>(this)] {
                            if (LuckySpinController* live = self.Resolve()) live->Initialize();
                        })
                        .GetHandle();
        return;
    }
    Initialize();
}

// Skips the fade and leaves paid and the callback as they are.
void LuckySpinController::Restart() { Initialize(); }

void LuckySpinController::Initialize() {
    reelTween.Kill();
    spinning = true;
    SetReelValue(0.0f);
    const engine::Handle<LuckySpinController> self(this);
    // Covers 100 strips in 1 to 2 s, so 50 to 100 strips a second. The run ends on a whole strip,
    // which shows offset 0 and lets the landing start without a jump.
    reelTween = engine::Tweens::Float(0.0f, -TURNS, engine::Random::Range(1.0f, 2.0f),
                                      [self](float v) {
                                          if (LuckySpinController* live = self.Resolve()) live->SetReelValue(v);
                                      })
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        if (LuckySpinController* live = self.Resolve()) live->OnComplete();
                    })
                    .GetHandle();
}

void LuckySpinController::OnComplete() {
    // The roll is made only after the run, so nothing knows the multiplier while the strip is
    // still racing.
    const float roll = engine::Random::Value();
    engine::Debug::LogFormat("Lucky spin roll {}", roll);
    const SpinRate* picked = Pick(spinRates, roll);
    // Happens only with an empty rate list: the reel stops and the callback isn't called.
    if (picked == nullptr) {
        spinning = false;
        return;
    }
    // A copy, because the landing finishes later and spinRates is a public member that could
    // change by then.
    const SpinRate rate = *picked;
    const engine::Handle<LuckySpinController> self(this);
    // Moves back the other way by less than one strip: an offset of 0.2 ends at -99.8, which
    // SetReelValue shows as 0.2. OutSine slows the strip to a stop.
    reelTween = engine::Tweens::Float(-TURNS, rate.LevelY - TURNS, engine::Random::Range(0.4f, 1.0f),
                                      [self](float v) {
                                          if (LuckySpinController* live = self.Resolve()) live->SetReelValue(v);
                                      })
                    .SetEase(engine::Ease::OutSine)
                    .OnComplete([self, rate] {
                        LuckySpinController* live = self.Resolve();
                        if (live == nullptr) return;
                        // The state is settled before the callback, so code called from there sees
                        // a finished reel and the new rate.
                        live->spinning = false;
                        live->lastRate = rate.LuckyRate;
                        // One payment per popup: a restarted spin lands again but pays nothing more.
                        if (live->paid) return;
                        // Set before the call, so a Restart made inside the callback can't lead to
                        // a second payment.
                        live->paid = true;
                        if (live->LuckyRateCallback) live->LuckyRateCallback(rate.LuckyRate);
                    })
                    .GetHandle();
}

// Hiding the popup ends the fade, the run or the landing. The spinning flag is cleared by hand
// because the landing that would clear it no longer comes.
void LuckySpinController::OnDisable() {
    reelTween.Kill();
    fadeTween.Kill();
    spinning = false;
}

}  // namespace kuvo
