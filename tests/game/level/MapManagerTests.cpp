/*
 * Checks how level lists are read, looked up and validated. JSON text goes through MapFactory into
 * the list MapManager keeps in static state, and the tests then read that list by position or by
 * Index. MapManagerTest resets the state before and after each test, so a list can't leak from one
 * to the next. ErrorLog listens to the engine's log to show which problems were reported. The
 * validator tests work on IMap values built in code and match the texts of the problems returned.
 */
#include "SourcePaths.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/level/LevelListValidator.h"
#include "game/level/MapFactory.h"
#include "game/level/MapManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace kuvo {
namespace {

// Collects the error lines logged while it lives.
struct ErrorLog {
    // Declared before id because members are initialised in order: the sink registered below
    // writes into this vector, so it must already exist.
    std::vector<std::string> lines;
    // The sink captures this object's address, so an ErrorLog must stay where it was made and not
    // be copied. The text arrives as a view and is stored as a string of its own, which stays
    // valid after the call.
    int id = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) lines.emplace_back(text);
    });
    // Runs before the members are destroyed, so the sink is gone before the vector it writes to.
    ~ErrorLog() { engine::Debug::RemoveSink(id); }
    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

struct MapManagerTest : testing::Test {
    void SetUp() override { MapManager::Reset(); }
    void TearDown() override { MapManager::Reset(); }
};

