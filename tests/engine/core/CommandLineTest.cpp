/*
 * Checks how program arguments become options: the defaults, both ways of writing a value, and the
 * refusals. The environment's folders come in as a plain struct, so the defaults don't depend on
 * the machine. Bad input is reported through a false Ok and an error text, which the tests print
 * when a parse fails unexpectedly.
 */
#include "engine/core/CommandLine.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The fields are the XDG data folder, the home folder and the content folder, in that order.
const CommandLineDefaults DEFAULTS{"", "/home/player", "/repo/content"};

CommandLineResult Parse(std::vector<std::string_view> args, const CommandLineDefaults& d = DEFAULTS) {
    return CommandLine::Parse(args, d);
}

TEST(CommandLine, DefaultsFollowTheEnvironment) {
    const CommandLineResult r = Parse({});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Options.DataDir, "/home/player/.local/share/fruitbite");
    EXPECT_EQ(r.Options.ContentDir, "/repo/content");
    // The default log file lies inside the data folder.
    EXPECT_EQ(r.Options.LogFile, "/home/player/.local/share/fruitbite/fruitbite.log");
    EXPECT_FALSE(r.Options.Headless);
    EXPECT_FALSE(r.Options.Frames.has_value());

    EXPECT_EQ(CommandLine::DefaultDataDir({"/xdg", "/home/p", ""}), "/xdg/fruitbite");
    EXPECT_EQ(CommandLine::DefaultDataDir({"relative/xdg", "/home/p", ""}), "/home/p/.local/share/fruitbite")
        << "a relative XDG_DATA_HOME is ignored";
    EXPECT_EQ(CommandLine::DefaultDataDir({"", "", ""}), "./fruitbite-data");
}

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    // A value may be the next argument or follow an equals sign; the list mixes both forms on
    // purpose.
    const CommandLineResult r = Parse({"--data-dir", "/d", "--content-dir=/c", "--headless", "--frames", "120",
                                       "--fixed-dt=0.02", "--seed", "18446744073709551615", "--screenshot", "s.png",
                                       "--log", "l.txt", "--window-size", "720x1280"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.DataDir, "/d");
    EXPECT_EQ(r.Options.ContentDir, "/c");
    EXPECT_TRUE(r.Options.Headless);
    EXPECT_EQ(r.Options.Frames, 120);
    EXPECT_FLOAT_EQ(*r.Options.FixedDt, 0.02f);
    // 18446744073709551615 is 2^64 - 1, so the seed has to be read as a full unsigned 64-bit
    // number.
    EXPECT_EQ(r.Options.Seed, UINT64_MAX);
    EXPECT_EQ(r.Options.Screenshot, "s.png");
    EXPECT_EQ(r.Options.LogFile, "l.txt");
    // Width comes first, so this is a portrait window.
    EXPECT_EQ(r.Options.WindowSize, (std::pair{720, 1280}));
    EXPECT_TRUE(Parse({"--help"}).Options.Help);

    const CommandLineResult driver = Parse({"--script", "-", "--dump-state=state.json", "--clock", "2024-02-29T23:59:59Z"});
    ASSERT_TRUE(driver.Ok) << driver.Error;
    // A lone dash is accepted as a value and not mistaken for a flag.
    EXPECT_EQ(driver.Options.Script, "-");
    EXPECT_EQ(driver.Options.DumpState, "state.json");
    EXPECT_EQ(driver.Options.ClockTicks, Clock::FromDateTime({2024, 2, 29, 23, 59, 59}));
    // The trailing Z is optional; the time is taken as UTC either way.
    EXPECT_EQ(CommandLine::ParseUtcTime("1970-01-01T00:00:00"), Clock::UNIX_EPOCH_TICKS);
}

TEST(CommandLine, RejectsUnknownFlagsAndBadValues) {
    // A number must use up its whole text, so 12x fails, and 99999999999999999999 is too large
    // even for 64 bits. Comparisons with nan are false, so a careless range check could let it
    // through. 2025-02-29 has the right shape but names no real day, as 2025 is not a leap year. A
    // switch such as --headless takes no value.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--bogus"},
        {"positional"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames", "12x"},
        {"--frames", "99999999999999999999"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "-0.1"},
        {"--fixed-dt", "nan"},
        {"--fixed-dt", "inf"},
        {"--fixed-dt", "2"},
        {"--seed", "-5"},
        {"--seed", ""},
        {"--data-dir"},
        {"--data-dir="},
        {"--headless=yes"},
        {"--script"},
        {"--dump-state="},
        {"--clock"},
        {"--clock", "yesterday"},
        {"--clock", "2025-03-01 09:30:00"},
        {"--clock", "2025-02-29T00:00:00"},
        {"--clock", "2025-13-01T00:00:00"},
        {"--clock", "2025-03-01T24:00:00"},
        {"--clock", "0000-01-01T00:00:00"},
        {"--clock", "2025-03-01T09:30:00+01"},
        {"--window-size"},
        {"--window-size", "1280"},
        {"--window-size", "1280x"},
        {"--window-size", "x720"},
        {"--window-size", "1280x720x3"},
        {"--window-size", "-1280x720"},
        {"--window-size", "10x10"},
        {"--window-size", "99999x720"},
    };
    for (const auto& args : bad) {
        const CommandLineResult r = Parse(args);
        // Joins the arguments so that a failure shows which row of the table caused it.
        std::string joined;
        for (auto a : args) joined += std::string(a) + " ";
        EXPECT_FALSE(r.Ok) << joined;
        EXPECT_FALSE(r.Error.empty()) << joined;
    }
}

}  // namespace

namespace {

TEST(CommandLine, RelativeFoldersAreTakenFromWhereTheProgramStarted) {
    const CommandLineResult r = Parse({"--data-dir", "saves/../saves", "--content-dir", "my content"});
    ASSERT_TRUE(r.Ok) << r.Error;
    const std::filesystem::path here = std::filesystem::current_path();
    // The detour through the parent folder is resolved, so the path comes out in its shortest
    // form. The space in the other folder's name is kept.
    EXPECT_EQ(r.Options.DataDir, (here / "saves").string());
    EXPECT_EQ(r.Options.ContentDir, (here / "my content").string());
}

}  // namespace
