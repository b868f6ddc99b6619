#pragma once
// The authored values of the "PlayerCharacter" template (content/player_character.json): the
// motor's capsule and ground sensor, the motion's speed, gravity and friction, the eating
// trigger, and the look: the body's height, each family's tint and the effects' pictures.
#include "game/core/content/AssetReader.h"
#include "game/core/types/AnimationType.h"
#include "game/core/types/GroupCharacterType.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

struct PlayerMoverSetting {
    float stepHeightRatio = 0.1f;    // share of colliderHeight kept free below the capsule, [0, 1)
    float colliderHeight = 2.0f;     // full height, step zone included, > 0
    float colliderThickness = 1.0f;  // capsule diameter, > 0
    glm::vec3 colliderOffset{0.0f};  // capsule centre offset in units of colliderHeight
};

struct PlayerMotionSetting {
    float movementSpeed = 7.0f;     // replaced by the character level's Speed
    float gravity = 30.0f;          // units per second squared, >= 0
    float groundFriction = 100.0f;  // units per second squared, >= 0
    bool useLocalMomentum = false;
};

class PlayerCharacterSettings {
public:
    static constexpr std::string_view FILE_NAME = "player_character.json";

    struct FamilyTint {
        GroupCharacterType Family = GroupCharacterType::None;
        std::string Colour;  // "#rrggbb"
    };
    struct EffectLook {
        AnimationType Type = AnimationType::Idle;
        std::string Sprite;  // emoji
    };

    PlayerMoverSetting PlayerMover;
    PlayerMotionSetting Motion;
    float EatTriggerRadius = 0.6f;  // world units at scale 1, > 0
    float BodyHeight = 1.5f;        // height of the character's picture at scale 1, > 0
    std::vector<FamilyTint> FamilyTints;
    std::vector<EffectLook> Effects;

    // The tint of a family's characters; white when it has none.
    std::string FindFamilyColour(GroupCharacterType family) const;
    // The picture of an effect; empty when it has none.
    std::string FindEffectSprite(AnimationType type) const;

    static PlayerCharacterSettings Defaults();
    static PlayerCharacterSettings Read(const Json& document, AssetReader& reader);
    // Nothing (each problem logged and returned) when the file is missing or broken.
    static std::optional<PlayerCharacterSettings> LoadFrom(const std::filesystem::path& contentDir,
                                                           std::vector<std::string>* problems = nullptr);
    // Impossible values as sentences (a capsule without height, a colour that is no colour...).
    std::vector<std::string> Check() const;
    // The content validator's check.
    static std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);

    // The content folder's settings, read on first use; the defaults (with an error logged) when
    // the file can't be used.
    static const PlayerCharacterSettings& Shipped();
};

}  // namespace kuvo
