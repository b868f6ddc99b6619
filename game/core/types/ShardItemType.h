/*
 * Numbers the shard items and pairs each with its name: nine single shards first, then three
 * character families of four.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Values 10 to 21 form three runs of four, starting at VorlaShard 10, GrindleShard 14 and
// KappoShard 18. Variant n of a family is its start plus n - 1, so Kappo3Shard is 18 + 3 - 1 = 20.
// The first variant carries no digit in its name.
enum class ShardItemType : int {
    None = 0,
    SpeeberryShard = 1,
    MushizeShard = 2,
    StarmortalShard = 3,
    ManghostShard = 4,
    SquareberryShard = 5,
    BanamerangShard = 6,
    PumpsholeShard = 7,
    SunflowShard = 8,
    WoowayShard = 9,
    VorlaShard = 10,
    Vorla2Shard = 11,
    Vorla3Shard = 12,
    Vorla4Shard = 13,
    GrindleShard = 14,
    Grindle2Shard = 15,
    Grindle3Shard = 16,
    Grindle4Shard = 17,
    KappoShard = 18,
    Kappo2Shard = 19,
    Kappo3Shard = 20,
    Kappo4Shard = 21
};

// The spelling matters as well as the number: UtilityManager::ParseIntFromEnum reads digits out of
// such a name, giving 2 for "Vorla2Shard" and, for want of digits, 1 for "VorlaShard". A digit put
// into one of the nine single names would be read in the same way.
template <> struct EnumTable<ShardItemType> {
    static constexpr std::array Entries{
        std::pair{ShardItemType::None, std::string_view("None")},
        std::pair{ShardItemType::SpeeberryShard, std::string_view("SpeeberryShard")},
        std::pair{ShardItemType::MushizeShard, std::string_view("MushizeShard")},
        std::pair{ShardItemType::StarmortalShard, std::string_view("StarmortalShard")},
        std::pair{ShardItemType::ManghostShard, std::string_view("ManghostShard")},
        std::pair{ShardItemType::SquareberryShard, std::string_view("SquareberryShard")},
        std::pair{ShardItemType::BanamerangShard, std::string_view("BanamerangShard")},
        std::pair{ShardItemType::PumpsholeShard, std::string_view("PumpsholeShard")},
        std::pair{ShardItemType::SunflowShard, std::string_view("SunflowShard")},
        std::pair{ShardItemType::WoowayShard, std::string_view("WoowayShard")},
        std::pair{ShardItemType::VorlaShard, std::string_view("VorlaShard")},
        std::pair{ShardItemType::Vorla2Shard, std::string_view("Vorla2Shard")},
        std::pair{ShardItemType::Vorla3Shard, std::string_view("Vorla3Shard")},
        std::pair{ShardItemType::Vorla4Shard, std::string_view("Vorla4Shard")},
        std::pair{ShardItemType::GrindleShard, std::string_view("GrindleShard")},
        std::pair{ShardItemType::Grindle2Shard, std::string_view("Grindle2Shard")},
        std::pair{ShardItemType::Grindle3Shard, std::string_view("Grindle3Shard")},
        std::pair{ShardItemType::Grindle4Shard, std::string_view("Grindle4Shard")},
        std::pair{ShardItemType::KappoShard, std::string_view("KappoShard")},
        std::pair{ShardItemType::Kappo2Shard, std::string_view("Kappo2Shard")},
        std::pair{ShardItemType::Kappo3Shard, std::string_view("Kappo3Shard")},
        std::pair{ShardItemType::Kappo4Shard, std::string_view("Kappo4Shard")}
    };
};

}  // namespace kuvo
