/*
 * Gives login and level quests one subtype enum each and pairs their values with names through
 * EnumTable.
 */
#pragma once
// The subtypes of login and level quests.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class CollectionLoginType : int { None = 0, Login = 1 };
enum class CollectionLevelType : int { None = 0, Level = 1 };

// The array's length is deduced from its pairs, not from the enum, so a new enumerator needs its
// own pair here.
template <> struct EnumTable<CollectionLoginType> {
    static constexpr std::array Entries{
        std::pair{CollectionLoginType::None, std::string_view("None")},
        std::pair{CollectionLoginType::Login, std::string_view("Login")}
    };
};

template <> struct EnumTable<CollectionLevelType> {
    static constexpr std::array Entries{
        std::pair{CollectionLevelType::None, std::string_view("None")},
        std::pair{CollectionLevelType::Level, std::string_view("Level")}
    };
};

}  // namespace kuvo
