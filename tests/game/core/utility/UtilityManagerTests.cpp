/*
 * Checks the static helpers for ids, short texts, screen shapes, random steps, shuffling, CSV
 * conversion, object layers and key lookup by comparing their results with literal values, so the
 * tables also record each helper's limits. The random generator and the screen size belong to the
 * whole process: tests seed the first before drawing and put the second back after changing it.
 * Refused input shows as an empty or default result, in some helpers with an error in the log.
 */
#include "game/core/utility/UtilityManager.h"
#include "tests/support/ExpectLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <set>

namespace kuvo {
namespace {

// The match must cover the whole text, so extra characters fail too. The fixed 4 and the [89ab]
// digit are the version and variant marks of a random UUID; the set drops repeats, so a size of 50
// means no two ids were equal.
TEST(UtilityManager, UniqueIdsAreVersion4TextAndDiffer) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = UtilityManager::GetUniqueID();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(UtilityManager, TextHelpers) {
    EXPECT_EQ(UtilityManager::ParseIntFromEnum("Kappo3"), 3);
    EXPECT_EQ(UtilityManager::ParseIntFromEnum("Kappo"), 1);
    EXPECT_EQ(UtilityManager::ParseIntFromEnum(""), 1);
    // Digits are gathered from the whole text, so this reads as 12. The fallback of 1 can't be
    // told from a real 1.
    EXPECT_EQ(UtilityManager::ParseIntFromEnum("a1b2"), 12);
    EXPECT_EQ(UtilityManager::ParseIntFromEnum("99999999999"), 1);   // too large
    EXPECT_EQ(UtilityManager::ShortName("abcdefghijklmnopqr"), "abcdefghijklmnopqr");        // 18
    // From 19 characters on, the first 12 are kept and three dots added, so a cut name is 15 long.
    EXPECT_EQ(UtilityManager::ShortName("abcdefghijklmnopqrs"), "abcdefghijkl...");          // 19
    EXPECT_EQ(UtilityManager::ShortName(""), "");
    EXPECT_EQ(UtilityManager::SplitNameByType("SplitNameByType"), "Split Name By Type");
    EXPECT_EQ(UtilityManager::SplitNameByType("aB"), "a B");
    EXPECT_EQ(UtilityManager::GetIntFromString("x1y22z"), "122");
}

TEST(UtilityManager, ShortNameCountsCharactersNotBytes) {
    std::string eighteen, nineteen, twelve;
    for (int i = 0; i < 18; ++i) eighteen += "é";
    nineteen = eighteen + "é";
    for (int i = 0; i < 12; ++i) twelve += "é";
    EXPECT_EQ(UtilityManager::ShortName(eighteen), eighteen);   // 36 bytes, 18 characters
    EXPECT_EQ(UtilityManager::ShortName(nineteen), twelve + "...");
    // A turtle takes 4 bytes in UTF-8 but counts once: 6 characters, 3 turtles, a space and "th"
    // make the 12 that are kept.
    EXPECT_EQ(UtilityManager::ShortName("Kappo 🐢🐢🐢 the Slow!"), "Kappo 🐢🐢🐢 th...");   // 19 characters
    EXPECT_EQ(UtilityManager::ShortName("🐗🐗🐗🐗🐗"), "🐗🐗🐗🐗🐗");
}

TEST(UtilityManager, ScreenTypeByRatio) {
    struct Case { float W, H; ScreenType Type; };
    // The type follows width divided by height, and the bands aren't in one order: 0.43 and 0.45
    // are FullHDPlus, 0.48 and 0.5 Wide, 0.52 and 0.525 FullHDPlus again, 0.53 HD.
    const Case cases[] = {
        {1080, 2400, ScreenType::FullHDPlus}, {1080, 1920, ScreenType::HD}, {1440, 1920, ScreenType::IPAD},
        {1080, 2160, ScreenType::Wide}, {1000, 2400, ScreenType::SuperWide}, {1000, 1000, ScreenType::Square},
        {800, 1000, ScreenType::Square}, {600, 1000, ScreenType::IPAD}, {530, 1000, ScreenType::HD},
        {525, 1000, ScreenType::FullHDPlus}, {520, 1000, ScreenType::FullHDPlus}, {480, 1000, ScreenType::Wide},
        {430, 1000, ScreenType::FullHDPlus}, {429, 1000, ScreenType::SuperWide}, {100, 0, ScreenType::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilityManager::ScreenTypeOf(c.W, c.H), c.Type) << c.W << "x" << c.H;
    engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(UtilityManager::GetScreenType(), ScreenType::HD);
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

TEST(UtilityManager, RandomNumbersOnAStep) {
    engine::Random::InitState(7);
    std::set<int> steps, plain;
    for (int i = 0; i < 200; ++i) {
        steps.insert(UtilityManager::GetRandomNumberStep(0, 10, 5));
        plain.insert(UtilityManager::GetRandomNumber(10, 20, 5));
        const float f = UtilityManager::GetRandomFloatStep(1, 3, 0.5f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 3.0f);
    }
    // The upper bound is left out: 0 to 10 by 5 gives 0 and 5, not 10.
    EXPECT_EQ(steps, (std::set<int>{0, 5}));
    EXPECT_EQ(plain, (std::set<int>{10, 15}));
    EXPECT_EQ(UtilityManager::GetRandomNumberStep(0, 10, 0), 0);
}

TEST(UtilityManager, ShuffleKeepsTheItemsAndLeavesTheInput) {
    engine::Random::InitState(3);
    const std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = UtilityManager::Shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Sorting undoes the shuffle, so the comparison finds lost or doubled items but says nothing
    // about the order drawn.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
    EXPECT_TRUE(UtilityManager::Shuffle(std::vector<int>{}).empty());
}

TEST(UtilityManager, CsvToJson) {
    // The first line names the keys and numbers stay text. A quote inside a value is an ordinary
    // character, escaped in the JSON, and the final line break adds no empty row.
    EXPECT_EQ(UtilityManager::ConvertCsvFileToJsonObject("id,name\n1,Kappo\n2,Vo\"rla\n"),
              R"([{"id":"1","name":"Kappo"},{"id":"2","name":"Vo\"rla"}])");
    EXPECT_EQ(UtilityManager::ConvertCsvFileToJsonObject("id,name"), "[]");
    EXPECT_EQ(UtilityManager::ConvertCsvFileToJsonObject("id,name\r\n1,x\r"),
              "[{\"id\":\"1\",\"name\\r\":\"x\\r\"}]");   // carriage returns are kept
    testing_support::ExpectLog log;
    // A row shorter than its header and a header that names a key twice both give no result at
    // all, rather than a partial one.
    EXPECT_FALSE(UtilityManager::ConvertCsvFileToJsonObject("id,name\n1").has_value());
    EXPECT_FALSE(UtilityManager::ConvertCsvFileToJsonObject("id,id\n1,2").has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 2);
}

TEST(UtilityManager, SetGameObjectLayerReachesInactiveChildren) {
    engine::Scene scene("LayerTest");
    engine::GameObject& root = scene.CreateGameObject("Root");
    engine::GameObject& child = scene.CreateGameObject("Child", &root.GetTransform());
    engine::GameObject& grandchild = scene.CreateGameObject("Grandchild", &child.GetTransform());
    // The grandchild sits below an inactive object, so a walk that skipped inactive branches would
    // miss it.
    child.SetActive(false);
    UtilityManager::SetGameObjectLayer("UI", root);
    EXPECT_EQ(root.GetLayer(), 5);
    EXPECT_EQ(grandchild.GetLayer(), 5);
    testing_support::ExpectLog log(engine::LogLevel::Error, "Can't find layer");
    UtilityManager::SetGameObjectLayer("NoSuchLayer", root);
    EXPECT_EQ(child.GetLayer(), 5);
}

TEST(UtilityManager, NextKeyInInsertionOrder) {
    const std::vector<std::pair<int, std::string>> map = {{1, "a"}, {4, "b"}, {9, "c"}, {7, "d"}};
    // The first key in list order that is greater than the given one wins: 5 yields 9, although 7
    // is nearer, because 9 stands earlier. With no greater key the answer is 0, so a real key of 0
    // would look like no result.
    EXPECT_EQ(UtilityManager::GetNextKey(5, map), 9);
    EXPECT_EQ(UtilityManager::GetNextKey(9, map), 0);
    EXPECT_EQ(UtilityManager::GetNextKey(0, map), 1);
    EXPECT_EQ(UtilityManager::GetNextKey(3, {}), 0);
}

}  // namespace
}  // namespace kuvo
