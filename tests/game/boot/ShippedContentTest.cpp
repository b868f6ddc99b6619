/*
 * Runs the content checks over the game's content folder, and separately checks that loading a
 * scene sets a stopped time scale back to 1.
 */
#include "game/GameContentChecks.h"

#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <filesystem>

TEST(ShippedContent, PassesEveryCheck) {
    kuvo::ContentValidator validator;
    kuvo::AddAllContentChecks(validator);
    const auto problems = validator.Run(std::filesystem::path(GAME_CONTENT_DIR));
    for (const auto& p : problems) ADD_FAILURE() << p.Check << ": " << p.Message;
    // No problems would also be the result of a validator without checks, so two of them are
    // looked up by name.
    EXPECT_TRUE(validator.HasCheck("levels"));
    EXPECT_TRUE(validator.HasCheck("data store"));
}

#include "engine/host/HeadlessHost.h"
#include "engine/core/Time.h"
#include "game/GameBoot.h"
#include "SourcePaths.h"

TEST(GameBoot, SceneChangeStartsGameTimeAgain) {
    engine::HeadlessHost host;
    kuvo::RegisterGameScenes();
    engine::SceneManager::RegisterScene("PausedTestScene", [](engine::Scene&) {});
    ASSERT_TRUE(host.Boot("PausedTestScene"));
    engine::Time::SetTimeScale(0.0f);
    auto load = engine::SceneManager::LoadSceneAsync("PausedTestScene");
    ASSERT_TRUE(host.StepUntil([&] { return load->isDone; }, 10));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}
