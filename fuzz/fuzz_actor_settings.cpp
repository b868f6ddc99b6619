// The player character's authored values and the physics layers: the input is the text of
// player_character.json or of physics.json (each is read as both). Reading must never throw or
// crash; a document that passes its check keeps the motor's promises (a capsule with height,
// a step zone below it, no negative friction) and names only layers the engine has.
#include "engine/core/Debug.h"
#include "engine/physics/LayerMask.h"
#include "game/actors/player/PlayerCharacterSettings.h"
#include "game/core/settings/PhysicsSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace kuvo;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        AssetReader reader{"fuzz player_character.json"};
        if (const auto document = reader.ParseObjectText(text)) {
            const PlayerCharacterSettings s = PlayerCharacterSettings::Read(*document, reader);
            if (s.Check().empty()) {
                Require(s.PlayerMover.colliderHeight > 0.0f && std::isfinite(s.PlayerMover.colliderHeight));
                Require(s.PlayerMover.stepHeightRatio >= 0.0f && s.PlayerMover.stepHeightRatio < 1.0f);
                Require(s.Motion.groundFriction >= 0.0f && s.EatTriggerRadius > 0.0f);
            }
        }
    }
    {
        AssetReader reader{"fuzz physics.json"};
        if (const auto document = reader.ParseObjectText(text)) {
            const PhysicsSettings s = PhysicsSettings::Read(*document, reader);
            if (s.Check().empty()) {
                for (const PhysicsSettings::Layer& layer : s.Layers)
                    Require(layer.Index >= PhysicsSettings::FIRST_GAME_LAYER && layer.Index < engine::LayerMask::MAX_LAYERS);
                s.Apply();
                Require(engine::LayerMask::NameToLayer(PhysicsSettings::PLAYER_LAYER) >= PhysicsSettings::FIRST_GAME_LAYER);
                engine::LayerMask::ResetLayerNames();
            }
        }
    }
    return 0;
}
