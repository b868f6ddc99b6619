/*
 * Numbers the scenes and lists their names at compile time.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Zero is LoadScene, so a zero-initialised SceneType names a real scene and can't serve as "none
// chosen".
enum class SceneType : int {
    LoadScene = 0,
    TutorialScene = 1,
    HomeScene = 2,
    GameScene = 3
};

template <> struct EnumTable<SceneType> {
    static constexpr std::array Entries{
        std::pair{SceneType::LoadScene, std::string_view("LoadScene")},
        std::pair{SceneType::TutorialScene, std::string_view("TutorialScene")},
        std::pair{SceneType::HomeScene, std::string_view("HomeScene")},
        std::pair{SceneType::GameScene, std::string_view("GameScene")}
    };
};

}  // namespace kuvo
