// Every shipped level is won by a player who only steers: from a fresh start at that level, the
// steering bot reads the state dump and heads for the nearest creature it may eat, away from those
// bigger than itself, until the goals are met. A level this can't win within its countdown is a
// content fault. One ctest entry per level, so the levels run side by side.
#include "SourcePaths.h"

#include "engine/input/InputSystem.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayStart.h"
#include "game/ui/theme/ThemedButton.h"
#include "tests/game/level/FlowFixture.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/SteeringBot.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kuvo::flow_test {
namespace {

constexpr float STEP_SECONDS = 0.25f;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

std::vector<int> ShippedLevels() {
    std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "levels.json");
    const nlohmann::json levels = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> numbers;
    if (levels.is_array())
        for (const auto& level : levels) {
            const int number = level.value("Index", 0);
            // A sanitized build plays each level several times slower: it plays level 1 and
            // every fifth, the bosses' levels among them; the plain build plays them all.
            if (SANITIZED && number != 1 && number % 5 != 0) continue;
            numbers.push_back(number);
        }
    return numbers;
}

class AllLevels : public FlowFixture, public ::testing::WithParamInterface<int> {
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

TEST_P(AllLevels, IsWonBySteeringAlone) {
    const int number = GetParam();
    BootToHome();
    bool found = false;
    GameManager::SetCurrentMap(number, [&found](bool ok) { found = ok; });
    ASSERT_TRUE(found);
    GameManager::LoadSceneAsync(SceneType::GameScene);
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && GamePlayManager::Instance() != nullptr; }, 200));
    GamePlayManager& level = *GamePlayManager::Instance();
    ASSERT_TRUE(StepUntil(
        [&level] {
            const GameplayStart* board = level.gameplayStart.Resolve();
            const ThemedButton* start = board != nullptr ? board->StartButton.Resolve() : nullptr;
            return level.GetPhase() == LevelPhase::StartBoard && start != nullptr && start->IsInteractable();
        },
        1200));

    driver = std::make_unique<testing_support::InProcessDriver>(*host);
    nlohmann::json dump = driver->Send("tap \"Start\"");
    dump = driver->Send("wait 0.5");
    ASSERT_EQ(dump["level"]["state"], "playing");
    const float countdown = dump["level"]["timeLeft"].get<float>();

    testing_support::SteeringBot bot;
    float played = 0.0f;
    while (played < countdown + 5.0f && dump["level"]["state"] == "playing") {
        ASSERT_FALSE(dump["level"]["extraTimeOffered"].get<bool>())
            << "the countdown ran out with goals left: " << dump["level"]["targets"].dump();
        const std::optional<testing_support::SteeringBot::Move> move = bot.Plan(dump, STEP_SECONDS);
        const float seconds = move ? move->Seconds : STEP_SECONDS;
        played += seconds;
        dump = driver->Send(move ? fmt::format("move {:.4f} {:.4f} {:.3f}", move->Stick.x, move->Stick.y, seconds)
                                 : fmt::format("wait {}", STEP_SECONDS));
        ASSERT_TRUE(dump["player"].value("alive", false)) << "eaten by a bigger creature";
    }
    EXPECT_EQ(dump["level"]["state"], "won") << dump["level"]["targets"].dump();
    EXPECT_GT(dump["level"]["timeLeft"].get<float>(), 0.0f);
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) { return fmt::format("Level{:02}", info.param); }

INSTANTIATE_TEST_SUITE_P(Shipped, AllLevels, ::testing::ValuesIn(ShippedLevels()), LevelName);

}  // namespace
}  // namespace kuvo::flow_test
