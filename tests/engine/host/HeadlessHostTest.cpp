/*
 * Checks the host that runs the engine's frames on fixed time steps: its temporary data folder,
 * its seeded random numbers and how quitting stops it. The last test uses a TestScene to show that
 * a frame also commits the preferences written before its end. Time, Random and Application are
 * reached through static calls, so each test first builds a host or scene and reads them within
 * its lifetime.
 */
#include "engine/core/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace engine;
using testing_support::TestScene;

namespace {

TEST(HeadlessHost, UsesAFreshTemporaryDataFolderAndRemovesIt) {
    std::string folder;
    {
        HeadlessHost host;
        folder = host.GetDataDir();
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        // Opening the preferences may already have put prefs.db there, so a fresh folder needn't
        // be empty.
        EXPECT_TRUE(std::filesystem::is_empty(folder) || std::filesystem::exists(folder + "/prefs.db"));
        EXPECT_EQ(Application::PersistentDataPath(), folder);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(HeadlessHost, TheSameSeedGivesTheSameRun) {
    auto draws = [](uint64_t seed) {
        // A new host for each call restarts the generator from the seed, and it is destroyed
        // before the next call builds its own.
        HeadlessHost host({.Seed = seed, .OpenPreferences = false});
        std::vector<int> out;
        for (int i = 0; i < 5; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(HeadlessHost, StepsFixedDeltasAndStopsWhenTheGameQuits) {
    HeadlessHost host({.FixedDelta = 0.05f, .OpenPreferences = false});
    host.StepFrames(4);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.2, 1e-6);
    EXPECT_TRUE(host.StepUntil([] { return Time::FrameCount() >= 10; }, 100));
    EXPECT_EQ(Time::FrameCount(), 10);
    // A condition that never holds uses up its 3 frames, taking the count from 10 to 13; the 5
    // frames asked for after Quit add none.
    EXPECT_FALSE(host.StepUntil([] { return false; }, 3));
    Application::Quit(3);
    host.StepFrames(5);
    EXPECT_EQ(Time::FrameCount(), 13) << "no frame runs once the game asked to quit";
    EXPECT_EQ(Application::GetExitCode(), 3);
}

TEST(FrameLoop, CommitsThePreferenceStoreAtTheEndOfAFrameThatWrote) {
    TestScene scene;
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetString("KEY", "value");
    EXPECT_TRUE(PlayerPrefs::HasPendingWrites());
    scene.StepFrames(1);
    EXPECT_FALSE(PlayerPrefs::HasPendingWrites());
    EXPECT_EQ(PlayerPrefs::GetString("KEY"), "value");
}

}  // namespace
