// Checks of the settings catalogues: everything the level run and the screens look up exists
// once, and its numbers make sense.
#include "game/core/settings/SettingsChecks.h"

#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/records/ItemDataSO.h"
#include "game/core/settings/GameSettings.h"

#include <cmath>
#include <fmt/format.h>
#include <set>

namespace kuvo {

namespace {

using Problems = std::vector<std::string>;

// Shared by players, enemies and bosses; what is the subject of each message, such as "enemy"
// followed by its name.
void CheckLevels(const CharacterSetting& c, std::string_view what, Problems& out) {
    if (c.Icon.empty()) out.push_back(fmt::format("{} has no icon", what));
    if (c.Prefab.empty()) out.push_back(fmt::format("{} names no template", what));
    if (c.settings.empty()) out.push_back(fmt::format("{} has no level entries", what));
    // Starts at the lowest int so that the first entry has nothing to fall behind.
    int previousLevel = std::numeric_limits<int>::min();
    for (size_t i = 0; i < c.settings.size(); ++i) {
        const ISetting* s = c.settings[i].get();
        // An empty slot leaves previousLevel alone, so the next entry is compared with the last
        // real one.
        if (s == nullptr) { out.push_back(fmt::format("{} level entry {} is empty", what, i)); continue; }
        // Written as a negated comparison so that NaN is reported too; Size <= 0 would be false
        // for it.
        if (!(s->Size > 0.0f)) out.push_back(fmt::format("{} level {} has size {}", what, s->Level, s->Size));
        if (s->Speed < 0.0f) out.push_back(fmt::format("{} level {} has a negative speed", what, s->Level));
        // Equal levels count as out of order. previousLevel moves on even after a problem, so
        // levels 1, 3, 2, 3 give one message, for entry 2, and the last 3 passes against 2.
        if (s->Level <= previousLevel) out.push_back(fmt::format("{} levels are not in rising order at entry {}", what, i));
        previousLevel = s->Level;
    }
}

// Works in both directions: every item type except None must have a setting, and then every slot
// of the list must hold a player that is listed once. The first pass alone would not notice
// repeats or stray entries.
void CheckPlayers(const GameSettings& gs, Problems& out) {
    const GameCharacterSetting& cs = gs.characterSetting;
    for (const auto& [type, name] : EnumTable<CharacterItemType>::Entries) {
        if (type == CharacterItemType::None) continue;
        const CharacterSetting* p = cs.GetPlayerSetting(type);
        if (p == nullptr) { out.push_back(fmt::format("no player setting for {}", name)); continue; }
        CheckLevels(*p, fmt::format("player {}", name), out);
        // Each growth step needs a level entry to go with it; having more entries than steps is
        // accepted.
        if (p->settings.size() < cs.levelUpSettings.size())
            out.push_back(fmt::format("player {} has {} level entries for {} growth steps", name, p->settings.size(),
                                      cs.levelUpSettings.size()));
        // Families are the four members that share a name: Vorla..Vorla4 are Vorla, and so on.
        const int family = (static_cast<int>(type) - 1) / 4 + 1;
        // Integer division groups the item values by four: 1 to 4 give family 1, and 5 gives (5 -
        // 1) / 4 + 1 = 2. This rests on values that start at 1 and run without gaps, so a member
        // inserted in the middle moves later ones into other families.
        if (static_cast<int>(p->GetGroupCharacterType()) != family)
            out.push_back(fmt::format("player {} is in family {}", name, EnumName(p->GetGroupCharacterType())));
    }
    std::set<CharacterItemType> seen;
    for (const auto& p : cs.ListPlayerSetting) {
        if (p == nullptr) { out.push_back("an empty slot in ListPlayerSetting"); continue; }
        if (p->GetCharacterType() != CharacterType::Player) out.push_back(fmt::format("{} in ListPlayerSetting is not a player", p->Name));
        // insert reports false in second when the item type is already in the set, so the first
        // listing passes and each later one is reported.
        if (!seen.insert(p->GetCharacterItemType()).second)
            out.push_back(fmt::format("player {} is listed twice", EnumName(p->GetCharacterItemType())));
    }
}

// Enemies and bosses are checked alike, by type and then by list slot, but bosses must also have
// their movement values.
void CheckCreatures(const GameSettings& gs, Problems& out) {
    const GameCharacterSetting& cs = gs.characterSetting;
    for (const auto& [type, name] : EnumTable<EnemyType>::Entries) {
        if (type == EnemyType::None) continue;
        const CharacterSetting* e = cs.GetEnemySetting(type);
        // A setting of another kind counts as missing, and its levels are not checked as an
        // enemy's.
        if (e == nullptr || e->GetCharacterType() != CharacterType::Enemy) { out.push_back(fmt::format("no enemy setting for {}", name)); continue; }
        CheckLevels(*e, fmt::format("enemy {}", name), out);
    }
    // Goes over the list itself, since the lookups by type above can't reveal empty slots or
    // entries they don't return.
    for (const auto& e : cs.ListEnemySetting)
        if (e == nullptr || e->GetCharacterType() != CharacterType::Enemy) out.push_back("ListEnemySetting holds an empty slot or a non-enemy");
    for (const auto& [type, name] : EnumTable<BossType>::Entries) {
        if (type == BossType::None) continue;
        const CharacterSetting* b = cs.GetBossSetting(type);
        // Stricter than the enemy test: the setting found must carry the very type that was asked
        // for.
        if (b == nullptr || b->GetBossType() != type) { out.push_back(fmt::format("no boss setting for {}", name)); continue; }
        CheckLevels(*b, fmt::format("boss {}", name), out);
        for (const auto& s : b->settings) {
            // CheckLevels has already reported the empty entry; here it only has to be kept from
            // being dereferenced.
            if (s == nullptr) continue;
            if (!(s->Range > 0.0f) || !(s->WanderTime > 0.0f) || !(s->IdleTime > 0.0f))
                out.push_back(fmt::format("boss {} level {} needs a positive range, wander and idle time", name, s->Level));
        }
    }
    for (const auto& b : cs.ListBossSetting)
        if (b == nullptr || b->GetCharacterType() != CharacterType::Boss) out.push_back("ListBossSetting holds an empty slot or a non-boss");
}

void CheckGrowth(const GameSettings& gs, Problems& out) {
    const auto& steps = gs.characterSetting.levelUpSettings;
    // Without steps there is nothing more to test, so this is the only message for an empty table.
    if (steps.empty()) { out.push_back("the growth table is empty"); return; }
    for (size_t i = 0; i < steps.size(); ++i) {
        const LevelUpSetting& s = steps[i];
        // Levels must follow position without gaps: the step at index 0 has Level 1, the one at
        // index 4 has Level 5.
        if (s.Level != static_cast<int>(i) + 1) out.push_back(fmt::format("growth step {} has Level {} (expected {})", i, s.Level, i + 1));
        if (s.Target <= 0) out.push_back(fmt::format("growth step {} needs a positive Target", s.Level));
        // Both ends are excluded, as a perspective view has no usable shape at 0 or 180 degrees.
        // NaN fails the comparison and is reported as well.
        if (!(s.CameraFOV > 0.0f && s.CameraFOV < 180.0f)) out.push_back(fmt::format("growth step {} has field of view {}", s.Level, s.CameraFOV));
        if (!(s.Size > 0.0f)) out.push_back(fmt::format("growth step {} has size {}", s.Level, s.Size));
    }
}

void CheckEnvironment(const GameSettings& gs, Problems& out) {
    const GameEnvSettings& env = gs.gameEnvSettings;
    if (env.levelStarSettings.empty()) out.push_back("levelStarSettings is empty");
    // Zero stars is a valid result, so the range is 0 to 3. Rate may be any finite number;
    // infinity and NaN are refused.
    for (const auto& s : env.levelStarSettings)
        if (s.Star < 0 || s.Star > 3 || !std::isfinite(s.Rate)) out.push_back(fmt::format("star threshold {} -> {} is out of range", s.Rate, s.Star));
    if (env.TutorialLevels.empty()) out.push_back("TutorialLevels is empty");
    // Slots and levels are both counted from 1 here, so a zero in either is an error.
    for (const auto& u : env.LevelSlotBoosterUnlocks)
        if (u.SlotIndex < 1 || u.SlotIndex > 3 || u.LevelID < 1) out.push_back(fmt::format("booster slot unlock {} at level {} is out of range", u.SlotIndex, u.LevelID));
}

void CheckRewards(const GameSettings& gs, Problems& out) {
    const GameRewardSetting& r = gs.gameRewardSetting;
    // The getter differs by list because a reward answers only for its own kind. One placed in the
    // wrong list logs a misuse and answers None, and so is reported here as a reward of item None.
    // The test relies on None being 0 in each enumeration.
    auto none = [&](const std::vector<std::unique_ptr<IRewardSetting>>& list, std::string_view field, auto getter) {
        for (const auto& reward : list)
            if (reward != nullptr && static_cast<int>(getter(*reward)) == 0) out.push_back(fmt::format("{} has a reward of item None", field));
            else if (reward != nullptr && reward->amount <= 0) out.push_back(fmt::format("{} has a reward of amount {}", field, reward->amount));
    };
    none(r.CurrencyRewardSettings, "CurrencyRewardSettings", [](const IRewardSetting& x) { return x.GetCurrencyType(); });
    none(r.ShardRewardSettings, "ShardRewardSettings", [](const IRewardSetting& x) { return x.GetShardItemType(); });
    none(r.ChestRewardSettings, "ChestRewardSettings", [](const IRewardSetting& x) { return x.GetChestItemType(); });
    none(r.BoosterRewardSettings, "BoosterRewardSettings", [](const IRewardSetting& x) { return x.GetBoosterType(); });
    none(r.CharacterRewardSettings, "CharacterRewardSettings", [](const IRewardSetting& x) { return x.GetCharacterItemType(); });
}

// Every reward names an item the item catalogue defines, so the screens can show its icon.
void CheckRewardItems(const GameSettings& gs, const std::filesystem::path& dir, Problems& out) {
    // Loads the catalogue from the folder being validated instead of asking DBStore, so the check
    // doesn't depend on what the game has loaded. The list pointers below point into this object,
    // which therefore has to outlive them.
    DataStoreCatalogues items;
    LoadDataStoreCatalogues(dir.string(), items);
    const InventoryDataSO& catalogue = items.inventoryDataSO;
    // Answers the first list of the kind, or null when the catalogue has none.
    auto list = [&](InventoryType kind) -> const ItemsInventoryDataSO* {
        for (const ItemsInventoryDataSO& l : catalogue.LstInventory)
            if (l.InventoryType == kind) return &l;
        return nullptr;
    };
    auto check = [&](const std::vector<std::unique_ptr<IRewardSetting>>& rewards, InventoryType kind, auto found) {
        // This items is the list of one kind and hides the whole catalogue of the same name
        // outside the lambda.
        const ItemsInventoryDataSO* items = list(kind);
        for (const auto& r : rewards) {
            if (r == nullptr) continue;
            // The null test has to come first, as found dereferences the list. When a whole list
            // is absent, each reward of that kind is reported.
            if (items == nullptr || !found(*items, *r))
                out.push_back(fmt::format("the reward \"{}\" names an item missing from the item catalogue", r->Description));
        }
    };
    const GameRewardSetting& rw = gs.gameRewardSetting;
    check(rw.CurrencyRewardSettings, InventoryType::CurrencyItem,
          [](const ItemsInventoryDataSO& l, const IRewardSetting& r) { return l.FindCurrency(r.GetCurrencyType()) != nullptr; });
    check(rw.ShardRewardSettings, InventoryType::ShardItem,
          [](const ItemsInventoryDataSO& l, const IRewardSetting& r) { return l.FindShard(r.GetShardItemType()) != nullptr; });
    check(rw.ChestRewardSettings, InventoryType::ChestItem,
          [](const ItemsInventoryDataSO& l, const IRewardSetting& r) { return l.FindChest(r.GetChestItemType()) != nullptr; });
    check(rw.BoosterRewardSettings, InventoryType::BoosterItem,
          [](const ItemsInventoryDataSO& l, const IRewardSetting& r) { return l.FindBooster(r.GetBoosterType()) != nullptr; });
    check(rw.CharacterRewardSettings, InventoryType::CharacterItem,
          [](const ItemsInventoryDataSO& l, const IRewardSetting& r) { return l.FindCharacter(r.GetCharacterItemType()) != nullptr; });
}

std::vector<std::string> CheckPools(const std::filesystem::path& dir) {
    Problems out;
    AssetReader reader{std::string(PoolCatalogue::FILE_NAME)};
    std::optional<Json> document = reader.LoadFile(dir / PoolCatalogue::FILE_NAME);
    PoolCatalogue catalogue;
    // A document that can't be used leaves the catalogue at its defaults, and the checks below
    // still run on those.
    if (document && document->is_object()) catalogue = PoolCatalogue::Read(*document, reader);
    else if (document) reader.AddProblem("is not a JSON object");
    // This assignment replaces the content of out, so it has to stay after the reading, which
    // gathers the problems, and before the first push_back.
    out = reader.GetProblems();
    // A Capacity of 0 is allowed, but maxSize must leave room for at least one.
    if (catalogue.Capacity < 0 || catalogue.maxSize < 1) out.push_back("the factory's Capacity or maxSize is out of range");
    std::set<std::string> names;
    for (const auto& s : catalogue.Settings) {
        if (s->Name.empty() || s->prefab.empty()) out.push_back("a pool setting has no Name or no prefab");
        if (!names.insert(s->Name).second) out.push_back(fmt::format("pool setting {} is listed twice", s->Name));
        // Lifetime is tested only for settings that hide by themselves. Zero passes; negative
        // values and NaN do not.
        if (s->AutoHide && !(s->Lifetime >= 0.0f)) out.push_back(fmt::format("pool setting {} has Lifetime {}", s->Name, s->Lifetime));
    }
    return out;
}

}  // namespace

// Registers two independent checks, so broken game settings don't keep the pools from being
// examined.
void AddSettingsChecks(ContentValidator& validator) {
    validator.AddCheck("settings", [](const std::filesystem::path& dir) {
        Problems out;
        // Problems found while loading go into the same list, ahead of those the checks append.
        std::optional<GameSettings> gs = GameSettings::LoadFrom(dir, &out);
        if (!gs) {
            // Makes sure that a failed load leaves at least one message, as an empty list means
            // success.
            if (out.empty()) out.push_back("the game settings can't be read");
            return out;
        }
        CheckPlayers(*gs, out);
        CheckCreatures(*gs, out);
        CheckGrowth(*gs, out);
        CheckEnvironment(*gs, out);
        CheckRewards(*gs, out);
        CheckRewardItems(*gs, dir, out);
        return out;
    });
    validator.AddCheck("pools", CheckPools);
}

}  // namespace kuvo
