#pragma once
// The authored settings of one booster kind (content/boosters.json holds one asset per kind):
// its strength, duration, reach, sound and the pooled templates of its use effect and of its
// projectile. The catalogue of all of them, in the order the pre-level option list shows them,
// is BoosterManager::ListBoosterSettings.
#include "game/core/SerializableGuid.h"
#include "game/core/content/AssetReader.h"
#include "game/core/types/BoosterItemType.h"
#include "game/ui/audio/SFXEffectType.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

class ItemDataSO;
class PoolSetting;

enum class BoosterTriggerType : int { OneTimes = 0, MultipleTimes = 1, Time = 2, Persistent = 3 };
enum class BoosterState : int { Active = 0, Locked = 1, ComingSoon = 2 };

template <> struct EnumTable<BoosterTriggerType> {
    static constexpr std::array Entries{
        std::pair{BoosterTriggerType::OneTimes, std::string_view("OneTimes")},
        std::pair{BoosterTriggerType::MultipleTimes, std::string_view("MultipleTimes")},
        std::pair{BoosterTriggerType::Time, std::string_view("Time")},
        std::pair{BoosterTriggerType::Persistent, std::string_view("Persistent")}};
};
template <> struct EnumTable<BoosterState> {
    static constexpr std::array Entries{std::pair{BoosterState::Active, std::string_view("Active")},
                                        std::pair{BoosterState::Locked, std::string_view("Locked")},
                                        std::pair{BoosterState::ComingSoon, std::string_view("ComingSoon")}};
};

namespace BoosterSystem {

class BoosterSetting {
public:
    virtual ~BoosterSetting() = default;

    SerializableGuid Id;
    BoosterItemType boosterType = BoosterItemType::None;
    BoosterTriggerType boosterTriggerType = BoosterTriggerType::Time;
    kuvo::BoosterState boosterState = kuvo::BoosterState::Active;
    bool IsCameraShake = false;  // the breaking booster shakes the camera when it starts
    float Amount = 0.0f;
    float Rate = 0.0f;   // strength; its meaning depends on the kind
    float Time = 0.0f;   // seconds, >= 0: the countdown and the panel's fill
    float Range = 0.0f;  // reach at the character's size 1, >= 0
    int Price = 0;
    std::string sprite;  // emoji
    std::string icon;    // emoji
    std::shared_ptr<PoolSetting> Prefab;  // the projectile's pooled template (Banamerang)
    std::shared_ptr<PoolSetting> Effect;  // the use effect shown on the character
    SFXEffectType audioClip = SFXEffectType::SpeedEffect;

    // The booster's item definition; none in the base.
    virtual const ItemDataSO* GetItemDataSO() const { return nullptr; }
};

// A booster whose item definition is the inventory catalogue's booster item of its kind.
class GeneralBoosterSetting final : public BoosterSetting {
public:
    const ItemDataSO* GetItemDataSO() const override;
};

// content/boosters.json: one asset per kind in display order.
struct BoosterSettingsCatalogue {
    static constexpr std::string_view FILE_NAME = "boosters.json";

    std::vector<std::shared_ptr<BoosterSetting>> ListBoosterSettings;

    static BoosterSettingsCatalogue Read(const Json& document, AssetReader& reader);
    // The assets of `read` fit to offer, in order; the problems as sentences (see LoadFrom).
    static BoosterSettingsCatalogue Sift(BoosterSettingsCatalogue read, std::vector<std::string>& problems);
    // The assets fit to offer. Every problem is a sentence in `problems` (when given) and an
    // error in the log: a kind without an asset, a kind twice, a negative time, rate or range,
    // a missing effect template. An asset with a problem of its own is left out, so that booster
    // is not offered; the others are kept.
    static BoosterSettingsCatalogue LoadFrom(const std::filesystem::path& contentDir,
                                             std::vector<std::string>* problems = nullptr);
    // The content validator's check.
    static std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);
};

}  // namespace BoosterSystem
}  // namespace kuvo
