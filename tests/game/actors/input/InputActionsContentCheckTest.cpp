/*
 * Runs CheckInputActions over content folders and looks at the list of problem texts it returns.
 * The shipped folder must give an empty list. A temporary folder then gets a faulty document, a
 * document that doesn't parse and no document at all, and each state must be reported in its own
 * way.
 */
#include "game/actors/input/InputActionsContentCheck.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "SourcePaths.h"

namespace {

bool AnyContains(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(InputActionsContentCheck, ShippedDocumentHasNoProblems) {
    const auto problems = kuvo::CheckInputActions(GAME_CONTENT_DIR);
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(InputActionsContentCheck, ReportsMissingPiecesAndRepeatedIds) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(std::filesystem::path(dir.Path()) / "input");
    // Each call replaces the whole document. The stream is a temporary, so it is closed and
    // flushed when the statement ends, before the checker reads the file.
    const auto write = [&dir](const std::string& text) {
        std::ofstream(std::filesystem::path(dir.Path()) / "input" / "PlayerInputActions.json") << text;
    };
    // The map and its action share the id 1, and the binding points at "Jump", which the map
    // doesn't define. The "Look" action, the "UI" map and every control scheme are left out.
    write(R"({"maps": [{"name": "Player", "id": "1", "actions": [{"name": "Move", "id": "1"}],
              "bindings": [{"path": "<Keyboard>/w", "id": "2", "action": "Jump"}]}]})");
    const auto problems = kuvo::CheckInputActions(dir.Path());
    EXPECT_TRUE(AnyContains(problems, "no action \"Look\""));
    EXPECT_TRUE(AnyContains(problems, "no map \"UI\""));
    EXPECT_TRUE(AnyContains(problems, "no control scheme \"XR\""));
    EXPECT_TRUE(AnyContains(problems, "repeats the id 1"));
    EXPECT_TRUE(AnyContains(problems, "names no action"));

    // Text that doesn't parse gives one problem in all, not a further one for each piece that
    // couldn't be found.
    write("{ broken");
    EXPECT_EQ(kuvo::CheckInputActions(dir.Path()).size(), 1u);
    std::filesystem::remove_all(std::filesystem::path(dir.Path()) / "input");
    EXPECT_TRUE(AnyContains(kuvo::CheckInputActions(dir.Path()), "can't read"));
}

}  // namespace
