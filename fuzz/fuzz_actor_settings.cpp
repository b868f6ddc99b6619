// The player character's authored values, the physics layers and the boosters' settings: the
// input is the text of player_character.json, physics.json or boosters.json (each is read as all
// three). Reading must never throw or crash; a document that passes its check keeps the motor's
// promises (a capsule with height, a step zone below it, no negative friction) and names only
// layers the engine has, and every booster offered has its kind once, no negative time, rate or
// range, and its effect template.
#include "engine/core/Debug.h"
#include "engine/physics/LayerMask.h"
#include "game/actors/boosters/BoosterSetting.h"
#include "game/actors/player/PlayerCharacterSettings.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/settings/PhysicsSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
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
    {
        AssetReader reader{"fuzz boosters.json"};
        if (const auto document = reader.ParseObjectText(text)) {
            std::vector<std::string> problems;
            using BoosterSystem::BoosterSettingsCatalogue;
            const BoosterSettingsCatalogue kept =
                BoosterSettingsCatalogue::Sift(BoosterSettingsCatalogue::Read(*document, reader), problems);
            std::set<BoosterItemType> kinds;
            for (const auto& s : kept.ListBoosterSettings) {
                Require(s != nullptr && kinds.insert(s->boosterType).second);
                Require(s->Time >= 0.0f && s->Rate >= 0.0f && s->Range >= 0.0f && std::isfinite(s->Time));
                Require(s->Effect != nullptr && !s->Effect->prefab.empty());
            }
            Require(kept.ListBoosterSettings.size() == 9 || !problems.empty());
        }
    }
    return 0;
}
