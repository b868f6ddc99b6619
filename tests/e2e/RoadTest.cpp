// A new player's road through the real program, driven in lockstep through its pipes by a test
// that reads the dump and steers: the splash, the story skipped, level 1 with the stick's hand,
// won, the win screen, home, level 2's start popup, Play, the countdown run out with the extra
// time declined, the loss screen, Replay, won; level 3 won for its booster, which goes into the
// open slot before level 4 and is fired there; on to level 10 (an ad watched for energy when it
// runs out); then a restart on the same data folder keeps everything earned. Every command the test sent is kept as a script: replayed headless it ends
// in the same dump, and replayed under a virtual X display it plays the road in a real window and
// saves pictures of the splash, the home map, a level in play and the win screen.
#include "SourcePaths.h"

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/SteeringBot.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr float STEP_SECONDS = 0.25f;
constexpr int PICTURE_STEP = 12;
#if defined(__SANITIZE_ADDRESS__)
// A sanitized game answers each dump slowly: its road ends with the booster's level; the plain
// build plays on to level 10.
constexpr int LAST_LEVEL = 4;
#else
constexpr int LAST_LEVEL = 10;
#endif

// The path of the first element on screen whose path ends so.
std::string ElementEndingIn(const Json& dump, const std::string& end) {
    for (const Json& element : dump["elements"]) {
        const std::string path = element["path"];
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return path;
    }
    return {};
}

bool PopupShown(const Json& dump, const std::string& kind) {
    for (const Json& layer : dump["popups"])
        for (const Json& popup : layer["showing"])
            if (popup["kind"] == kind && popup["phase"] == "shown") return true;
    return false;
}

bool AdShowing(const Json& dump) {
    for (const Json& layer : dump["popups"])
        if (layer["layer"] == "LocalAdNetwork" && !layer["showing"].empty()) return true;
    return false;
}

// The road's driver: every command goes to the game and into the script being recorded.
class Road {
public:
    Road(PipedGame& game, fs::path log) : game(game), log(std::move(log)) {}

    // The dump after the command; a program that stopped answering ends the test with its log.
    Json Send(const std::string& command) {
        script += command + "\n";
        game.Send(command);
        Json dump = game.Dump();
        if (dump.is_discarded()) {
            // The script so far, to replay the failure by hand.
            fs::create_directories(fs::current_path() / "road");
            std::ofstream(fs::current_path() / "road" / "failed.txt") << script;
            const std::string text = ReadText(log);
            throw std::runtime_error("no answer to \"" + command + "\"; the log ends:\n" +
                                     text.substr(text.size() > 3000 ? text.size() - 3000 : 0));
        }
        return dump;
    }
    void Quit() {
        script += "quit\n";
        game.Send("quit");
    }
    // Where a picture belongs in the window's replay.
    void Mark(const std::string& name) { script += "#shot " + name + "\n"; }

    // Presses Start once the board takes it, then steers until the level ends; `started` sees
    // the level's first moments (to fire a booster, say) and gives back the latest dump.
    Json PlayLevel(const std::function<Json(Json)>& started = {}) {
        Json dump = Send("wait-scene GameScene 20");
        for (int i = 0; i < 40 && !(dump["level"].value("startBoard", false)); ++i) dump = Send("wait 0.25");
        dump = Send("wait 1");
        dump = Send("tap \"Start\"");
        dump = Send("wait 0.5");
        if (started) dump = started(dump);
        testing_support::SteeringBot bot;
        const int maxSteps = static_cast<int>((dump["level"].value("timeLeft", 0.0f) + 5.0f) / STEP_SECONDS);
        for (int step = 0; step < maxSteps && dump["level"]["state"] == "playing"; ++step) {
            if (step == PICTURE_STEP) Mark("level");  // the camera has drawn back from the start's close-up
            const std::optional<glm::vec2> way = bot.Next(dump);
            dump = Send(way ? fmt::format("move {:.3f} {:.3f} {}", way->x, way->y, STEP_SECONDS)
                            : fmt::format("wait {}", STEP_SECONDS));
        }
        return dump;
    }

    // Sits through an ad the game shows (an ad break between levels, say) and closes it.
    Json ThroughAnyAd(Json dump) {
        for (int i = 0; i < 40 && AdShowing(dump); ++i) {
            // Watched to its end (a rewarded ad closed early pays nothing), then closed.
            const float left = dump["ads"]["screen"].value("secondsLeft", 0.0f);
            const std::string close = ElementEndingIn(dump, "AdPanel/Card/BtnClose");
            if (left > 0.0f)
                dump = Send(fmt::format("wait {:.2f}", left + 0.1f));
            else
                dump = close.empty() ? Send("wait 1") : Send("tap " + close);
        }
        return Send("wait 0.5");
    }

