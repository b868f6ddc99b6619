#pragma once
// What the player did in one level: creatures and bosses eaten and boosters used, by kind. The
// win and loss screens report it into mission progress through GameManager. A new record is
// made at every level start; a replay starts from zero.
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/BossType.h"
#include "game/core/types/EnemyType.h"

#include <utility>
#include <vector>

namespace kuvo {

class CharacterSetting;

class GameplayCollectData {
public:
    // Kinds keep the order they were first counted in; every stored count is at least 1.
    template <typename T> using Counts = std::vector<std::pair<T, int>>;

    const CharacterSetting* PlayerCharacterSetting = nullptr;  // the character that played the level
    // The level played; mission progress of a win is told this number.
    int LevelID = 0;
    Counts<EnemyType> DictCollectedEnemy;
    Counts<BossType> DictCollectedBoss;
    Counts<BoosterItemType> DictUsedBooster;  // kept, never reported

    void InitializeCollectData(const CharacterSetting* setting, int levelID);
    void AddCollectedEnemy(EnemyType type) { Add(DictCollectedEnemy, type); }
    void AddCollectedEnemy(BossType type) { Add(DictCollectedBoss, type); }
    void AddUsedBooster(BoosterItemType type) { Add(DictUsedBooster, type); }

    // A won level: the level and character progress first, then the eaten counts.
    void SetCompletedData() const;
    // The eaten counts: every creature kind, then every boss kind, in counting order.
    void SetCollectedData() const;

    template <typename T> static int CountOf(const Counts<T>& counts, T type) {
        for (const auto& [kind, count] : counts)
            if (kind == type) return count;
        return 0;
    }

private:
    template <typename T> static void Add(Counts<T>& counts, T type) {
        for (auto& [kind, count] : counts)
            if (kind == type) {
                ++count;
                return;
            }
        counts.emplace_back(type, 1);
    }
};

}  // namespace kuvo
