/*
 * Checks how level wins move the map record forward and how the record finds the page of the
 * highest level reached. The first test goes through a started store, since a win also saves; the
 * others build bare records by hand and need no storage. MaxLevelReached is the shared state:
 * saving a win can raise it, and the page search starts from it.
 */
#include "game/core/records/MapScrollingDB.h"

#include "tests/game/core/db/DBTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using db_test::StoreFixture;
using namespace kuvo;

namespace {

class MapScrollingDBTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        catalogues = db_test::MakeCatalogues();
        store = Start(catalogues->View());
        // Drops the writes made by start-up.
        writes.clear();
    }
    std::unique_ptr<DataStoreCatalogues> catalogues;
    std::unique_ptr<DBStore> store;
};

TEST_F(MapScrollingDBTest, WinsRaiseTheFrontierAndTheBestStarsAndAlwaysSave) {
    MapScrollingDB& map = store->MAP_SCROLLING();
    struct Win {
        int level, stars;
        std::optional<int> gain;
        int maxAfter, starsAfter;
    };
    const std::vector<Win> wins = {
        {1, 2, 2, 2, 2},              // new game, first win
        {1, 3, 1, 2, 3},              // a better replay pays the difference
        {1, 1, std::nullopt, 2, 3},   // a worse one changes nothing
    };
    for (const Win& win : wins) {
        writes.clear();
        std::optional<int> gained;
        // The callback gets the stars gained over the previous best: first 2, then 3 - 2 = 1. For
        // the worse replay it is not called, so gained stays unset.
        map.SaveMapLevel(win.level, win.stars, [&](int gain) { gained = gain; });
        EXPECT_EQ(gained, win.gain);
        EXPECT_EQ(map.MaxLevelReached, win.maxAfter);
        EXPECT_EQ(map.GetLevelDBByIdLevel(win.level)->StarReceived, win.starsAfter);
        // The record is saved even when the win changes nothing.
        EXPECT_EQ(writes, std::vector<std::string>{"MAP_SCROLLING"});
    }
    EXPECT_EQ(map.GetTotalReachedStars(), 3);
    // The frontier level opens the next one even when that level is on no page.
    map.MaxLevelReached = 3;
    // Level 3 is the frontier, so winning it raises the maximum to 4, and the win at 4 raises it
    // to 5 although no page holds that level. A null callback is accepted.
    map.SaveMapLevel(3, 1, nullptr);
    map.SaveMapLevel(4, 3, [](int) { FAIL() << "level 4 is on no page"; });
    EXPECT_EQ(map.MaxLevelReached, 5);
}

TEST(MapScrollingRecord, CurrentPageHoldsTheFrontierOrIsTheLastPage) {
    MapScrollingDB map;
    for (int page = 0; page < 2; ++page) {
        MapDB db{page + 1, {}};
        for (int level = 1; level <= 20; ++level) db.LstLevelDB.push_back({page * 20 + level, 0});
        map.LstMapDB.push_back(db);
    }
    map.LstMapDB.push_back(MapDB{3, {}});   // a page without levels is passed over
    // Levels 1 to 20 are on page 1 and 21 to 40 on page 2. Level 41 is on neither, so the answer
    // falls back to page 2, the last page that has levels, not to the empty page 3.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 2}};
    for (const auto& [reached, page] : cases) {
        map.MaxLevelReached = reached;
        EXPECT_EQ(map.GetCurrentMapReached(), std::make_pair(page, reached)) << reached;
    }
}

TEST(MapScrollingRecord, EmptyRecordAnswersNoPageWithAnError) {
    std::vector<std::string> errors;
    const int sink = engine::Debug::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    MapScrollingDB map;
    map.MaxLevelReached = 1;
    // Page 0 means that no page was found; the level reached is still returned.
    EXPECT_EQ(map.GetCurrentMapReached(), std::make_pair(0, 1));
    EXPECT_EQ(map.GetMapWithMapID(2), nullptr);
    // The sink refers to the local errors list, so it must be removed before that list goes out of
    // scope.
    engine::Debug::RemoveSink(sink);
    const std::vector<std::string> expected = {"Can't find MapDB with ID - 1", "Can't find MapDB with ID - 2"};
    EXPECT_EQ(errors, expected);
}

}  // namespace
