#pragma once
// The physics layers of the game and which of them collide: authored in content/physics.json,
// applied once at boot (before the first scene) so that every template and query finds its
// layer by name. Every pair of layers collides unless the settings say otherwise.
#include "game/core/content/AssetReader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

class PhysicsSettings {
public:
    static constexpr std::string_view FILE_NAME = "physics.json";
    // The layers the game's code names; the settings must declare each of them.
    static constexpr const char* PLAYER_LAYER = "Player";
    static constexpr const char* OBSTACLE_LAYER = "Obstacle";
    static constexpr const char* ENEMY_LAYER = "Enemy";
    static constexpr const char* BOSS_LAYER = "Boss";
    static constexpr int FIRST_GAME_LAYER = 8;  // 0..7 are the engine's own

    struct Layer {
        int Index = 0;
        std::string Name;
    };
    struct LayerPair {
        std::string A;
        std::string B;
    };

    std::vector<Layer> Layers;
    std::vector<LayerPair> IgnoreCollisions;  // pairs that pass through each other

    // What the game uses when the file can't be read: the shipped layout.
    static PhysicsSettings Defaults();
    static PhysicsSettings Read(const Json& document, AssetReader& reader);
    // Nothing (each problem logged and returned) when the file is missing or broken.
    static std::optional<PhysicsSettings> LoadFrom(const std::filesystem::path& contentDir,
                                                   std::vector<std::string>* problems = nullptr);

    // Problems of the layout as sentences: indices out of range or repeated, names repeated or
    // missing, pairs of unknown layers, a player that would not be blocked or could not eat.
    std::vector<std::string> Check() const;
    // The content validator's check: the file reads and its layout has no problem.
    static std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);
    // Names the layers and sets the collision matrix between them (declared pairs ignored, every
    // other pair of declared layers colliding).
    void Apply() const;
    // Reads the content folder's settings and applies them; a file that can't be used is logged
    // and the defaults are applied instead.
    static void ApplyShipped();
};

}  // namespace kuvo
