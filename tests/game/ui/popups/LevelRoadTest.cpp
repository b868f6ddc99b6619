// A level's road through its popups on the whole game booted headless: the start popup's Play
// from home, the game scene, the win screen opened as the level run opens it, Next, and home
// again opening the next level's start popup. Only the level run's star count is given here,
// after the boot has filled the popups' door.
#include "engine/core/Templates.h"
#include "engine/driver/DriverCommand.h"
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayStart.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/level/GameManager.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/popups/LevelComplete.h"
#include "game/ui/popups/LevelPlay.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "tests/game/level/FlowFixture.h"

#include <cstdio>
#include <deque>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>

namespace kuvo::flow_test {
namespace {

class LevelRoadTest : public FlowFixture {
protected:
    void TearDown() override {
        LevelPopupFlow::Reset();
        FlowFixture::TearDown();
    }
    static LevelPlay* StartPopup() {
        TopPopupHandler* top = TopPopupHandler::Instance();
        return top != nullptr ? top->FindPopup<LevelPlay>(PopupType::LevelPlayPopup) : nullptr;
    }
    static bool Active(const engine::Button* button) {
        return button != nullptr && button->GetGameObject().IsActiveInHierarchy();
    }
    static bool Shown(const Popup* popup) { return popup != nullptr && popup->GetPhase() == engine::PopupPhase::Shown; }
};

TEST_F(LevelRoadTest, FromTheStartPopupIntoTheLevelAndThroughItsWinToTheNextLevelsStartPopup) {
    BootToHome();
    LevelPopupFlow::Get().LevelRun.GameStarAchieved = [] { return 3; };
    const int energy = CurrencyHandler::TotalEnergy();
    const int gems = CurrencyHandler::TotalGem();

    GameManager::SetCurrentMap(1, {});
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    ASSERT_TRUE(StepUntil([] { return Shown(StartPopup()); }, 40));
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 1");
    StartPopup()->FindPlayButton()->Press();
    StartPopup()->FindPlayButton()->Press();
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 200));
    EXPECT_EQ(CurrencyHandler::TotalEnergy(), energy - 1);

    GameplayPopupHandler::Show(PopupType::LevelCompletePopup, {}, {});
    LevelComplete* win = GameplayPopupHandler::Instance()->FindPopup<LevelComplete>(PopupType::LevelCompletePopup);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(StepUntil([win] { return !win->IsBusy() && Active(win->FindNextButton()); }, 80));
    EXPECT_EQ(MapRecord().MaxLevelReached, 2) << "won and saved";
    EXPECT_GT(CurrencyHandler::TotalGem() + CurrencyHandler::TempGemReceived, gems) << "level 1 pays gems";
    win->FindNextButton()->Press();
    win->FindNextButton()->Press();

    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && Shown(StartPopup()); }, 200));
    EXPECT_EQ(GameManager::currentLevel, 2);
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 2");
    EXPECT_FALSE(StartPopup()->GetTargetSlots().empty());
}

// Until the creatures' own templates are there: a creature the player can eat, nothing more.
void EnsureCreatureTemplates() {
    for (const char* name : {"EnemyCharacter", "BossCharacter"}) {
        if (engine::Templates::Has(name)) continue;
        const bool boss = std::string_view(name) == "BossCharacter";
        engine::Templates::Register(name, [boss](engine::GameObject& root) {
            root.SetTag(boss ? PlayerController::BOSS_TAG : PlayerController::ENEMY_TAG);
            root.SetLayer(engine::LayerMask::NameToLayer(PhysicsSettings::ENEMY_LAYER));
            root.AddComponent<engine::SpriteRenderer>();
            root.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
        });
    }
}

// Commands handed to the play driver one at a time, as a process on the other end of
// `--script -` would.
class QueuedCommands final : public engine::DriverCommandSource {
public:
    explicit QueuedCommands(std::deque<engine::DriverCommand>& queue) : queue(queue) {}
    Status Next(engine::DriverCommand& out, engine::DriverScriptError&) override {
        if (queue.empty()) return Status::Pending;
        out = queue.front();
        queue.pop_front();
        return Status::Command;
    }

private:
    std::deque<engine::DriverCommand>& queue;
};