    // A won level's way to its win screen: an ad break that comes first is watched.
    Json ToWinScreen() {
        Json dump = Send("wait 0.5");
        for (int i = 0; i < 60 && !PopupShown(dump, "LevelCompletePopup"); ++i) {
            if (PopupShown(dump, "AdBreakPopup")) {
                Send("tap \"Watch now\"");
                dump = ThroughAnyAd(Send("wait 1"));
            } else {
                dump = Send("wait 0.5");
            }
        }
        EXPECT_TRUE(PopupShown(dump, "LevelCompletePopup")) << dump["popups"].dump();
        return Send("wait 2.6");
    }

    // From the level-start popup into the level: with no energy left, Play opens the no-energy
    // popup, whose ad, watched to its end, pays one energy and closes it; the level is then
    // opened again from its point on the map.
    Json PlayFromStartPopup(Json dump, int level) {
        if (dump["currencies"]["energy"]["amount"] == 0) {
            Send("tap \"Play\"");
            dump = Send("wait-popup NoEnergyPopup 5");
            Send("tap \"Watch Ad\"");
            dump = ThroughAnyAd(Send("wait 1"));
            EXPECT_EQ(dump["currencies"]["energy"]["amount"], 1) << "the ad's energy";
            Send("wait-gone NoEnergyPopup 5");
            Send(fmt::format("tap \"Lv {}\"", level));
            dump = Send("wait-popup LevelPlayPopup 10");
        }
        Send("tap \"Play\"");
        return PlayLevel();
    }

    const std::string& Script() const { return script; }

private:
    PipedGame& game;
    fs::path log;
    std::string script;
};

int Amount(const Json& list, const std::string& booster) {
    for (const Json& entry : list)
        if (entry["boosterType"] == booster) return entry["Amount"];
    return 0;
}

// The entries of a booster list with any left.
Json Held(const Json& list) {
    Json held = Json::array();
    for (const Json& entry : list)
        if (entry["Amount"].get<int>() > 0) held.push_back(entry);
    return held;
}

// Speeberries in the stored inventory (its booster kind 1), which the level rewards fill.
int OwnedSpeeberries(const Json& dump) {
    for (const Json& item : dump["records"]["INVENTORY"]["BoosterItemDB"]["LstItem"])
        if (item["BoosterType"] == 1) return item["Amount"];
    return 0;
}

int StoredStars(const Json& dump, int level) {
    for (const Json& page : dump["records"]["MAP_SCROLLING"]["LstMapDB"])
        for (const Json& entry : page["LstLevelDB"])
            if (entry["LevelID"] == level) return entry["StarReceived"];
    return -1;
}

const Json* Point(const Json& dump, int level) {
    for (const Json& point : dump["levelMap"]["points"])
        if (point["level"] == level) return &point;
    return nullptr;
}

// The recorded script with its picture marks turned into shots (or dropped), without its end.
std::string Replay(const std::string& recorded, const fs::path& shots) {
    std::string out;
    for (const std::string& line : Lines(recorded)) {
        if (line.rfind("#shot ", 0) == 0) {
            if (!shots.empty()) out += "shot " + (shots / (line.substr(6) + ".png")).string() + "\n";
            continue;
        }
        if (line == "dump -" || line == "quit") continue;
        out += line + "\n";
    }
    return out;
}

