#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Which channel and which of the two volumes a sound belongs to.
enum class AudioType : int { SFX = 0, Music = 1 };

template <> struct EnumTable<AudioType> {
    static constexpr std::array Entries{std::pair{AudioType::SFX, std::string_view("SFX")},
                                        std::pair{AudioType::Music, std::string_view("Music")}};
};

}  // namespace kuvo
