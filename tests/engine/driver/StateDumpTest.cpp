/*
 * Checks how the state dump is put together: the engine's own members in a fixed order, then one
 * member for each registered section. AddSection returns a registration, and the section stays in
 * the dump while that registration lives; Build calls the section's function to fill its member.
 * The rest covers the hard cases: a name registered twice, a name the engine owns, a section that
 * throws, and text that isn't UTF-8.
 */
#include "engine/core/SceneManager.h"
#include "engine/driver/StateDump.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testing_support::ExpectLog;

namespace {

// Relies on Json keeping its members in the order they were added, so the names show the order
// Build used.
std::vector<std::string> MemberNames(const StateDump::Json& dump) {
    std::vector<std::string> names;
    for (const auto& item : dump.items()) names.push_back(item.key());
    return names;
}

TEST(StateDump, EngineMembersComeFirstThenEachSectionWhileItsRegistrationLives) {
    testing_support::TestScene scene;
    scene.StepFrames(3);
    const std::vector<std::string> engineMembers = {
        "frame", "time", "unscaledTime", "timeScale", "scene", "sceneLoading", "loadingWindow", "popups", "elements"};
    StateDump::Json dump = StateDump::Build();
    EXPECT_EQ(MemberNames(dump), engineMembers);
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_EQ(dump["scene"], "TestScene");

    // A section may assign its whole value, as here, or add members to out, as "player" does.
    DriverRegistration level = StateDump::AddSection("level", [](StateDump::Json& out) { out = {{"running", false}}; });
    DriverRegistration player = StateDump::AddSection("player", [](StateDump::Json& out) { out["size"] = 1; });
    {
        DriverRegistration hud = StateDump::AddSection("hud", [](StateDump::Json& out) { out = 7; });
        dump = StateDump::Build();
        std::vector<std::string> expected = engineMembers;
        expected.insert(expected.end(), {"level", "player", "hud"});
        EXPECT_EQ(MemberNames(dump), expected);
        EXPECT_EQ(dump["player"]["size"], 1);
        EXPECT_EQ(dump["hud"], 7);
    }
    EXPECT_FALSE(StateDump::Build().contains("hud")) << "a section goes with its registration";

    // A newer owner of a name takes over; the older registration no longer removes it.
    DriverRegistration newer = StateDump::AddSection("level", [](StateDump::Json& out) { out = "newer"; });
    // Removing the replaced registration must leave the newer section alone. The name has also
    // moved behind "player", because it was added again last.
    level.Remove();
    EXPECT_EQ(StateDump::Build()["level"], "newer");
    EXPECT_EQ(StateDump::GetSectionNames(), (std::vector<std::string>{"player", "level"}));
}

TEST(StateDump, RefusesTheEngineNamesAndSurvivesAFailingSection) {
    testing_support::TestScene scene;
    {
        ExpectLog expect(LogLevel::Error, "the state dump's member \"scene\" is the engine's own");
        DriverRegistration refused = StateDump::AddSection("scene", [](StateDump::Json& out) { out = 1; });
        EXPECT_FALSE(refused.IsActive());
    }
    ExpectLog expect(LogLevel::Error, "the state dump's section \"broken\" failed");
    DriverRegistration broken =
        StateDump::AddSection("broken", [](StateDump::Json&) { throw std::runtime_error("no map"); });
    DriverRegistration after = StateDump::AddSection("after", [](StateDump::Json& out) { out = true; });
    const StateDump::Json dump = StateDump::Build();
    // The failing section keeps its place as null, and the section after it still runs.
    EXPECT_TRUE(dump["broken"].is_null());
    EXPECT_EQ(dump["after"], true);
    EXPECT_EQ(dump["scene"], "TestScene");
    // Text a player typed may be any bytes; the dump still writes.
    DriverRegistration bytes = StateDump::AddSection("bytes", [](StateDump::Json& out) { out = std::string("a\xff"); });
    // 0xFF can't occur in UTF-8. The expected bytes are U+FFFD, the replacement character, where a
    // strict JSON writer would throw.
    EXPECT_NE(StateDump::ToText(StateDump::Build(), -1).find("a\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
