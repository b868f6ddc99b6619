/*
 * Numbers the quest kinds and holds their names as compile-time constants.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// None is 0, so a value-initialised QuestType reads as no kind rather than as Complete.
enum class QuestType : int {
    None = 0,
    Complete = 1,
    Collected = 2,
    Used = 3,
    Crafted = 4
};

template <> struct EnumTable<QuestType> {
    static constexpr std::array Entries{
        std::pair{QuestType::None, std::string_view("None")},
        std::pair{QuestType::Complete, std::string_view("Complete")},
        std::pair{QuestType::Collected, std::string_view("Collected")},
        std::pair{QuestType::Used, std::string_view("Used")},
        std::pair{QuestType::Crafted, std::string_view("Crafted")}
    };
};

}  // namespace kuvo
