/*
 * Turns faults in the level records into lines of text, an empty result meaning none was found.
 * ValidateLevelStructure judges the records by themselves: numbering, size, areas, targets and
 * rewards. ValidateLevelList runs it first and then adds what needs the catalogues, whether the
 * objects fit the grid and whether the rewards exist. For the fit, CheckRoom adds up the cells and
 * squares a map asks for and compares them with ComputeMapCapacity. The helpers share no state and
 * append to one list, so a record can yield several lines.
 */
#include "game/level/LevelListValidator.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

namespace kuvo {
namespace {

constexpr int BORDER = 4;              // the builder's ring parameter: a ring of 2, squares from 4
constexpr float FAR_DISTANCE = 4.0f;   // multi-cell objects stand farther than this from the start
constexpr int MIN_SIDE = 6;
constexpr int MAX_SIDE = 120;

std::string Level(const IMap& map, size_t position) {
    return fmt::format("level {} (record {})", map.Index, position);
}

// Rounds a size up to the next square the grid offers: 2.5 needs 4 cells a side. Anything above 4
// counts as 6, even a size of 9.
int SizeBucket(float size) {
    if (size <= 1.0f) return 1;
    if (size <= 2.0f) return 2;
    if (size <= 4.0f) return 4;
    return 6;
}

// A creature stands on one cell unless the rounded root of its size is above 1.
int CreatureBucket(float size) {
    if (size <= 1.0f) return 1;
    const float root = std::nearbyint(std::sqrt(size));   // halves to even under the default mode
    // Size 2 has a root of 1.41, rounds to 1 and stays on one cell. Size 6.25 gives exactly 2.5,
    // rounds to the even 2 and needs a 2-cell square; size 9 gives 3 and needs a 4-cell one.
    return root > 1.0f ? SizeBucket(root) : 1;
}

// The limits are inclusive: width 30 gives 5, 31 gives 6 and 41 gives 8. The width is the map's
// own, without the ring.
int DecorPerObstacleGroup(int width) {
    if (width <= 30) return 5;
    if (width <= 40) return 6;
    return 8;
}

void CheckTargets(const IMap& map, const std::string& where, std::vector<std::string>& out) {
    std::map<EnemyType, long long> enemies;
    std::map<BossType, long long> bosses;
    for (size_t a = 0; a < map.MapAreas.size() && a < IMap::MAX_AREAS; ++a) {
        for (const MapEnemy& e : map.MapAreas[a].Enemies) enemies[e.enemyType] += std::max(e.Amount, 0);
        // A group of no kind counts as RadishTurtle here, so it can fill a target for that boss;
        // CheckAreas still reports the group.
        for (const MapBoss& b : map.MapAreas[a].Bosses) bosses[b.bossType == BossType::None ? BossType::RadishTurtle : b.bossType] += std::max(b.Amount, 0);
    }
    std::map<EnemyType, long long> wantedEnemies;
    std::map<BossType, long long> wantedBosses;
    for (size_t t = 0; t < map.Targets.size(); ++t) {
        const ITarget& target = map.Targets[t];
        if (target.Amount <= 0) out.push_back(fmt::format("{}: target {} asks for {} creatures", where, t, target.Amount));
        if (target.targetType == TargetType::Enemy) {
            auto type = EnumParse<EnemyType>(target.Type);
            if (!type || *type == EnemyType::None) {
                out.push_back(fmt::format("{}: target {} names no enemy: \"{}\"", where, t, target.Type));
                continue;
            }
            wantedEnemies[*type] += std::max(target.Amount, 0);
        } else {
            auto type = EnumParse<BossType>(target.Type);
            if (!type || *type == BossType::None) {
                out.push_back(fmt::format("{}: target {} names no boss: \"{}\"", where, t, target.Type));
                continue;
            }
            wantedBosses[*type] += std::max(target.Amount, 0);
        }
    }
    // Targets of one kind are added up before the comparison: two asking for 5 and 3 need 8
    // placed, and 7 gives one line. Reading enemies[type] adds a 0 for a kind no area places, so
    // the map can't be const.
    for (const auto& [type, wanted] : wantedEnemies)
        if (enemies[type] < wanted)
            out.push_back(fmt::format("{}: targets ask for {} {} but its areas place {}", where, wanted, EnumName(type), enemies[type]));
    for (const auto& [type, wanted] : wantedBosses)
        if (bosses[type] < wanted)
            out.push_back(fmt::format("{}: targets ask for {} {} but its areas place {}", where, wanted, EnumName(type), bosses[type]));
}

void CheckAreas(const IMap& map, const std::string& where, std::vector<std::string>& out) {
    if (map.MapAreas.size() > IMap::MAX_AREAS)
        out.push_back(fmt::format("{}: {} areas, but a grid has only {} quarters", where, map.MapAreas.size(), IMap::MAX_AREAS));
    for (size_t a = 0; a < map.MapAreas.size(); ++a) {
        const MapArea& area = map.MapAreas[a];
        for (const ObstacleLayer& o : area.Tiles) {
            if (!EnumIsDefined(o.obstacleTile) || o.obstacleTile == ObstacleTile::None)
                out.push_back(fmt::format("{}: area {} has an obstacle group of no kind", where, a));
            // An obstacle amount of 0 is allowed, unlike one of enemies or bosses: CheckRoom still
            // counts decor for such a single-cell group.
            if (o.Amount < 0) out.push_back(fmt::format("{}: area {} has an obstacle group of amount {}", where, a, o.Amount));
        }
        for (const MapEnemy& e : area.Enemies) {
            if (!EnumIsDefined(e.enemyType) || e.enemyType == EnemyType::None)
                out.push_back(fmt::format("{}: area {} has an enemy group of no kind", where, a));
            if (e.Amount <= 0) out.push_back(fmt::format("{}: area {} has an enemy group of amount {}", where, a, e.Amount));
        }
        for (const MapBoss& b : area.Bosses) {
            if (!EnumIsDefined(b.bossType) || b.bossType == BossType::None)
                out.push_back(fmt::format("{}: area {} has a boss group of no kind", where, a));
            if (b.Amount <= 0) out.push_back(fmt::format("{}: area {} has a boss group of amount {}", where, a, b.Amount));
        }
    }
}

void CheckRewards(const IMap& map, const std::string& where, std::vector<std::string>& out) {
    for (size_t r = 0; r < map.Rewards.size(); ++r) {
        const MapReward& reward = map.Rewards[r];
        bool parses = false;
        // The enumerator numbered 0 counts as no item in each of these kinds. A reward type
        // outside the cases leaves `parses` false and is reported as well. Whether the catalogue
        // holds the item is asked later, in ValidateLevelList.
        switch (reward.rewardType) {
            case RewardType::Currency: parses = EnumIsDefined(reward.GetCurrencyType()) && reward.GetCurrencyType() != CurrencyItemType{}; break;
            case RewardType::Shard: parses = EnumIsDefined(reward.GetShardItemType()) && reward.GetShardItemType() != ShardItemType{}; break;
            case RewardType::Chest: parses = EnumIsDefined(reward.GetChestItemType()) && reward.GetChestItemType() != ChestItemType{}; break;
            case RewardType::Booster: parses = EnumIsDefined(reward.GetBoosterType()) && reward.GetBoosterType() != BoosterItemType{}; break;
            case RewardType::Character: parses = EnumIsDefined(reward.GetCharacterItemType()) && reward.GetCharacterItemType() != CharacterItemType{}; break;
            default: break;
        }
        if (!parses)
            out.push_back(fmt::format("{}: reward {} ({} \"{}\") names no item", where, r, EnumName(reward.rewardType), reward.itemType));
        if (reward.Amount <= 0) out.push_back(fmt::format("{}: reward {} pays {}", where, r, reward.Amount));
    }
}

// What the quarters and the shared squares must hold, against what the grid offers.
void CheckRoom(const IMap& map, const std::string& where, const LevelCatalogues& c, std::vector<std::string>& out) {
    if (map.Width < MIN_SIDE || map.Height < MIN_SIDE || map.Width > MAX_SIDE || map.Height > MAX_SIDE) return;
    const MapCapacity room = ComputeMapCapacity(map.Width + BORDER, map.Height + BORDER);
    const int decor = DecorPerObstacleGroup(map.Width);
    // Indexed by square side, of which 2, 4 and 6 are used. These sums run over all the quarters,
    // while `cells` starts again for each one.
    int squares[7] = {0, 0, 0, 0, 0, 0, 0};
    for (size_t a = 0; a < map.MapAreas.size() && a < IMap::MAX_AREAS; ++a) {
        const MapArea& area = map.MapAreas[a];
        int cells = 0;
        for (const ObstacleLayer& o : area.Tiles) {
            // No lookup means size 1, so the obstacles count as single-cell. A lookup that finds
            // nothing is reported and the group is left out of the sums. Enemies and bosses follow
            // the same rule.
            const auto size = c.ObstacleSize ? c.ObstacleSize(o.obstacleTile) : std::optional<float>(1.0f);
            if (!size) { out.push_back(fmt::format("{}: obstacle {} has no setting", where, EnumName(o.obstacleTile))); continue; }
            const int bucket = SizeBucket(*size);
            // Decor comes with each group of single-cell obstacles, even one of amount 0: 12
            // obstacles on a map 30 wide take 12 + 5 = 17 cells. Larger obstacles bring none.
            if (bucket == 1) cells += std::max(o.Amount, 0) + decor;
            else squares[bucket] += std::max(o.Amount, 0);
        }
        for (const MapEnemy& e : area.Enemies) {
            const auto size = c.EnemySize ? c.EnemySize(e.enemyType, e.level) : std::optional<float>(1.0f);
            if (!size) { out.push_back(fmt::format("{}: enemy {} has no entry for level {}", where, EnumName(e.enemyType), e.level)); continue; }
            const int bucket = CreatureBucket(*size);
            if (bucket == 1) cells += std::max(e.Amount, 0);
            else squares[bucket] += std::max(e.Amount, 0);
        }
        for (const MapBoss& b : area.Bosses) {
            const auto size = c.BossSize ? c.BossSize(b.bossType, b.level) : std::optional<float>(1.0f);
            if (!size) { out.push_back(fmt::format("{}: boss {} has no entry for level {}", where, EnumName(b.bossType), b.level)); continue; }
            const int bucket = CreatureBucket(*size);
            if (bucket == 1) cells += std::max(b.Amount, 0);
            else squares[bucket] += std::max(b.Amount, 0);
        }
        if (cells > room.FreeCells[a])
            out.push_back(fmt::format("{}: area {} places {} single-cell objects (decor included) on {} free cells", where, a, cells, room.FreeCells[a]));
    }
    // Each size is compared by itself with the squares of an empty grid, so room taken by the
    // other sizes isn't subtracted.
    const int offered[7] = {0, 0, room.FarSquares2, 0, room.FarSquares4, 0, room.FarSquares6};
    for (int bucket : {2, 4, 6})
        if (squares[bucket] > offered[bucket])
            out.push_back(fmt::format("{}: {} objects need {}-cell squares but the grid has {}", where, squares[bucket], bucket, offered[bucket]));
}

}  // namespace

// Width and height include the ring, so a 6 x 6 map comes in as 10 x 10. There the cell centres
// inside the ring run from -2.5 to 2.5, the corners at -2 and 2 cut the outermost row, and of the
// remaining 16 cells the 4 around the start drop out: each quarter has 3 free cells.
MapCapacity ComputeMapCapacity(int width, int height) {
    MapCapacity room;
    const int b = BORDER / 2;
    // The integer division puts the origin on a cell corner for odd sizes too, so four cells touch
    // the start at (0, 0). An odd side has its extra cell on the positive half.
    const float ox = -static_cast<float>(width / 2), oz = -static_cast<float>(height / 2);
    // Inner corners: outer corners of cells (b + 1, b + 1) and (width - b - 1, height - b - 1).
    const float c0x = ox + b + 1, c0z = oz + b + 1;
    const float c3x = ox + width - b - 1, c3z = oz + height - b - 1;
    const int cx = width / 2, cy = height / 2;
    auto centre = [&](int x, int y) { return std::pair{ox + x + 0.5f, oz + y + 0.5f}; };
    for (int x = b; x < width - b; ++x) {
        for (int y = b; y < height - b; ++y) {
            auto [px, pz] = centre(x, y);
            if (px < c0x || px > c3x || pz < c0z || pz > c3z) continue;
            if (px >= -0.5f && px <= 0.5f && pz >= -0.5f && pz <= 0.5f) continue;
            // The quarter is 0 or 1 by x, plus 2 for the upper half of y: low x with high y is
            // quarter 2. CheckRoom matches an area to the quarter with the same index.
            room.FreeCells[(x < cx ? 0 : 1) + (y < cy ? 0 : 2)]++;
        }
    }
    auto countFar = [&](int size) {
        int count = 0;
        // Candidate squares start at 4 and stand `b` cells apart, so size 6 tries 4, 12, 20. On a
        // 24 x 24 grid 20 no longer fits, the square at (12, 12) touches the start, and the other
        // three are far enough: FarSquares6 is 3.
        for (int x = 2 * b; x + size <= width; x += size + b)
            for (int y = 2 * b; y + size <= height; y += size + b) {
                // All cells of the square must be free too: its far edge must stay inside the corners.
                auto [lx, lz] = centre(x, y);
                auto [hx, hz] = centre(x + size - 1, y + size - 1);
                if (lx < c0x || hx > c3x || lz < c0z || hz > c3z) continue;
                if (lx <= 0.5f && hx >= -0.5f && lz <= 0.5f && hz >= -0.5f) continue;   // covers the start
                const float mx = (lx + hx) / 2, mz = (lz + hz) / 2;
                if (std::sqrt(mx * mx + mz * mz) > FAR_DISTANCE) ++count;
            }
        return count;
    };
    room.FarSquares2 = countFar(2);
    room.FarSquares4 = countFar(4);
    room.FarSquares6 = countFar(6);
    return room;
}

std::vector<std::string> ValidateLevelStructure(const std::vector<IMap>& maps) {
    std::vector<std::string> out;
    std::set<int> seen;
    for (size_t i = 0; i < maps.size(); ++i) {
        const IMap& map = maps[i];
        const std::string where = Level(map, i);
        if (map.Index <= 0) out.push_back(fmt::format("{}: Index must be 1 or more", where));
        else if (!seen.insert(map.Index).second) out.push_back(fmt::format("{}: Index repeats an earlier record and is never reached", where));
        if (map.Width < MIN_SIDE || map.Height < MIN_SIDE || map.Width > MAX_SIDE || map.Height > MAX_SIDE)
            out.push_back(fmt::format("{}: size {} x {} is outside {}..{}", where, map.Width, map.Height, MIN_SIDE, MAX_SIDE));
        if (map.Time <= 0) out.push_back(fmt::format("{}: countdown of {} s", where, map.Time));
        if (!EnumIsDefined(map.Tile)) out.push_back(fmt::format("{}: ground set {} is unknown", where, static_cast<int>(map.Tile)));
        if (!EnumIsDefined(map.BorderTile)) out.push_back(fmt::format("{}: border set {} is unknown", where, static_cast<int>(map.BorderTile)));
        if (map.Targets.empty()) out.push_back(fmt::format("{}: no target, so the level is won at once", where));
        CheckAreas(map, where, out);
        CheckTargets(map, where, out);
        CheckRewards(map, where, out);
    }
    // The numbers have to run from 1 to the list's length without a gap. With 1, 2, 2 the third
    // record is a repeat and level 3 is missing; a number past the length shows through the gap it
    // leaves.
    for (int level = 1; level <= static_cast<int>(maps.size()); ++level)
        if (!seen.count(level)) out.push_back(fmt::format("level {} is missing from the list", level));
    return out;
}

std::vector<std::string> ValidateLevelList(const std::vector<IMap>& maps, const LevelCatalogues& catalogues) {
    std::vector<std::string> out = ValidateLevelStructure(maps);
    for (size_t i = 0; i < maps.size(); ++i) {
        const IMap& map = maps[i];
        const std::string where = Level(map, i);
        CheckRoom(map, where, catalogues, out);
        // An empty std::function would throw when called, so the check is skipped without a
        // lookup. A reward that names no item can get a second line here, after the one from
        // CheckRewards.
        if (catalogues.RewardExists)
            for (size_t r = 0; r < map.Rewards.size(); ++r)
                if (!catalogues.RewardExists(map.Rewards[r]))
                    out.push_back(fmt::format("{}: reward {} ({} \"{}\") is not in the item catalogue", where, r,
                                              EnumName(map.Rewards[r].rewardType), map.Rewards[r].itemType));
    }
    return out;
}

}  // namespace kuvo
