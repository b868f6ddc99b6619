// The lucky spin's reel: the pick from the authored thresholds, the landing offset, one payment
// per popup, and the shipped rates.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LuckySpinController.h"
#include "SourcePaths.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kuvo {
namespace {

using Rate = LuckySpinController::SpinRate;

// Checks the reel from its pure pick, through the spin and its payment, to the loading of its
// rates. A roll is matched against thresholds to choose a rate, the reel then turns to that rate's
// offset, and the popup's callback receives the rate when the spin ends. The pick and the loader
// are tested without a scene, while the spin needs one that is stepped through its frames.
TEST(LuckySpin, TheRollPicksTheFirstThresholdAboveItInAscendingOrder) {
    const std::vector<Rate> inOrder = {{2, 0.5f, 0.0f}, {3, 0.8f, 0.3f}, {5, 1.0f, 0.6f}};
    const std::vector<Rate> shuffled = {{5, 1.0f, 0.6f}, {2, 0.5f, 0.0f}, {3, 0.8f, 0.3f}};
    // A roll equal to a threshold belongs to the next one: 0.49 gives 2, but 0.5 gives 3. At 1.0
    // no threshold is above the roll, so the last rate is taken.
    const std::vector<std::pair<float, int>> rolls = {
        {0.0f, 2}, {0.49f, 2}, {0.5f, 3}, {0.79f, 3}, {0.8f, 5}, {0.95f, 5}, {1.0f, 5}};
    for (const auto& rates : {inOrder, shuffled})
        for (const auto& [roll, rate] : rolls) EXPECT_EQ(LuckySpinController::Pick(rates, roll)->LuckyRate, rate) << roll;
    // Equal thresholds keep their authored order; a roll no threshold is above takes the last.
    const std::vector<Rate> ties = {{4, 0.6f, 0.0f}, {7, 0.6f, 0.5f}, {9, 0.9f, 0.7f}};
    EXPECT_EQ(LuckySpinController::Pick(ties, 0.2f)->LuckyRate, 4);
    EXPECT_EQ(LuckySpinController::Pick(ties, 0.95f)->LuckyRate, 9);
    // With no rates there is nothing to fall back on, so the result is null and must be checked
    // before use.
    EXPECT_EQ(LuckySpinController::Pick({}, 0.5f), nullptr);
}

TEST(LuckySpin, TheReelLandsOnThePickedSegmentAndPaysOncePerPopup) {
    testing_support::TestScene scene;
    engine::GameObject& panel = scene.GetScene().CreateUIObject("Panel");
    // One rate only: every roll picks it.
    LuckySpinController& reel = LuckySpinController::Build(panel.GetTransform(), {{3, 1.0f, 0.25f}});
    EXPECT_FALSE(reel.GetGameObject().IsActiveSelf()) << "hidden until shown";
    std::vector<int> paid;
    reel.ShowSpinPopup([&paid](int rate) { paid.push_back(rate); });
    // 240 frames have to outlast the whole spin, because payment comes at its end.
    scene.StepFrames(60 * 4);
    ASSERT_EQ(paid, std::vector<int>{3});
    EXPECT_FLOAT_EQ(reel.GetReelValue(), 0.25f - LuckySpinController::TURNS);
    // -99.75 shows what 0.25 shows: a quarter of the strip up.
    EXPECT_NEAR(reel.SpinImage->GetAnchoredPosition().y, 0.25f * LuckySpinController::SEGMENT_HEIGHT, 1e-2f);

    // Spins again without opening a new popup. The reel must run to its end as before, but the
    // callback has already been used up.
    reel.Restart();
    EXPECT_TRUE(reel.IsSpinning());
    scene.StepFrames(60 * 4);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_EQ(paid.size(), 1u) << "a restart in the same popup pays nothing more";

    // The factor of 10 tells the two callbacks apart: a late call to the first would add another 3
    // instead of 30.
    reel.ShowSpinPopup([&paid](int rate) { paid.push_back(rate * 10); });
    scene.StepFrames(60 * 4);
    EXPECT_EQ(paid, (std::vector<int>{3, 30})) << "a new popup pays its own callback once";
}

TEST(LuckySpin, TheShippedRatesLoadAndBrokenOnesAreRefused) {
    const auto shipped = LuckySpinController::LoadRates(GAME_CONTENT_DIR);
    ASSERT_TRUE(shipped.has_value());
    // Every roll pays, and what the reel pays on average stays between x2 and x3.
    double previous = 0.0, expected = 0.0, top = 0.0;
    std::vector<Rate> sorted = *shipped;
    // Thresholds are cumulative, so a rate's chance is the gap to the one before it, which needs
    // ascending order. For 2, 3 and 5 at 0.5, 0.8 and 1.0 the average is 0.5*2 + 0.3*3 + 0.2*5 =
    // 2.9.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.spinRndRate < b.spinRndRate; });
    for (const Rate& rate : sorted) {
        expected += (rate.spinRndRate - previous) * rate.LuckyRate;
        previous = rate.spinRndRate;
        top = std::max(top, static_cast<double>(rate.LuckyRate));
    }
    EXPECT_FLOAT_EQ(static_cast<float>(previous), 1.0f);
    EXPECT_GT(expected, 2.0);
    EXPECT_LT(expected, 3.0);
    EXPECT_GE(top, 5.0);

    testing_support::TempDir dir{"fruitbite-spin"};
    // Pairs a rates file with a piece of the message it must cause. The ranges differ at their
    // ends: a threshold may be 1 but not 0, an offset may be 0 but not 1.
    const std::vector<std::pair<const char*, const char*>> broken = {
        {R"({"spinRates": [{"LuckyRate": 0, "spinRndRate": 1.0, "LevelY": 0}]})", "below 1"},
        {R"({"spinRates": [{"LuckyRate": 2, "spinRndRate": 1.5, "LevelY": 0}]})", "outside (0, 1]"},
        {R"({"spinRates": [{"LuckyRate": 2, "spinRndRate": 1.0, "LevelY": 1}]})", "outside [0, 1)"},
        {R"({"spinRates": []})", "no rate"},
        {R"({"spinRates": [{"LuckyRate": 2}]})", "spinRndRate"},
    };
    for (const auto& [text, why] : broken) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. The same file is overwritten for the next case.
        std::ofstream(dir.File(LuckySpinController::FILE_NAME)) << text;
        testing_support::ExpectLog log;
        std::vector<std::string> problems;
        EXPECT_FALSE(LuckySpinController::LoadRates(dir.Path(), &problems).has_value()) << text;
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(why), std::string::npos) << problems.front();
    }
}

}  // namespace
}  // namespace kuvo
