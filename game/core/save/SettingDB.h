#pragma once
// The settings record ("SETTING_DB"): sound volumes and the vibration switch.
#include "game/core/save/ISaveable.h"

namespace kuvo::SaveLoadSystem {

struct SettingDB : ISaveable {
    float SFXVolume = 1.0f;     // 0..1
    float MusicVolume = 1.0f;   // 0..1
    bool IsVibration = true;

    // Volumes are kept within 0..1; a value that is not a number is refused (logged).
    void SetSFX(float volume);
    void SetMusic(float volume);
    void SwitchVibration();
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("SFXVolume", self.SFXVolume);
        v("MusicVolume", self.MusicVolume);
        v("IsVibration", self.IsVibration);
    }
};

}  // namespace kuvo::SaveLoadSystem