// If the file can't be opened nothing is copied and the result is empty. That is one of the
// documents LoadFromText refuses, so a missing file fails the caller's load check.
std::string ReadShippedList() {
    std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(MapManagerTest, DocumentsThatGiveNoList) {
    // Besides text that doesn't parse, this covers an empty array, an object in place of the
    // array, and arrays with elements that aren't objects. One null beside a good record is enough
    // to refuse the whole document.
    for (const char* text : {"[]", "not json", "{\"Index\": 1}", "[1, 2]", "[{\"Index\": 1}, null]", ""}) {
        SCOPED_TRACE(text);
        ErrorLog log;
        EXPECT_FALSE(MapFactory::GetListMap(text).has_value());
        EXPECT_FALSE(MapManager::LoadFromText(text, "fixture"));
        // The second argument of LoadFromText only names the source, and it appears in the logged
        // message.
        EXPECT_TRUE(log.Contains("Error: level list fixture: "));
        EXPECT_FALSE(MapManager::IsInitialized());
        EXPECT_TRUE(MapManager::ListMaps().empty());
    }
}

// Every optional member absent, null, a number where a name belongs and names that don't parse.
TEST_F(MapManagerTest, FixtureWithAbsentNullNumberAndBadNames) {
    // The third record mixes the accepted spellings: member names in any letter case, and enum
    // values given either as names or as numbers. The fourth gives its fields values of the wrong
    // kind.
    const char* text = R"([
      {"Index": 1},
      {"Index": null, "Width": null, "Tile": null, "MapAreas": null, "Targets": null, "Rewards": null},
      {"index": 3, "WIDTH": 20, "height": 16, "Foo": 7, "Tile": "Forest", "BorderTile": 2, "bgmType": "Boss",
       "Time": 90,
       "MapAreas": [
         {"Tiles": [{"obstacleTile": 3, "Amount": 2}, {"obstacleTile": "RockV1", "Amount": 1, "Size": 2.5,
                     "layerType": "Persistent"}],
          "Enemies": [{"enemyType": "Tomato", "Amount": 4, "level": 2}, {"enemyType": "Durian", "Amount": 1}],
          "Bosses": null},
         {"Bosses": [{"bossType": 2, "Amount": 1, "level": 1}]}
       ],
       "Targets": [{"targetType": 0, "Type": "Tomato", "Amount": 4}, {"targetType": 1, "Type": "Boar"},
                   {"targetType": 0, "Type": 2}, {"targetType": 0, "Type": "carrot"}, {"targetType": "Boss", "Type": "Dragon"}],
       "Rewards": [{"rewardType": 1, "itemType": "Gem", "Amount": 50}, {"rewardType": "Chest", "itemType": 3}]},
      {"Index": 4, "Width": "wide", "Tile": "Desert", "Time": 12.5, "MapAreas": {"Tiles": []}}
    ])";
    // Created before the load so that it catches what the load logs.
    ErrorLog log;
    ASSERT_TRUE(MapManager::LoadFromText(text, "fixture"));
    const auto& maps = MapManager::ListMaps();
    ASSERT_EQ(maps.size(), 4u);

    // An absent member and a null one must give the same defaults. Only Index differs between
    // these two records, as the first one does set it.
    for (const IMap* m : {&maps[0], &maps[1]}) {
        EXPECT_EQ(m->Width, 0);
        EXPECT_EQ(m->Tile, TileType::Land);
        EXPECT_EQ(m->BorderTile, BorderTile::Land);
        EXPECT_EQ(m->Time, 0);
        EXPECT_TRUE(m->MapAreas.empty());
        EXPECT_TRUE(m->Targets.empty());
        EXPECT_TRUE(m->Rewards.empty());
    }
    EXPECT_EQ(maps[0].Index, 1);
    EXPECT_EQ(maps[1].Index, 0);

    const IMap& m = maps[2];
    EXPECT_EQ(m.Index, 3);
    EXPECT_EQ(m.Width, 20);
    EXPECT_EQ(m.Height, 16);
    EXPECT_EQ(m.Tile, TileType::Forest);
    // Given as the number 2, where Tile above was given by name.
    EXPECT_EQ(m.BorderTile, BorderTile::Volcano);
    EXPECT_EQ(m.bgmType, BGMType::Boss);
    ASSERT_EQ(m.MapAreas.size(), 2u);
    const auto& tiles = m.MapAreas[0].Tiles;
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].obstacleTile, ObstacleTile::TreeV3);
    // This entry has neither a layer type nor a size, so it shows their defaults, Breakable and 1.
    // The next entry sets both.
    EXPECT_EQ(tiles[0].layerType, LayerType::Breakable);
    EXPECT_FLOAT_EQ(tiles[0].Size, 1.0f);
    EXPECT_EQ(tiles[1].layerType, LayerType::Persistent);
    EXPECT_FLOAT_EQ(tiles[1].Size, 2.5f);
    // The entry with the unknown name is kept in the list and not dropped, so the positions of the
    // others don't shift.
    ASSERT_EQ(m.MapAreas[0].Enemies.size(), 2u);
    EXPECT_EQ(m.MapAreas[0].Enemies[0].level, 2);
    EXPECT_EQ(m.MapAreas[0].Enemies[1].enemyType, EnemyType::None);  // "Durian" is no member
    EXPECT_TRUE(m.MapAreas[0].Bosses.empty());
    EXPECT_EQ(m.MapAreas[1].Bosses[0].bossType, BossType::Boar);

    ASSERT_EQ(m.Targets.size(), 5u);
    EXPECT_EQ(m.Targets[0].GetEnemyType(), EnemyType::Tomato);
    EXPECT_EQ(m.Targets[1].GetBossType(), BossType::Boar);
    // The fallbacks differ: a name that is no enemy gives Carrot, while a name that is no boss
    // gives None. A result of Carrot therefore doesn't prove that the name matched.
    EXPECT_EQ(m.Targets[1].GetEnemyType(), EnemyType::Carrot);
    EXPECT_EQ(m.Targets[1].Amount, 0);
    // A number in a text field is kept as its digits. The enemy lookup then reads "2" as the enum
    // value, which is Tomato.
    EXPECT_EQ(m.Targets[2].Type, "2");
    EXPECT_EQ(m.Targets[2].GetEnemyType(), EnemyType::Tomato);
    EXPECT_EQ(m.Targets[3].GetEnemyType(), EnemyType::Carrot);  // names are case-sensitive
    EXPECT_EQ(m.Targets[3].GetBossType(), BossType::None);
    EXPECT_EQ(m.Targets[4].GetBossType(), BossType::None);
    EXPECT_EQ(m.Rewards[0].GetCurrencyType(), CurrencyItemType::Gem);
    EXPECT_EQ(m.Rewards[1].itemType, "3");
    EXPECT_EQ(m.Rewards[1].Amount, 0);

    // Fields of the wrong kind keep their defaults and are reported.
    EXPECT_EQ(maps[3].Width, 0);
    EXPECT_EQ(maps[3].Tile, TileType::Land);
    EXPECT_EQ(maps[3].Time, 0);
    EXPECT_TRUE(maps[3].MapAreas.empty());
    // The reported path counts from 0 by position in the list, so map[2] is the record whose Index
    // is 3.
    EXPECT_TRUE(log.Contains("map[2].MapAreas[0].Enemies[1].enemyType"));
    EXPECT_TRUE(log.Contains("map[3].Width"));
    EXPECT_TRUE(log.Contains("map[3].Tile"));
    EXPECT_TRUE(log.Contains("map[3].Time"));
    EXPECT_TRUE(log.Contains("map[3].MapAreas"));
    // A member the reader doesn't know is skipped without an error.
    EXPECT_FALSE(log.Contains("map[2].Foo"));
}

