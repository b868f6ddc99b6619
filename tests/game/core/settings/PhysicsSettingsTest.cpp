/*
 * Checks the physics layers from loading to their effect in the engine. The first test applies the
 * shipped settings and reads the names and the collision matrix back from the engine; the others
 * break a default layout or a file and look for the matching problem. The engine's physics
 * settings are shared by the whole process, so the test that applies them resets them before and
 * after.
 */
#include "SourcePaths.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/core/settings/PhysicsSettings.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kuvo {
namespace {

TEST(PhysicsSettings, TheShippedLayersAreNamedAndTheirMatrixSet) {
    // Without this, names or pairs left by an earlier test could satisfy the checks below.
    engine::Physics::ResetSettings();
    std::optional<PhysicsSettings> shipped = PhysicsSettings::LoadFrom(GAME_CONTENT_DIR);
    ASSERT_TRUE(shipped.has_value());
    EXPECT_TRUE(shipped->Check().empty());
    shipped->Apply();
    const int player = engine::LayerMask::NameToLayer("Player");
    const int enemy = engine::LayerMask::NameToLayer("Enemy");
    const int obstacle = engine::LayerMask::NameToLayer("Obstacle");
    // 8 is the lowest index that Check accepts. The assertion is fatal because the matrix queries
    // below use this index.
    ASSERT_GE(player, 8);
    EXPECT_EQ(obstacle, 9);
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(player, obstacle)) << "walls block the player";
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(player, enemy)) << "the player touches what it eats";
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(enemy, enemy));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(enemy, obstacle));
    engine::Physics::ResetSettings();
}

TEST(PhysicsSettings, ALayoutTheGameCantPlayIsReported) {
    struct Case {
        std::function<void(PhysicsSettings&)> edit;
        const char* problem;
    };
    // The edits rely on the order of the default layers: the entry at index 2 has to be "Enemy"
    // for the third case.
    const Case cases[] = {
        {[](PhysicsSettings& s) { s.Layers[0].Index = 3; }, "outside 8 to 31"},
        {[](PhysicsSettings& s) { s.Layers[1].Index = s.Layers[0].Index; }, "used twice"},
        {[](PhysicsSettings& s) { s.Layers.erase(s.Layers.begin() + 2); }, "no layer \"Enemy\""},
        {[](PhysicsSettings& s) {
             s.IgnoreCollisions.push_back({"Player", "Obstacle"});
         },
         "must collide with \"Obstacle\""},
        {[](PhysicsSettings& s) {
             s.IgnoreCollisions.push_back({"Ghost", "Player"});
         },
         "unknown layer \"Ghost\""},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh defaults, so the edits don't add up.
        PhysicsSettings s = PhysicsSettings::Defaults();
        c.edit(s);
        const std::vector<std::string> problems = s.Check();
        bool found = false;
        // One edit may cause several problems, so it is enough that one of them contains the
        // expected part.
        for (const std::string& p : problems) found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.problem;
    }
}

TEST(PhysicsSettings, AnUnreadableFileIsReportedWithWhereItWentWrong) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadFrom opens it.
    std::ofstream(dir.File("physics.json")) << R"({"Layers": [{"Index": "eight", "Name": "Player"}]})";
    // The message has to give the path to the bad value, here the text "eight" where the index of
    // the first layer belongs.
    testing_support::ExpectLog expect(engine::LogLevel::Error, "Layers[0].Index");
    std::vector<std::string> problems;
    EXPECT_FALSE(PhysicsSettings::LoadFrom(dir.Path(), &problems).has_value());
    EXPECT_FALSE(PhysicsSettings::CheckContent(dir.Path()).empty());
}

}  // namespace
}  // namespace kuvo
