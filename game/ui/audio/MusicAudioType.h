#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// The role of a music track: the menu's, the levels', or an event's.
enum class MusicAudioType : int { MenuMusic = 0, GameplayMusic = 1, EventMusic = 2 };

template <> struct EnumTable<MusicAudioType> {
    static constexpr std::array Entries{std::pair{MusicAudioType::MenuMusic, std::string_view("MenuMusic")},
                                        std::pair{MusicAudioType::GameplayMusic, std::string_view("GameplayMusic")},
                                        std::pair{MusicAudioType::EventMusic, std::string_view("EventMusic")}};
};

}  // namespace kuvo