TEST_F(MapManagerTest, LookupsAndBossMaps) {
    const char* text = R"([
      {"Index": 5, "Width": 10, "MapAreas": [{"Bosses": []}, {}]},
      {"Index": 5, "Width": 99},
      {"Index": 6, "MapAreas": [{}, {"Bosses": [{"bossType": "RadishTurtle", "Amount": 1}]}]},
      {"Index": 7}
    ])";
    ASSERT_TRUE(MapManager::LoadFromText(text, "fixture"));
    ASSERT_NE(MapManager::GetMap(5), nullptr);
    EXPECT_EQ(MapManager::GetMap(5)->Width, 10);  // the earlier record wins
    EXPECT_EQ(MapManager::GetMap(8), nullptr);
    // Map 5 has an area with an empty boss list and one with no list, and neither makes it a boss
    // map. Map 6 has its boss in the second area only, so looking at the first wouldn't be enough.
    // An unknown number answers false.
    EXPECT_FALSE(MapManager::IsMapBoss(5));
    EXPECT_TRUE(MapManager::IsMapBoss(6));
    EXPECT_FALSE(MapManager::IsMapBoss(7));
    EXPECT_FALSE(MapManager::IsMapBoss(8));
    EXPECT_EQ(MapManager::GetLastError(), "");
}

TEST_F(MapManagerTest, RewardItemParsing) {
    // Spaces around the name are ignored but letter case isn't, so " Gem " gives 3 and "gem" gives
    // 0. The digits "3" give the same value as the name. The kind matters too: "Gem" in a Booster
    // reward is neither a currency nor a booster.
    struct Case {
        RewardType kind;
        const char* text;
        int currency, booster;
    } cases[] = {
        {RewardType::Currency, "Gem", 3, 0}, {RewardType::Currency, " Gem ", 3, 0}, {RewardType::Currency, "gem", 0, 0},
        {RewardType::Currency, "3", 3, 0},   {RewardType::Currency, "", 0, 0},      {RewardType::Booster, "Gem", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MapReward reward{c.kind, c.text, 1};
        EXPECT_EQ(static_cast<int>(reward.GetCurrencyType()), c.currency);
        EXPECT_EQ(static_cast<int>(reward.GetBoosterType()), c.booster);
        EXPECT_EQ(reward.GetShardItemType(), ShardItemType::None);
    }
}

TEST_F(MapManagerTest, ShippedListHasFortyValidLevels) {
    ErrorLog log;
    ASSERT_TRUE(MapManager::LoadFromText(ReadShippedList(), "levels.json"));
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // line, so front() has something to return.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    const auto& maps = MapManager::ListMaps();
    // Stops the test if the size is wrong, because the loop below indexes the list up to position
    // 39.
    ASSERT_EQ(maps.size(), 40u);
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE(level);
        const IMap* map = MapManager::GetMap(level);
        ASSERT_NE(map, nullptr);
        // Comparing addresses shows two things: the lookup returns the stored record itself, and
        // level n sits at position n - 1.
        EXPECT_EQ(map, &maps[level - 1]);
    }
    const auto problems = ValidateLevelStructure(maps);
    // Each problem becomes its own failure, so one run lists them all.
    for (const auto& p : problems) ADD_FAILURE() << p;

    // Later levels are no smaller and no easier to fill than the first ones.
    EXPECT_LT(maps.front().Width * maps.front().Height, maps.back().Width * maps.back().Height);
    int bossMaps = 0;
    for (const IMap& map : maps) bossMaps += MapManager::IsMapBoss(map) ? 1 : 0;
    EXPECT_GE(bossMaps, 4);
    EXPECT_FALSE(MapManager::IsMapBoss(1));
}

