/*
 * Drives DBController through a scene: waking must load the shipped content and write the first
 * records, a second controller must change nothing, and destroying the first must clear the static
 * access. The content path and the emptied prefs have to be in place before the component is
 * added.
 */
#include "game/core/db/DBController.h"

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "SourcePaths.h"

using namespace kuvo;
using engine::PlayerPrefs;

namespace {

TEST(DBController, WakingRunsTheWholeStartUpFromTheShippedContent) {
    testing_support::TestScene scene;
    engine::Application::SetContentPath(GAME_CONTENT_DIR);
    PlayerPrefs::DeleteAll();
    std::vector<std::string> writes;
    // The observer writes into a local vector, so it is taken off again at the end of the test.
    DBStore::SetWriteObserver([&](std::string_view key) { writes.emplace_back(key); });

    DBController& controller = scene.Add<DBController>();
    scene.StepFrames(1);

    ASSERT_EQ(DBController::Instance(), &controller);
    ASSERT_NE(DBController::InvenDataSO(), nullptr);
    for (const char* key : {"MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION", "FREE_INITIALIZED"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(controller.MAP_SCROLLING().MaxLevelReached, 1);
    EXPECT_TRUE(controller.FREE_INITIALIZED());

    // A second data store in a later scene leaves the records alone.
    writes.clear();
    scene.Add<DBController>();
    scene.StepFrames(1);
    // Still the first controller's records: the newcomer neither writes nor replaces the instance.
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(DBController::Instance(), &controller);

    engine::Destroy(&controller.GetGameObject());
    scene.StepFrames(1);
    EXPECT_EQ(DBController::Instance(), nullptr);
    EXPECT_EQ(DBController::InvenDataSO(), nullptr);   // records can no longer reach a dead store
    DBStore::SetWriteObserver({});
}

}  // namespace
