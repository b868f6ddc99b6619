#include "game/core/settings/RewardSetting.h"

#include "engine/core/Debug.h"

namespace kuvo {

void IRewardSetting::LogMisuse(std::string_view what) {
    engine::Debug::LogErrorFormat("Can't call {} here!", what);
}

namespace {

void ReadCommon(IRewardSetting& reward, const Json& e, AssetReader& rd) {
    reward.Description = rd.ReadString(e, "Description");
    reward.amount = rd.ReadInt(e, "amount", 0);
    reward.sprite = rd.ReadString(e, "sprite");
    reward.icon = rd.ReadString(e, "icon");
}

template <typename Kind, typename E>
std::unique_ptr<IRewardSetting> MakeKind(const Json& e, AssetReader& rd, std::string_view field, E Kind::*item) {
    auto reward = std::make_unique<Kind>();
    ReadCommon(*reward, e, rd);
    reward->rewardType = rd.ReadEnum(e, "rewardType", reward->rewardType);
    (*reward).*item = rd.ReadEnum(e, field, (*reward).*item);
    return reward;
}

}  // namespace

std::unique_ptr<IRewardSetting> IRewardSetting::Read(const Json& entry, AssetReader& reader) {
    static const KindRegistry<IRewardSetting> kinds = [] {
        KindRegistry<IRewardSetting> r;
        r.Register("CurrencyRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "currencyType", &CurrencyRewardSetting::currencyType);
        });
        r.Register("ShardRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "shardItemType", &ShardRewardSetting::shardItemType);
        });
        r.Register("ChestRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "chestItemType", &ChestRewardSetting::chestItemType);
        });
        r.Register("BoosterRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "boosterType", &BoosterRewardSetting::boosterType);
        });
        r.Register("CharacterRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "characterItemType", &CharacterRewardSetting::characterItemType);
        });
        return r;
    }();
    return kinds.Create(entry, reader);
}

}  // namespace kuvo