// Played through the driver as a player plays: taps by text and the stick.
class LevelRoadPlayTest : public LevelRoadTest {
protected:
    void SetUp() override {
        LevelRoadTest::SetUp();
        dumps = std::tmpfile();
    }
    void TearDown() override {
        runner.reset();
        if (dumps != nullptr) std::fclose(dumps);
        engine::InputSystem::Reset();
        engine::Time::SetTimeScale(1.0f);
        GamePlayManager::gameState = GameState::None;
        LevelRoadTest::TearDown();
    }
    void StartDriver() {
        engine::ScriptRunnerOptions options;
        options.DumpStream = dumps;
        options.EndRunWithScript = false;
        runner = std::make_unique<engine::ScriptRunner>(std::make_unique<QueuedCommands>(queue), options);
        runner->Begin();
    }
    // One command, then the state once it is done.
    nlohmann::json Send(const std::string& line) {
        std::vector<engine::DriverCommand> parsed;
        engine::DriverScriptError error;
        EXPECT_TRUE(engine::DriverScript::Parse(line + "\ndump -\n", parsed, error)) << error.Message;
        for (auto& command : parsed) queue.push_back(std::move(command));
        std::string answer;
        const bool arrived = StepUntil([this, &answer] { return ReadLine(answer); }, 4000);
        EXPECT_TRUE(arrived) << line;
        EXPECT_FALSE(runner->HasFailed()) << line;
        return arrived ? nlohmann::json::parse(answer) : nlohmann::json::object();
    }
    bool ReadLine(std::string& out) {
        std::fflush(dumps);
        std::fseek(dumps, readFrom, SEEK_SET);
        std::string line;
        int c;
        while ((c = std::fgetc(dumps)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
        if (c != '\n') return false;
        readFrom = std::ftell(dumps);
        out = std::move(line);
        return true;
    }
    static std::vector<std::string> Showing(const nlohmann::json& dump, const std::string& layer) {
        std::vector<std::string> kinds;
        for (const auto& entry : dump["popups"])
            if (entry["layer"] == layer)
                for (const auto& popup : entry["showing"]) kinds.push_back(popup["kind"]);
        return kinds;
    }

    long readFrom = 0;
    std::FILE* dumps = nullptr;
    std::deque<engine::DriverCommand> queue;
    std::unique_ptr<engine::ScriptRunner> runner;
};

// The nearest creature a goal still counts, as a stick direction from the player.
std::optional<glm::vec2> TowardsNearestGoal(const nlohmann::json& dump) {
    const auto& position = dump["player"]["position"];
    const glm::vec2 player{position["x"].get<float>(), position["z"].get<float>()};
    std::optional<glm::vec2> best;
    float nearest = 1e9f;
    for (const auto& target : dump["level"]["targets"]) {
        if (target["left"].get<int>() <= 0) continue;
        for (const auto& creature : target["creatures"]) {
            const glm::vec2 at{creature["x"].get<float>(), creature["z"].get<float>()};
            if (glm::distance(at, player) < nearest) {
                nearest = glm::distance(at, player);
                best = at - player;
            }
        }
    }
    if (best && glm::length(*best) > 1e-4f) *best = glm::normalize(*best);
    return best;
}

TEST_F(LevelRoadPlayTest, StartPlayAndWinLevelOneThenNextOpensLevelTwosStartPopup) {
    BootToHome();
    EnsureCreatureTemplates();
    StartDriver();
    GameManager::SetCurrentMap(1, {});
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    nlohmann::json dump = Send("wait-popup LevelPlayPopup 3");
    dump = Send("tap \"Play\"");
    dump = Send("wait-scene GameScene 10");
    GamePlayManager* level = GamePlayManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(StepUntil([level] {
        const GameplayStart* board = level->gameplayStart.Resolve();
        const ThemedButton* start = board != nullptr ? board->StartButton.Resolve() : nullptr;
        return level->GetPhase() == LevelPhase::StartBoard && start != nullptr && start->IsInteractable();
    }, 600));
    dump = Send("tap \"Start\"");
    dump = Send("wait 0.5");
    ASSERT_EQ(dump["level"]["state"], "playing");
    for (int step = 0; step < 200 && dump["level"]["state"] == "playing"; ++step) {
        const std::optional<glm::vec2> way = TowardsNearestGoal(dump);
        ASSERT_TRUE(way.has_value());
        dump = Send(fmt::format("move {:.3f} {:.3f} 0.25", way->x, way->y));
    }
    ASSERT_EQ(dump["level"]["state"], "won");

    dump = Send("wait-popup LevelCompletePopup 5");
    EXPECT_EQ(Showing(dump, "GameplayPopupHandler"), std::vector<std::string>{"LevelCompletePopup"});
    dump = Send("wait 2.6");
    EXPECT_EQ(MapRecord().MaxLevelReached, 2) << "the win is saved";
    dump = Send("tap \"Next\"");
    dump = Send("wait-scene HomeScene 10");
    dump = Send("wait-popup LevelPlayPopup 5");
    EXPECT_EQ(dump["game"]["currentLevel"], 2);
    EXPECT_EQ(Showing(dump, "TopPopupHandler"), std::vector<std::string>{"LevelPlayPopup"});
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 2");
}

}  // namespace
}  // namespace kuvo::flow_test
