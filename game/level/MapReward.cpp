/*
 * Reads a reward's item text as a typed enumeration value: each getter first compares the reward's
 * kind with its own, then parses the text against that enumeration's name table.
 */
#include "game/level/MapReward.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace kuvo {
namespace {

template <typename E>
E ParseItem(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Names are tried before numbers and must match exactly, case included; just the spaces around
    // the text have been trimmed.
    for (const auto& [value, name] : EnumTable<E>::Entries)
        if (name == text) return value;
    int raw = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, raw);
    // The number must fill the whole text: "12" gives 12, while "12x" or a value too big for int
    // falls through to 0. It isn't checked against the table.
    if (!text.empty() && ec == std::errc() && ptr == end) return static_cast<E>(raw);
    return static_cast<E>(0);
}

template <typename E>
E ParseIfKind(const MapReward& reward, RewardType kind) {
    return reward.rewardType == kind ? ParseItem<E>(reward.itemType) : static_cast<E>(0);
}

}  // namespace

CurrencyItemType MapReward::GetCurrencyType() const { return ParseIfKind<CurrencyItemType>(*this, RewardType::Currency); }
ShardItemType MapReward::GetShardItemType() const { return ParseIfKind<ShardItemType>(*this, RewardType::Shard); }
ChestItemType MapReward::GetChestItemType() const { return ParseIfKind<ChestItemType>(*this, RewardType::Chest); }
BoosterItemType MapReward::GetBoosterType() const { return ParseIfKind<BoosterItemType>(*this, RewardType::Booster); }
CharacterItemType MapReward::GetCharacterItemType() const {
    return ParseIfKind<CharacterItemType>(*this, RewardType::Character);
}

}  // namespace kuvo
