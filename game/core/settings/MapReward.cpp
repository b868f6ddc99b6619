/*
 * Turns the item text of a map reward into a typed item. Read keeps the item as text, and each
 * getter parses it anew on every call, after checking rewardType so that a name is looked up only
 * in the enumeration of its own kind.
 */
#include "game/core/settings/MapReward.h"

#include <cctype>
#include <charconv>

namespace kuvo {

template <typename E> E ParseItemType(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Blank text leaves here, so digits.front() below has a character to look at.
    if (text.empty()) return static_cast<E>(0);
    for (const auto& [value, name] : EnumTable<E>::Entries)
        if (name == text) return value;
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);   // from_chars takes '-' but not '+'
    int raw = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, raw);
    // The whole text must be consumed: "12" gives 12, while "12a" leaves ptr short of end and
    // falls through to 0, as does a number too large for int.
    if (ec == std::errc() && ptr == end && !digits.empty()) return static_cast<E>(raw);
    return static_cast<E>(0);
}

// The template body is in this source file, so an enumeration without an instantiation here fails
// to link when another source file parses it.
template CurrencyItemType ParseItemType<CurrencyItemType>(std::string_view);
template ShardItemType ParseItemType<ShardItemType>(std::string_view);
template ChestItemType ParseItemType<ChestItemType>(std::string_view);
template BoosterItemType ParseItemType<BoosterItemType>(std::string_view);
template CharacterItemType ParseItemType<CharacterItemType>(std::string_view);

CurrencyItemType MapReward::GetCurrencyType() const {
    return rewardType == RewardType::Currency ? ParseItemType<CurrencyItemType>(itemType) : CurrencyItemType::None;
}
ShardItemType MapReward::GetShardItemType() const {
    return rewardType == RewardType::Shard ? ParseItemType<ShardItemType>(itemType) : ShardItemType::None;
}
ChestItemType MapReward::GetChestItemType() const {
    return rewardType == RewardType::Chest ? ParseItemType<ChestItemType>(itemType) : ChestItemType::None;
}
BoosterItemType MapReward::GetBoosterType() const {
    return rewardType == RewardType::Booster ? ParseItemType<BoosterItemType>(itemType) : BoosterItemType::None;
}
CharacterItemType MapReward::GetCharacterItemType() const {
    return rewardType == RewardType::Character ? ParseItemType<CharacterItemType>(itemType) : CharacterItemType::None;
}

MapReward MapReward::Read(const Json& entry, AssetReader& reader) {
    MapReward reward;
    reward.rewardType = reader.ReadEnum(entry, "rewardType", RewardType::None);
    reward.itemType = reader.ReadString(entry, "itemType");
    reward.Amount = reader.ReadInt(entry, "Amount", 0);
    return reward;
}

}  // namespace kuvo