TEST(LevelListValidator, FindsUnwinnableAndBrokenLevels) {
    IMap good;
    good.Index = 1;
    good.Width = 20;
    good.Height = 20;
    good.Time = 60;
    good.MapAreas = {MapArea{{}, {MapEnemy{EnemyType::Carrot, 3, 1}}, {}}};
    good.Targets = {ITarget{TargetType::Enemy, "Carrot", 3}};
    good.Rewards = {MapReward{RewardType::Currency, "Gem", 10}};
    // The base level has to pass on its own. Otherwise a problem found below might not come from
    // the one change that the case makes.
    EXPECT_TRUE(ValidateLevelStructure({good}).empty());

    // Each case pairs one change with part of the message it must cause. Cutting the carrots to 2
    // leaves the target of 3 out of reach, and a fifth area is one more than the four quarters can
    // take.
    struct Case {
        const char* expect;
        std::function<void(IMap&)> breakIt;
    } cases[] = {
        {"areas place 2", [](IMap& m) { m.MapAreas[0].Enemies[0].Amount = 2; }},
        {"names no boss",
         [](IMap& m) {
             // Dragon is no boss name at all, whereas RadishTurtle in the next case is a real boss
             // that no area places. The two mistakes have different messages.
             m.Targets.push_back({TargetType::Boss, "Dragon", 1});
         }},
        {"targets ask for 1 RadishTurtle",
         [](IMap& m) {
             m.Targets.push_back({TargetType::Boss, "RadishTurtle", 1});
         }},
        {"names no item", [](IMap& m) { m.Rewards[0].itemType = "Gold"; }},
        {"countdown", [](IMap& m) { m.Time = 0; }},
        {"size", [](IMap& m) { m.Width = 3; }},
        {"quarters", [](IMap& m) { m.MapAreas.resize(5); }},
        {"no target", [](IMap& m) { m.Targets.clear(); }},
        {"level 1 is missing", [](IMap& m) { m.Index = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // Every case changes a fresh copy, so the changes don't add up.
        IMap broken = good;
        c.breakIt(broken);
        const auto problems = ValidateLevelStructure({broken});
        // One change may cause several problems, so it is enough that one of them contains the
        // expected text.
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << (problems.empty() ? "no problem reported" : problems.front());
    }
    EXPECT_FALSE(ValidateLevelStructure({good, good}).empty());  // repeated Index
}

TEST(LevelListValidator, RoomOnTheGrid) {
    // A 20 x 16 level: free cells are columns 3..20 and rows 3..16 of the 24 x 20 grid, minus the start.
    const MapCapacity room = ComputeMapCapacity(24, 20);
    // The 18 * 14 = 252 cells lose 4 for the start, one in each quarter. That leaves 248 in all
    // and 9 * 7 - 1 = 62 in a quarter.
    EXPECT_EQ(room.FreeCells[0] + room.FreeCells[1] + room.FreeCells[2] + room.FreeCells[3], 18 * 14 - 4);
    EXPECT_EQ(room.FreeCells[0], 9 * 7 - 1);

    IMap map;
    map.Index = 1;
    map.Width = 20;
    map.Height = 16;
    map.Time = 60;
    // 60 trees would fit into the 62 cells of a quarter, but the group also brings 5 decor objects
    // at this width. The 65 together don't fit.
    map.MapAreas = {MapArea{{ObstacleLayer{LayerType::Breakable, ObstacleTile::TreeV1, 60, 1}}, {}, {}}};
    map.Targets = {};
    // The lookups are plain functions, so the test can decide what exists without any asset files.
    // An empty result means that the obstacle has no setting.
    LevelCatalogues catalogues;
    catalogues.ObstacleSize = [](ObstacleTile t) -> std::optional<float> {
        if (t == ObstacleTile::RockV3) return std::nullopt;
        return t == ObstacleTile::LogV1 ? 3.0f : 1.0f;
    };
    catalogues.RewardExists = [](const MapReward& r) { return r.itemType != "Token"; };
    map.Rewards = {MapReward{RewardType::Currency, "Token", 1}};
    auto problems = ValidateLevelList({map}, catalogues);
    // Captures the list by reference, so after the second validation it searches the new problems
    // and not the old ones.
    auto has = [&](std::string_view part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("65 single-cell objects"));
    EXPECT_TRUE(has("not in the item catalogue"));
    // A log of size 3 takes a square of 4 x 4 cells, so 40 of them need 640 cells where the whole
    // grid has 248 free.
    map.MapAreas[0].Tiles = {ObstacleLayer{LayerType::Breakable, ObstacleTile::LogV1, 40, 1},
                             ObstacleLayer{LayerType::Breakable, ObstacleTile::RockV3, 1, 1}};
    problems = ValidateLevelList({map}, catalogues);
    EXPECT_TRUE(has("need 4-cell squares"));
    EXPECT_TRUE(has("RockV3 has no setting"));
}

}  // namespace
}  // namespace kuvo

