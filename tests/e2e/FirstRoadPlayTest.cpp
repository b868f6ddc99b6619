// A new player's whole first road, played through the driver inside a booted game on a fresh data
// folder: the intro story skipped, level 1 with the hand over the stick, the first press on the
// stick, level 1 won by the steering bot, and home, where the tutorial's next step is due.
#include "engine/input/InputSystem.h"
#include "game/level/GamePlayManager.h"
#include "tests/game/level/FlowFixture.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/SteeringBot.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace kuvo::flow_test {
namespace {

constexpr float STEP_SECONDS = 0.25f;

class FirstRoadPlay : public FlowFixture {
protected:
    void TearDown() override {
        driver.reset();
        engine::InputSystem::Reset();
        engine::Time::SetTimeScale(1.0f);
        GamePlayManager::gameState = GameState::None;
        FlowFixture::TearDown();
    }
    std::unique_ptr<testing_support::InProcessDriver> driver;
};

TEST_F(FirstRoadPlay, FromTheStoryThroughLevelOneWonToTheNextStepDueAtHome) {
    Boot();
    driver = std::make_unique<testing_support::InProcessDriver>(*host);
    nlohmann::json dump = driver->Send("wait-scene TutorialScene 20");
    ASSERT_EQ(dump["tutorial"]["runningStep"]["step"], 1);
    driver->Send("wait 2");
    driver->Send("tap \"Skip\"");
    dump = driver->Send("wait-scene GameScene 20");
    ASSERT_EQ(dump["tutorial"]["runningStep"]["step"], 2);
    EXPECT_TRUE(dump["tutorial"]["hand"].is_null());

    driver->Send("wait 1");
    driver->Send("tap \"Start\"");
    dump = driver->Send("wait 1.5");
    ASSERT_EQ(dump["tutorial"]["hand"]["shown"], true) << dump["tutorial"].dump();
    dump = driver->Send("tap LevelHud/SafeArea/JoystickArea");
    EXPECT_EQ(dump["tutorial"]["step"], 3);
    EXPECT_EQ(dump["tutorial"]["running"], false);
    ASSERT_EQ(dump["level"]["state"], "playing");

    // The creatures come with the enemies' template; a build without it has nothing to eat, and
    // the rest of the road can't be played (the step's own part above still ran).
    bool anyCreature = false;
    for (const auto& target : dump["level"]["targets"]) anyCreature = anyCreature || !target["creatures"].empty();
    if (!anyCreature) GTEST_SKIP() << "level 1 has no creatures in this build: it can't be won yet";

    testing_support::SteeringBot bot;
    const int maxSteps = static_cast<int>((dump["level"]["timeLeft"].get<float>() + 5.0f) / STEP_SECONDS);
    for (int step = 0; step < maxSteps && dump["level"]["state"] == "playing"; ++step) {
        const std::optional<glm::vec2> way = bot.Next(dump);
        dump = driver->Send(way ? fmt::format("move {:.3f} {:.3f} {}", way->x, way->y, STEP_SECONDS)
                                : fmt::format("wait {}", STEP_SECONDS));
        ASSERT_TRUE(dump["player"].value("alive", false)) << "eaten by a bigger creature";
    }
    ASSERT_EQ(dump["level"]["state"], "won") << dump["level"]["targets"].dump();
    driver->Send("wait-popup LevelCompletePopup 5");
    driver->Send("wait 2.6");
    EXPECT_EQ(MapRecord().MaxLevelReached, 2) << "the win screen saves the win";

    // Home, the win screen's way out in the tutorial: step three is due there, and until its
    // class is built the player goes on without it.
    testing_support::ExpectLog log(engine::LogLevel::Warning, "Tutorial step 3 is due but has no class yet");
    driver->Send("tap \"Home\"");
    dump = driver->Send("wait-scene HomeScene 20");
    dump = driver->Send("wait 1.5");
    EXPECT_EQ(dump["tutorial"]["step"], 3);
    EXPECT_EQ(dump["tutorial"]["running"], false);
    EXPECT_EQ(dump["tutorial"]["fading"], false);
}

}  // namespace
}  // namespace kuvo::flow_test
