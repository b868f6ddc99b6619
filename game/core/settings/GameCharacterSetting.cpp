#include "game/core/settings/GameCharacterSetting.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kuvo {

namespace {

template <typename Pred>
const CharacterSetting* FirstOf(const std::vector<std::unique_ptr<CharacterSetting>>& list, Pred pred) {
    for (const auto& s : list)
        if (s != nullptr && pred(*s)) return s.get();
    return nullptr;
}

void ReadList(const Json& document, std::string_view field, AssetReader& reader,
              std::vector<std::unique_ptr<CharacterSetting>>& out) {
    reader.ForEach(document, field, [&](const Json& entry) { out.push_back(CharacterSetting::Read(entry, reader)); });
}

}  // namespace

const CharacterSetting* GameCharacterSetting::GetPlayerSetting(CharacterItemType type) const {
    return FirstOf(ListPlayerSetting, [type](const CharacterSetting& s) { return s.GetCharacterItemType() == type; });
}

const CharacterSetting* GameCharacterSetting::GetEnemySetting(EnemyType type) const {
    return FirstOf(ListEnemySetting, [type](const CharacterSetting& s) { return s.GetEnemyType() == type; });
}

const ISetting* GameCharacterSetting::GetEnemySettingByLevel(EnemyType type, int level) const {
    const CharacterSetting* enemy = GetEnemySetting(type);
    return enemy != nullptr ? enemy->FindSettingByLevel(level) : nullptr;
}

const ISetting* GameCharacterSetting::GetEnemySettingBySize(EnemyType type, float size) const {
    const CharacterSetting* enemy = GetEnemySetting(type);
    return enemy != nullptr ? enemy->FindSettingBySize(size) : nullptr;
}

const CharacterSetting* GameCharacterSetting::GetBossSetting(BossType type) const {
    const BossType searched = static_cast<int>(type) <= static_cast<int>(BossType::RadishTurtle) ? BossType::RadishTurtle : type;
    return FirstOf(ListBossSetting, [searched](const CharacterSetting& s) { return s.GetBossType() == searched; });
}

const ISetting* GameCharacterSetting::GetBossSettingByLevel(BossType type, int level) const {
    const BossType searched = type == BossType::None ? BossType::RadishTurtle : type;
    const CharacterSetting* boss = FirstOf(ListBossSetting, [searched](const CharacterSetting& s) { return s.GetBossType() == searched; });
    return boss != nullptr ? boss->FindSettingByLevel(level) : nullptr;
}

const ISetting* GameCharacterSetting::GetBossSettingBySize(BossType type, float size) const {
    const BossType searched = type == BossType::None ? BossType::RadishTurtle : type;
    const CharacterSetting* boss = FirstOf(ListBossSetting, [searched](const CharacterSetting& s) { return s.GetBossType() == searched; });
    return boss != nullptr ? boss->FindSettingBySize(size) : nullptr;
}

const LevelUpSetting* GameCharacterSetting::GetLevelUpSetting(int level) const {
    if (level == std::numeric_limits<int>::max()) return nullptr;
    for (const LevelUpSetting& step : levelUpSettings)
        if (step.Level == level + 1) return &step;
    return nullptr;
}

float GameCharacterSetting::GetLevelUpCameraSetting(float charSize) const {
    if (levelUpSettings.empty()) {
        engine::Debug::LogError("Can't find a growth step: the growth table is empty");
        return 0.0f;
    }
    const float rounded = std::nearbyint(charSize);   // default rounding: halves to even
    // Largest Size first; equal sizes keep their authored order so the answer is repeatable.
    std::vector<const LevelUpSetting*> bySize;
    for (const LevelUpSetting& step : levelUpSettings) bySize.push_back(&step);
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const LevelUpSetting* a, const LevelUpSetting* b) { return a->Size > b->Size; });
    for (const LevelUpSetting* step : bySize)
        if (step->Size <= rounded) return step->CameraFOV;
    return levelUpSettings.front().CameraFOV;
}

float GameCharacterSetting::GetLevelSize(EnemyType type, int level) const {
    const CharacterSetting* enemy = GetEnemySetting(type);
    if (enemy == nullptr) {
        engine::Debug::LogErrorFormat("Can't find EnemySetting with id: {}", EnumName(type));
        return 1.0f;
    }
    if (level < 1 || static_cast<size_t>(level) > enemy->settings.size()) {
        engine::Debug::LogErrorFormat("Can't find level {} of EnemySetting {}", level, EnumName(type));
        return 1.0f;
    }
    const auto& slot = enemy->settings[static_cast<size_t>(level - 1)];
    return slot != nullptr ? slot->Size : 1.0f;
}

GameCharacterSetting GameCharacterSetting::Read(const Json& document, AssetReader& reader) {
    GameCharacterSetting catalogue;
    ReadList(document, "ListPlayerSetting", reader, catalogue.ListPlayerSetting);
    ReadList(document, "ListEnemySetting", reader, catalogue.ListEnemySetting);
    ReadList(document, "ListBossSetting", reader, catalogue.ListBossSetting);
    reader.ForEach(document, "levelUpSettings", [&](const Json& e) {
        LevelUpSetting step;
        step.Level = reader.ReadInt(e, "Level", step.Level);
        step.Size = reader.ReadFloat(e, "Size", step.Size);
        step.Point = reader.ReadInt(e, "Point", step.Point);
        step.Target = reader.ReadInt(e, "Target", step.Target);
        step.CameraFOV = reader.ReadFloat(e, "CameraFOV", step.CameraFOV);
        catalogue.levelUpSettings.push_back(step);
    });
    return catalogue;
}

}  // namespace kuvo