namespace kuvo {
namespace {

TEST_F(MapManagerTest, InitializeReadsTheContentFolderOrTheAuthoredList) {
    // The content path is global, so it is saved here and put back on the last line. The checks in
    // between are EXPECTs, which carry on after a failure and still reach that line.
    const std::string saved = engine::Application::ContentPath();
    engine::Application::SetContentPath(GAME_CONTENT_DIR);
    // The same variable serves all four calls. The expected answers alternate between true and
    // false, so a callback that didn't run would leave the previous answer and fail its check.
    std::optional<bool> result;
    MapManager::Initialize([&](bool ok) { result = ok; });
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(MapManager::ListMaps().size(), 40u);

    // Drops the 40 levels loaded above, so that the failed read starts from an empty manager.
    MapManager::Reset();
    engine::Application::SetContentPath("/nonexistent-content");
    {
        ErrorLog log;
        MapManager::Initialize([&](bool ok) { result = ok; });
        EXPECT_EQ(result, std::optional<bool>(false));
        EXPECT_TRUE(log.Contains("Error: level list /nonexistent-content/levels.json can't be read"));
    }

    MapSetting authored;
    authored.ListMapSetting.resize(2);
    // Both records share Index 7 and only the second has a width, so reading back a width of 0
    // shows that the earlier one wins.
    authored.ListMapSetting[0].Index = 7;
    authored.ListMapSetting[1].Index = 7;
    authored.ListMapSetting[1].Width = 99;
    // The content path still leads nowhere, so success below proves that the levels came from this
    // setting and not from the file.
    MapManager::SetMapSetting(authored, true);
    MapManager::Initialize([&](bool ok) { result = ok; });
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(MapManager::GetMap(7)->Width, 0);
    EXPECT_EQ(authored.GetMap(7), &authored.ListMapSetting[0]);

    // An authored list without levels counts as a failure, just as an empty JSON array does.
    MapManager::SetMapSetting({}, true);
    MapManager::Initialize([&](bool ok) { result = ok; });
    EXPECT_EQ(result, std::optional<bool>(false));
    engine::Application::SetContentPath(saved);
}

}  // namespace
}  // namespace kuvo
