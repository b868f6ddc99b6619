/*
 * Turns physics.json into layer names and a collision matrix. At boot ApplyShipped loads the
 * settings, applies them only if Check finds nothing, and otherwise applies Defaults. CheckContent
 * takes the same load and check but hands the problems back and leaves the engine untouched.
 * Layers are joined to ignored pairs by name, so both Check and Apply resolve names through
 * FindLayer.
 */
#include "game/core/settings/PhysicsSettings.h"

#include "engine/core/Debug.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

#include <fmt/format.h>

#include <set>

namespace kuvo {
namespace {

// Answers the first layer of that name, or null. The pointer goes into the vector and holds only
// while the vector is unchanged.
const PhysicsSettings::Layer* FindLayer(const std::vector<PhysicsSettings::Layer>& layers, std::string_view name) {
    for (const auto& layer : layers)
        if (layer.Name == name) return &layer;
    return nullptr;
}

}  // namespace

PhysicsSettings PhysicsSettings::Defaults() {
    PhysicsSettings s;
    // ApplyShipped applies this layout without running Check on it, so an edit here has to keep
    // Check's rules by hand: distinct indices from 8 up, the four named layers present, and no
    // pair that lets the player pass obstacles, enemies or bosses.
    s.Layers = {{8, PLAYER_LAYER}, {9, OBSTACLE_LAYER}, {10, ENEMY_LAYER}, {11, BOSS_LAYER}, {12, "Projectile"}};
    s.IgnoreCollisions = {{ENEMY_LAYER, ENEMY_LAYER},  {ENEMY_LAYER, BOSS_LAYER},    {ENEMY_LAYER, OBSTACLE_LAYER},
                          {BOSS_LAYER, BOSS_LAYER},    {BOSS_LAYER, OBSTACLE_LAYER}, {"Projectile", PLAYER_LAYER},
                          {"Projectile", ENEMY_LAYER}, {"Projectile", BOSS_LAYER},   {"Projectile", "Projectile"}};
    return s;
}

PhysicsSettings PhysicsSettings::Read(const Json& document, AssetReader& reader) {
    PhysicsSettings s;
    reader.ForEachObject(document, "Layers", [&](const Json& entry) {
        Layer layer;
        // A layer is added only when both reads succeed, so a half-read entry never enters the
        // list with a default index or an empty name.
        if (reader.TakeInt(entry, "Index", layer.Index) &&
            reader.TakeString(entry, "Name", layer.Name, AssetReader::Need::Required))
            s.Layers.push_back(std::move(layer));
    });
    reader.ForEachObject(document, "IgnoreCollisions", [&](const Json& entry) {
        LayerPair pair;
        if (reader.TakeString(entry, "A", pair.A, AssetReader::Need::Required) &&
            reader.TakeString(entry, "B", pair.B, AssetReader::Need::Required))
            s.IgnoreCollisions.push_back(std::move(pair));
    });
    return s;
}

std::optional<PhysicsSettings> PhysicsSettings::LoadFrom(const std::filesystem::path& contentDir,
                                                         std::vector<std::string>* problems) {
    AssetReader reader{std::string(FILE_NAME)};
    std::optional<PhysicsSettings> settings;
    if (const auto document = reader.LoadObjectFile(contentDir / FILE_NAME)) settings = Read(*document, reader);
    return reader.Finish(std::move(settings), problems);
}

std::vector<std::string> PhysicsSettings::Check() const {
    std::vector<std::string> out;
    std::set<int> indices;
    std::set<std::string> names;
    for (const Layer& layer : Layers) {
        // Both ends matter: 8 is the lowest index accepted, and MAX_LAYERS itself is already one
        // too high.
        if (layer.Index < FIRST_GAME_LAYER || layer.Index >= engine::LayerMask::MAX_LAYERS)
            out.push_back(fmt::format("layer \"{}\" has index {}, outside {} to {}", layer.Name, layer.Index,
                                      FIRST_GAME_LAYER, engine::LayerMask::MAX_LAYERS - 1));
        if (!indices.insert(layer.Index).second)
            out.push_back(fmt::format("layer index {} is used twice", layer.Index));
        // Unnamed layers stay out of the set, so two of them are reported as nameless and not also
        // as a repeated name.
        if (layer.Name.empty())
            out.push_back(fmt::format("layer {} has no name", layer.Index));
        else if (!names.insert(layer.Name).second)
            out.push_back(fmt::format("layer name \"{}\" is used twice", layer.Name));
    }
    for (const char* required : {PLAYER_LAYER, OBSTACLE_LAYER, ENEMY_LAYER, BOSS_LAYER})
        if (FindLayer(Layers, required) == nullptr) out.push_back(fmt::format("there is no layer \"{}\"", required));
    for (const LayerPair& pair : IgnoreCollisions) {
        for (const std::string* name : {&pair.A, &pair.B})
            if (FindLayer(Layers, *name) == nullptr)
                out.push_back(fmt::format("an ignored pair names the unknown layer \"{}\"", *name));
        // The player is blocked by obstacles and eats by touching creatures.
        for (const char* other : {OBSTACLE_LAYER, ENEMY_LAYER, BOSS_LAYER}) {
            // A pair has no direction, so both orders are tested: {"Enemy", "Player"} is caught by
            // the second half.
            if ((pair.A == PLAYER_LAYER && pair.B == other) || (pair.B == PLAYER_LAYER && pair.A == other))
                out.push_back(fmt::format("the player must collide with \"{}\"", other));
        }
    }
    return out;
}

std::vector<std::string> PhysicsSettings::CheckContent(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    const std::optional<PhysicsSettings> settings = LoadFrom(contentDir, &problems);
    // A failed load must not return an empty list, since that would read as a pass.
    if (!settings) return problems.empty() ? std::vector<std::string>{"physics.json can't be read"} : problems;
    return settings->Check();
}

void PhysicsSettings::Apply() const {
    for (const Layer& layer : Layers) engine::LayerMask::SetLayerName(layer.Index, layer.Name);
    // Collisions are switched on for every pair first, which clears ignores left from earlier
    // among these layers. Running this after the loop below would undo the declared pairs.
    for (const Layer& a : Layers)
        for (const Layer& b : Layers) engine::Physics::IgnoreLayerCollision(a.Index, b.Index, false);
    for (const LayerPair& pair : IgnoreCollisions) {
        const Layer* a = FindLayer(Layers, pair.A);
        const Layer* b = FindLayer(Layers, pair.B);
        // A pair with an unknown name is skipped, so Apply can run on a layout that Check has not
        // passed.
        if (a != nullptr && b != nullptr) engine::Physics::IgnoreLayerCollision(a->Index, b->Index, true);
    }
}

void PhysicsSettings::ApplyShipped() {
    std::optional<PhysicsSettings> settings = LoadFrom(AssetReader::ContentDirectory());
    if (settings && settings->Check().empty()) {
        settings->Apply();
        return;
    }
    engine::Debug::LogError("Error: physics.json can't be used; the built-in physics layers apply");
    Defaults().Apply();
}

}  // namespace kuvo