TEST(Road, ANewPlayerToLevelTenWithABoosterAndALossAndEverythingKeptAfterARestart) {
    TempFolder data("fruitbite-road");
    std::string script;
    Json last;
    {
        PipedGame game(data.path);
        ASSERT_TRUE(game.Started());
        Road road(game, data.path / "stderr.txt");
        road.Send("wait 1.5");
        road.Mark("splash");
        Json dump = road.Send("wait-scene TutorialScene 20");
        road.Send("wait 2");
        road.Send("tap \"Skip\"");

        // Level 1: the stick's hand until the first press, then play.
        dump = road.Send("wait-scene GameScene 20");
        dump = road.Send("wait 1");
        dump = road.Send("tap \"Start\"");
        dump = road.Send("wait 1.5");
        ASSERT_EQ(dump["tutorial"]["hand"]["shown"], true) << dump["tutorial"].dump();
        dump = road.Send("tap LevelHud/SafeArea/JoystickArea");
        EXPECT_EQ(dump["tutorial"]["step"], 3);
        testing_support::SteeringBot bot;
        for (int step = 0; step < 400 && dump["level"]["state"] == "playing"; ++step) {
            const std::optional<glm::vec2> way = bot.Next(dump);
            dump = road.Send(way ? fmt::format("move {:.3f} {:.3f} {}", way->x, way->y, STEP_SECONDS)
                                 : fmt::format("wait {}", STEP_SECONDS));
        }
        ASSERT_EQ(dump["level"]["state"], "won") << dump["level"]["targets"].dump();
        dump = road.Send("wait-popup LevelCompletePopup 5");
        dump = road.Send("wait 2.6");
        road.Mark("complete");
        const int gemsAfterOne = dump["currencies"]["gem"];
        EXPECT_GT(gemsAfterOne, 0) << "level 1's first-clear reward";

        // Home: the map with level 1's stars and level 2 open, then level 2's start popup.
        road.Send("tap \"Home\"");
        dump = road.Send("wait-scene HomeScene 20");
        dump = road.Send("wait 1.5");
        road.Mark("home");
        ASSERT_NE(Point(dump, 1), nullptr);
        EXPECT_GE((*Point(dump, 1))["stars"].get<int>(), 1);
        EXPECT_EQ((*Point(dump, 2))["status"], "NormalOpened");
        const int energyAtHome = dump["currencies"]["energy"]["amount"];
        road.Send("tap \"Lv 2\"");
        dump = road.Send("wait-popup LevelPlayPopup 5");
        road.Send("tap \"Play\"");

        // Level 2 lost on time: the extra time is declined, the loss screen offers a replay.
        dump = road.Send("wait-scene GameScene 20");
        EXPECT_EQ(dump["currencies"]["energy"]["amount"], energyAtHome - 1) << "Play takes one energy";
        for (int i = 0; i < 40 && !(dump["level"].value("startBoard", false)); ++i) dump = road.Send("wait 0.25");
        road.Send("wait 1");
        dump = road.Send("tap \"Start\"");
        dump = road.Send("wait 0.5");
        ASSERT_EQ(dump["level"]["state"], "playing");
        for (int i = 0;
             i < 20 && dump["level"]["state"] == "playing" && !dump["level"].value("extraTimeOffered", false); ++i)
            dump = road.Send("wait 5");
        dump = road.Send("wait-popup RewardAdTimePopup 5");
        road.Send("tap \"No Thanks\"");
        dump = road.Send("wait-popup LevelFailPopup 5");
        EXPECT_EQ(dump["level"]["state"], "lost");
        road.Send("tap \"Replay\"");
        dump = road.Send("wait 1");

        // The replay, won.
        dump = road.PlayLevel();
        ASSERT_EQ(dump["level"]["state"], "won") << dump["level"]["targets"].dump();
        dump = road.Send("wait-popup LevelCompletePopup 5");
        dump = road.Send("wait 2.6");

        // Level 3, from Next on the win screen: its first clear pays the first booster.
        road.Send("tap \"Next\"");
        dump = road.Send("wait-popup LevelPlayPopup 20");
        EXPECT_EQ(dump["boosters"]["slotsUnlocked"], 1) << "level 2 opens the first slot";
        road.Send("tap \"Play\"");
        dump = road.PlayLevel();
        ASSERT_EQ(dump["level"]["state"], "won") << dump["level"]["targets"].dump();
        dump = road.Send("wait-popup LevelCompletePopup 5");
        dump = road.Send("wait 2.6");
        ASSERT_EQ(OwnedSpeeberries(dump), 1) << dump["records"]["INVENTORY"]["BoosterItemDB"].dump();

        // Level 4: the Speeberry goes into the open slot before Play and is fired in the level.
        road.Send("tap \"Next\"");
        dump = road.Send("wait-popup LevelPlayPopup 20");
        const std::string slot = ElementEndingIn(dump, "BoosterSlots/Slot0/BtnSlot");
        ASSERT_FALSE(slot.empty()) << dump["elements"].dump();
        road.Send("tap " + slot);
        dump = road.Send("wait-popup BoosterOptionPopup 5");
        road.Send("tap \"x1\"");
        road.Send("tap \"Done\"");
        road.Send("wait-gone BoosterOptionPopup 5");
        dump = road.Send("wait-popup LevelPlayPopup 5");
        ASSERT_EQ(Amount(dump["boosters"]["loadout"], "Speeberry"), 1) << dump["boosters"].dump();
        road.Send("tap \"Play\"");
        dump = road.PlayLevel([&road](Json played) {
            EXPECT_EQ(Amount(played["boosters"]["inPlay"], "Speeberry"), 1) << played["boosters"].dump();
            const std::string button = ElementEndingIn(played, "BtnBooster");
            EXPECT_FALSE(button.empty()) << played["elements"].dump();
            if (button.empty()) return played;
            played = road.Send("tap " + button);
            played = road.Send("wait 0.25");
            EXPECT_EQ(played["boosters"]["running"], "Speeberry") << played["boosters"].dump();
            return played;
        });
        ASSERT_EQ(dump["level"]["state"], "won") << dump["level"]["targets"].dump();
        dump = road.Send("wait-popup LevelCompletePopup 5");
        dump = road.Send("wait 2.6");

        // On to the last level, each from the one before's Next, through whatever ads come between.
        for (int level = 5; level <= LAST_LEVEL; ++level) {
            road.Send("tap \"Next\"");
            dump = road.ThroughAnyAd(road.Send("wait 1"));
            dump = road.Send("wait-popup LevelPlayPopup 20");
            dump = road.PlayFromStartPopup(dump, level);
            ASSERT_EQ(dump["level"]["state"], "won") << "level " << level << ": " << dump["level"]["targets"].dump();
            dump = road.ToWinScreen();
        }
        last = dump;
        road.Quit();
        script = road.Script();
        EXPECT_EQ(game.Finish(), 0) << ReadText(data.path / "stderr.txt");
    }

    // A restart on the same folder: the stars, the currencies and the tutorial's step are kept.
    TempFolder second("fruitbite-road-restart");
    const GameRun restart = RunGame(
        data.path, {"--script", WriteScript(second.path, "wait-scene HomeScene 30\nwait 1\ndump -\n").string()});
    ASSERT_EQ(restart.ExitCode, 0) << restart.Err;
    const Json home = Json::parse(Lines(restart.Out).at(0));
    // Home opens on the page of the highest level reached; the stored map holds every level's stars.
    EXPECT_EQ(home["records"]["MAP_SCROLLING"]["MaxLevelReached"], LAST_LEVEL + 1);
    for (int level = 1; level <= LAST_LEVEL; ++level) EXPECT_GE(StoredStars(home, level), 1) << "level " << level;
    ASSERT_NE(Point(home, LAST_LEVEL + 1), nullptr);
    EXPECT_NE((*Point(home, LAST_LEVEL + 1))["status"], "Locked") << "the next level is open";
    EXPECT_EQ(home["currencies"]["gem"], last["currencies"]["gem"]);
    EXPECT_EQ(home["currencies"]["star"], last["currencies"]["star"]);
    // The restart's clock is the first run's start again: set back, it takes no energy away.
    EXPECT_GE(home["currencies"]["energy"]["amount"], last["currencies"]["energy"]["amount"]);
    EXPECT_EQ(home["boosters"]["stock"], last["boosters"]["stock"]);
    // A booster used up leaves its slot empty once the loadout is read again, as at a restart.
    EXPECT_EQ(Held(home["boosters"]["loadout"]), Held(last["boosters"]["loadout"]));
    EXPECT_EQ(home["boosters"]["slotsUnlocked"], last["boosters"]["slotsUnlocked"]);
    EXPECT_EQ(home["tutorial"]["step"], 3);

    // The same script on a fresh folder plays the same road to the same state.
    TempFolder again("fruitbite-road-again");
    const GameRun replay =
        RunGame(again.path, {"--script", WriteScript(again.path, Replay(script, {}) + "dump -\n").string()});
    ASSERT_EQ(replay.ExitCode, 0) << replay.Err;
    const Json replayed = Json::parse(Lines(replay.Out).back());
    EXPECT_EQ(replayed["level"], last["level"]);
    EXPECT_EQ(replayed["currencies"], last["currencies"]);

    // In a real window under a virtual display, with its pictures kept in the build folder beside
    // the script (a person can replay it: the game's flags are the tests' own).
    const fs::path shots = fs::current_path() / "road";
    fs::create_directories(shots);
    std::ofstream(shots / "road.txt") << Replay(script, {});
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized game drawing through software GL takes minutes; the plain build covers the window.
    GTEST_SKIP() << "the window's replay runs in the plain build";
#endif
    TempFolder windowed("fruitbite-road-window");
    const fs::path windowScript = WriteScript(windowed.path, Replay(script, shots) + "quit\n");
    std::string command = "SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1280x720x24' ";
    for (const std::string& arg : GameArguments(windowed.path, {"--window", "--script", windowScript.string()}))
        command += "'" + arg + "' ";
    command += "> '" + (windowed.path / "out.txt").string() + "' 2> '" + (windowed.path / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(windowed.path / "err.txt");
    for (const char* name : {"splash", "home", "level", "complete"})
        EXPECT_GT(fs::file_size(shots / (std::string(name) + ".png")), 10'000u) << name;
}

}  // namespace
