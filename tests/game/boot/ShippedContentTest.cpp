#include "game/GameContentChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ShippedContent, PassesEveryCheck) {
    kuvo::ContentValidator validator;
    kuvo::AddAllContentChecks(validator);
    const auto problems = validator.Run(std::filesystem::path(GAME_CONTENT_DIR));
    for (const auto& p : problems) ADD_FAILURE() << p.Check << ": " << p.Message;
    EXPECT_TRUE(validator.HasCheck("levels"));
    EXPECT_TRUE(validator.HasCheck("data store"));
}
