/*
 * Changes the settings in memory and writes the whole record after each accepted change.
 */
#include "game/core/save/SettingDB.h"

#include "engine/core/Debug.h"
#include "game/core/save/DataName.h"
#include "game/core/save/SaveLoadManager.h"

#include <algorithm>
#include <cmath>

namespace kuvo::SaveLoadSystem {

namespace {
bool TryVolume(float volume, float& field) {
    // Tested before the clamp, because NaN compares false with both bounds and would pass through
    // unchanged. Infinity is accepted and becomes 1, as 1.5 does; -0.2 becomes 0.
    if (std::isnan(volume)) {
        engine::Debug::LogError("Error: a volume that is not a number is refused");
        return false;
    }
    field = std::clamp(volume, 0.0f, 1.0f);
    return true;
}
}  // namespace

void SettingDB::SetSFX(float volume) {
    if (TryVolume(volume, SFXVolume)) Save();
}

void SettingDB::SetMusic(float volume) {
    if (TryVolume(volume, MusicVolume)) Save();
}

void SettingDB::SwitchVibration() {
    IsVibration = !IsVibration;
    Save();
}

bool SettingDB::Save() const { return SaveLoadManager::SaveData(DataName::SETTING_DB, *this); }

}  // namespace kuvo::SaveLoadSystem
