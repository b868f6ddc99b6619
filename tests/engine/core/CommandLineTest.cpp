#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

const CommandLineDefaults DEFAULTS{"", "/home/player", "/repo/content"};

CommandLineResult Parse(std::vector<std::string_view> args, const CommandLineDefaults& d = DEFAULTS) {
    return CommandLine::Parse(args, d);
}

TEST(CommandLine, DefaultsFollowTheEnvironment) {
    const CommandLineResult r = Parse({});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Options.DataDir, "/home/player/.local/share/fruitbite");
    EXPECT_EQ(r.Options.ContentDir, "/repo/content");
    EXPECT_EQ(r.Options.LogFile, "/home/player/.local/share/fruitbite/fruitbite.log");
    EXPECT_FALSE(r.Options.Headless);
    EXPECT_FALSE(r.Options.Frames.has_value());

    EXPECT_EQ(CommandLine::DefaultDataDir({"/xdg", "/home/p", ""}), "/xdg/fruitbite");
    EXPECT_EQ(CommandLine::DefaultDataDir({"relative/xdg", "/home/p", ""}), "/home/p/.local/share/fruitbite")
        << "a relative XDG_DATA_HOME is ignored";
    EXPECT_EQ(CommandLine::DefaultDataDir({"", "", ""}), "./fruitbite-data");
}

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    const CommandLineResult r = Parse({"--data-dir", "/d", "--content-dir=/c", "--headless", "--frames", "120",
                                       "--fixed-dt=0.02", "--seed", "18446744073709551615", "--screenshot", "s.png",
                                       "--log", "l.txt"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.DataDir, "/d");
    EXPECT_EQ(r.Options.ContentDir, "/c");
    EXPECT_TRUE(r.Options.Headless);
    EXPECT_EQ(r.Options.Frames, 120);
    EXPECT_FLOAT_EQ(*r.Options.FixedDt, 0.02f);
    EXPECT_EQ(r.Options.Seed, UINT64_MAX);
    EXPECT_EQ(r.Options.Screenshot, "s.png");
    EXPECT_EQ(r.Options.LogFile, "l.txt");
    EXPECT_TRUE(Parse({"--help"}).Options.Help);
}

TEST(CommandLine, RejectsUnknownFlagsAndBadValues) {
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
    };
    for (const auto& args : bad) {
        const CommandLineResult r = Parse(args);
        std::string joined;
        for (auto a : args) joined += std::string(a) + " ";
        EXPECT_FALSE(r.Ok) << joined;
        EXPECT_FALSE(r.Error.empty()) << joined;
    }
}

}  // namespace
