/*
 * Numbers the level's effect sounds from 0 to 9 and pairs each with its name as text in a
 * compile-time table. The numbers overlap those of SFXAudioType, so a bare integer doesn't tell
 * which enum it belongs to.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// The effect sounds of the level: eating, growing, the boosters' effects and the death impact.
enum class SFXEffectType : int {
    // Zero is a real sound, not an empty value: a value-initialized variable means EatEffect.
    EatEffect = 0,
    ScaleEffect = 1,
    SpeedEffect = 2,
    ShootEffect = 3,
    BananaExpEffect = 4,
    ExplosionEffect = 5,
    MangoEffect = 6,
    ShieldEffect = 7,
    DestroyEffect = 8,
    ImpactEffect = 9
};

template <> struct EnumTable<SFXEffectType> {
    // Ten pairs for ten enumerators; the length comes from the list, so a forgotten pair gives no
    // error.
    static constexpr std::array Entries{
        std::pair{SFXEffectType::EatEffect, std::string_view("EatEffect")},
        std::pair{SFXEffectType::ScaleEffect, std::string_view("ScaleEffect")},
        std::pair{SFXEffectType::SpeedEffect, std::string_view("SpeedEffect")},
        std::pair{SFXEffectType::ShootEffect, std::string_view("ShootEffect")},
        std::pair{SFXEffectType::BananaExpEffect, std::string_view("BananaExpEffect")},
        std::pair{SFXEffectType::ExplosionEffect, std::string_view("ExplosionEffect")},
        std::pair{SFXEffectType::MangoEffect, std::string_view("MangoEffect")},
        std::pair{SFXEffectType::ShieldEffect, std::string_view("ShieldEffect")},
        std::pair{SFXEffectType::DestroyEffect, std::string_view("DestroyEffect")},
        std::pair{SFXEffectType::ImpactEffect, std::string_view("ImpactEffect")}
    };
};

}  // namespace kuvo
