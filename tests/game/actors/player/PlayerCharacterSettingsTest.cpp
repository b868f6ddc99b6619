/*
 * Checks that the shipped character settings load without problems and that unusable values are
 * reported by name. Range problems come from editing defaults in memory and calling Check, while a
 * value of the wrong JSON type has to go through a file and CheckContent. In both cases an empty
 * list of problems means the settings can be used.
 */
#include "game/actors/player/PlayerCharacterSettings.h"

#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include "SourcePaths.h"

namespace kuvo {
namespace {

TEST(PlayerCharacterSettings, TheShippedValuesAreTheMotorsAndEveryFamilyHasATint) {
    const std::optional<PlayerCharacterSettings> shipped = PlayerCharacterSettings::LoadFrom(GAME_CONTENT_DIR);
    ASSERT_TRUE(shipped.has_value());
    EXPECT_TRUE(shipped->Check().empty());
    EXPECT_FLOAT_EQ(shipped->PlayerMover.colliderHeight, 2.0f);
    EXPECT_FLOAT_EQ(shipped->Motion.groundFriction, 100.0f);
    // White would leave the sprite's colours unchanged, so it doesn't count as a tint.
    EXPECT_NE(shipped->FindFamilyColour(GroupCharacterType::Kappo), "#ffffff");
    EXPECT_FALSE(shipped->FindEffectSprite(AnimationType::Eat).empty());
}

TEST(PlayerCharacterSettings, ValuesTheMotorCantUseAreReported) {
    const std::pair<std::function<void(PlayerCharacterSettings&)>, const char*> cases[] = {
        {[](PlayerCharacterSettings& s) { s.PlayerMover.stepHeightRatio = 1.0f; }, "stepHeightRatio"},
        {[](PlayerCharacterSettings& s) { s.PlayerMover.colliderHeight = 0.0f; }, "colliderHeight"},
        {[](PlayerCharacterSettings& s) { s.Motion.groundFriction = -1.0f; }, "groundFriction"},
        {[](PlayerCharacterSettings& s) { s.FamilyTints[0].Colour = "green"; }, "is no colour"},
        {[](PlayerCharacterSettings& s) { s.FamilyTints.pop_back(); }, "has no tint"},
    };
    // Each edit starts from fresh defaults, so a problem found can't be left over from the case
    // before.
    for (const auto& [edit, problem] : cases) {
        PlayerCharacterSettings s = PlayerCharacterSettings::Defaults();
        edit(s);
        bool found = false;
        for (const std::string& p : s.Check()) found |= p.find(problem) != std::string::npos;
        EXPECT_TRUE(found) << problem;
    }
    testing_support::TempDir dir;
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // CheckContent reads it.
    std::ofstream(dir.File("player_character.json")) << R"({"Motion": {"gravity": "strong"}})";
    // Has to exist before the call below, which is what logs the error.
    testing_support::ExpectLog expect(engine::LogLevel::Error, "Motion.gravity");
    EXPECT_FALSE(PlayerCharacterSettings::CheckContent(dir.Path()).empty());
}

}  // namespace
}  // namespace kuvo
