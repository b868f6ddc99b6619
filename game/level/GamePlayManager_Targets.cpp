// The registry of the level's creatures: what each eaten creature is worth.
#include "game/level/GamePlayManager.h"
#include "game/level/MapNavigationController.h"

#include "game/level/LevelController.h"

namespace kuvo {

uint64_t TargetSettingRegistry::KeyOf(const engine::Transform& target) {
    // Slot and generation together name one object for the whole run: a later object in the same
    // slot has another generation.
    return static_cast<uint64_t>(target.GetInstanceSlot()) << 32 | target.GetInstanceGeneration();
}

bool TargetSettingRegistry::TryAdd(engine::Transform& target, const ISetting& setting) {
    return entries.emplace(KeyOf(target), Entry{engine::Handle<engine::Transform>(&target), setting}).second;
}

std::optional<ISetting> TargetSettingRegistry::Take(const engine::Transform& target) {
    auto found = entries.find(KeyOf(target));
    if (found == entries.end()) return std::nullopt;
    ISetting setting = found->second.setting;
    entries.erase(found);
    return setting;
}

std::vector<engine::Transform*> TargetSettingRegistry::ListTargets() const {
    std::vector<engine::Transform*> live;
    for (const auto& [key, entry] : entries)
        if (engine::Transform* transform = entry.target.Resolve()) live.push_back(transform);
    return live;
}

bool TargetSettingRegistry::Contains(const engine::Transform& target) const { return entries.contains(KeyOf(target)); }

void GamePlayManager::SetEnemyTarget(const CharacterSetting& characterSetting, const ISetting& setting,
                                     engine::Transform& targetTran) {
    if (LevelController* goals = LevelController::Instance()) goals->AddTarget(characterSetting, targetTran);
    // The arrows learn of the creature together with its registration.
    LevelDictTarget.TryAdd(targetTran, setting);
    if (MapNavigationController* arrows = MapNavigationController::Instance())
        arrows->SetNavigationTarget(characterSetting, targetTran);
}

std::optional<ISetting> GamePlayManager::GetTargetSetting(const engine::Transform& targetTran) {
    return LevelDictTarget.Take(targetTran);
}

}  // namespace kuvo
