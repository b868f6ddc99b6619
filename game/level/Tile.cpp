/*
 * Prepares one grid cell and puts things on it. An object setter marks the cell as taken, spawns a
 * pooled object under the spawn point, places and dresses it, and switches it on last. Enemies and
 * bosses are instantiated instead, from settings reached through the MapController, and announced
 * through its events. Two handles remember what was placed: disabling the tile sends the pooled
 * object back, while a creature is left alone. SetTileType has to run before the object setters,
 * because it puts the state back to Empty.
 */
#include "game/level/Tile.h"
#include "game/level/ILevelBoss.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/MapController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/MapColor.h"
#include "game/level/MapPools.h"

#include <cmath>

namespace kuvo {
namespace {

// Pooled objects are still inactive while they are dressed, so the search has to include inactive
// ones.
engine::SpriteRenderer* FindSprite(engine::GameObject& object) {
    return object.GetComponentInChildren<engine::SpriteRenderer>(true);
}

// A colour that doesn't parse leaves the object with the colour it already has.
void Paint(engine::GameObject& object, const std::string& colour) {
    const auto parsed = ParseMapColor(colour);
    if (!parsed) return;
    if (auto* body = object.GetComponentInChildren<engine::MeshRenderer>(true)) body->SetColor(*parsed);
}

}  // namespace

glm::vec3 Tile::GetLocalPosition() const { return GetTransform().GetLocalPosition(); }

engine::Transform* Tile::GetSpawnPoint() const {
    engine::Transform* point = SpawnPoint.Resolve();
    return point != nullptr ? point : &GetTransform();
}

// ---- Ground ----

void Tile::SetTileType(const TileSetting* tileSetting, float cellSize) {
    // The tile keeps the pointer, not a copy, so the setting must outlive its use here. A null
    // setting clears the pointer but leaves the tile type and the ground colour as they were.
    setting = tileSetting;
    tileState = TileState::Empty;
    if (setting != nullptr) tileType = setting->tileType;
    GetTransform().SetLocalScale(cellSize);
    if (auto* ground = TileRenderer.Resolve(); ground != nullptr && setting != nullptr)
        if (auto colour = ParseMapColor(setting->texture)) ground->SetColor(*colour);
}

void Tile::SetEnvTile(const TileSetting* tileSetting, float cellSize) {
    SetTileType(tileSetting, cellSize);
    // Has to follow SetTileType, which has just set the state to Empty.
    tileState = TileState::Obstacle;
}

// Unlike the TileSetting overload, this one leaves the stored setting and tile type untouched.
void Tile::SetEnvTile(const LayerSetting* layerSetting, int /*layerOrder*/, const glm::vec3& /*position*/, float size) {
    tileState = TileState::Obstacle;
    GetTransform().SetLocalScale(size);
    if (auto* ground = TileRenderer.Resolve(); ground != nullptr && layerSetting != nullptr)
        if (auto colour = ParseMapColor(layerSetting->texture)) ground->SetColor(*colour);
}

// ---- Objects ----

engine::GameObject* Tile::SpawnPooled(const MapPoolSetting& pool) {
    // The handle holds one object, the last one spawned; a failed spawn doesn't change it.
    engine::GameObject* object = MapPools::Spawn(pool, GetSpawnPoint());
    if (object != nullptr) litePool = engine::Handle<engine::GameObject>(object);
    return object;
}

void Tile::DressSprite(engine::GameObject& object, const std::string& sprite, const std::string& colour) {
    Paint(object, colour);
    engine::SpriteRenderer* icon = FindSprite(object);
    if (icon == nullptr) return;   // keeps the template's own look
    icon->SetSprite(engine::Sprite::FromEmoji(sprite));
}

void Tile::SetLayerTile(const MapPoolSetting* decor) {
    // The state is set before the checks, so the cell counts as taken even when there is no decor
    // or the spawn fails. The obstacle and border setters do the same.
    tileState = TileState::Layer;
    if (decor == nullptr) return;
    engine::GameObject* object = SpawnPooled(*decor);
    if (object == nullptr) return;
    engine::Transform& t = object->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(static_cast<float>(engine::Random::Range(2, 4)));
    // Switched on last, so the object becomes active with its position and scale already set.
    object->SetActive(true);
}

void Tile::SetLayerObstacle(const LayerSetting* layerSetting, float size) {
    tileState = TileState::Obstacle;
    if (layerSetting == nullptr) return;
    engine::GameObject* object = SpawnPooled(layerSetting->Prefab);
    if (object == nullptr) return;
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    object->GetTransform().SetLocalScale(size);
    DressSprite(*object, layerSetting->sprite, layerSetting->texture);
    object->SetActive(true);
}

void Tile::SetLayerObstacle(const LayerSetting* layerSetting, const glm::vec3& position, float /*size*/) {
    tileState = TileState::Obstacle;
    if (layerSetting == nullptr) return;
    engine::GameObject* object = SpawnPooled(layerSetting->Prefab);
    if (object == nullptr) return;
    // The object stands at a world position but stays a child of this tile's spawn point, so it is
    // this tile's OnDisable that returns it.
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(layerSetting->GetDefaultSize());
    DressSprite(*object, layerSetting->sprite, layerSetting->texture);
    object->SetActive(true);
}

void Tile::SetBorderTile(const LayerSetting* layerSetting, int layerOrder, const glm::vec3& position, float size) {
    tileState = TileState::Obstacle;
    if (layerSetting == nullptr) return;
    engine::GameObject* object = SpawnPooled(layerSetting->Prefab);
    if (object == nullptr) return;
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(size);
    Paint(*object, layerSetting->texture);
    if (engine::SpriteRenderer* icon = FindSprite(*object)) {
        const MapController* map = MapController::Instance();
        const std::string* sprite = map != nullptr && map->mapAssetSetting != nullptr
                                        ? map->mapAssetSetting->GetBorderTexture(layerSetting->GetBorderTile())
                                        : nullptr;
        // Without a map, its asset settings or a matching texture, an empty sprite is set rather
        // than none at all, since a reused block may still carry the icon of its last use.
        icon->SetSprite(sprite != nullptr ? engine::Sprite::FromEmoji(*sprite) : engine::Sprite());
        icon->SetSortingOrder(layerOrder);
    }
    object->SetActive(true);
}

// ---- Creatures ----

engine::GameObject* Tile::SpawnCreature(const std::string& prefab, const std::string& icon, float size) {
    engine::GameObject* object = engine::Instantiate(prefab, GetSpawnPoint());
    if (object == nullptr) return nullptr;
    creature = engine::Handle<engine::GameObject>(object);
    engine::Transform& t = object->GetTransform();
    t.SetLocalScale(CharacterDisplayScale(size));
    if (engine::SpriteRenderer* sprite = FindSprite(*object)) {
        sprite->SetSprite(engine::Sprite::FromEmoji(icon));
        // The order follows the scale just set, so bigger creatures get a higher one: a scale of
        // 1.2 gives 11 and 2.6 gives 13.
        sprite->SetSortingOrder(static_cast<int>(std::nearbyint(t.GetLocalScale().x)) + 10);
    }
    return object;
}

void Tile::SetEnemy(EnemyType type, const ISetting& stats) { PlaceEnemy(type, stats, nullptr); }

void Tile::SetEnemy(EnemyType type, const ISetting& stats, const glm::vec3& position) { PlaceEnemy(type, stats, &position); }

void Tile::SetBoss(BossType type, const ISetting& stats) { PlaceBoss(type, stats, nullptr); }

void Tile::SetBoss(BossType type, const ISetting& stats, const glm::vec3& position) { PlaceBoss(type, stats, &position); }

// Without a position the creature stands at the tile's spawn point.
void Tile::PlaceEnemy(EnemyType type, const ISetting& stats, const glm::vec3* position) {
    // Needs a live MapController with game settings; without them, or for a type they don't know,
    // nothing is spawned and the tile keeps its state.
    const MapController* map = MapController::Instance();
    if (map == nullptr || map->gameSettings == nullptr) return;
    const CharacterSetting* character = map->gameSettings->GetEnemySetting(type);
    if (character == nullptr) return;
    tileState = TileState::Enemy;
    engine::GameObject* object = SpawnCreature(character->Prefab, character->Icon, stats.Size);
    if (object == nullptr) return;
    // Moved before the event, so listeners receive a transform that is already in its final place.
    if (position != nullptr) object->GetTransform().SetPosition(*position);
    map->onEnemyTarget.Invoke(*character, stats, object->GetTransform());
}

void Tile::PlaceBoss(BossType type, const ISetting& stats, const glm::vec3* position) {
    const MapController* map = MapController::Instance();
    if (map == nullptr || map->gameSettings == nullptr) return;
    const CharacterSetting* character = map->gameSettings->GetBossSetting(type);
    if (character == nullptr) return;
    tileState = TileState::Enemy;
    // The boss isn't scaled or given an icon here, as SpawnCreature does for enemies; its setup
    // goes through ILevelBoss and the event listeners.
    engine::GameObject* object = engine::Instantiate(character->Prefab, GetSpawnPoint());
    if (object == nullptr) return;
    creature = engine::Handle<engine::GameObject>(object);
    // The boss learns what it is and is set up for its level in the same step it is placed.
    if (ILevelBoss* boss = ILevelBoss::Find(*object)) {
        // The character is handed over before InitializeEnemy, so the setup can rely on it.
        boss->SetCharacter(*character);
        boss->InitializeEnemy(stats);
    }
    map->onBossCreated.Invoke(*object, stats);
    // The requested position is applied between the two events: onBossCreated runs with the boss
    // still at the spawn point, onEnemyTarget with it in place.
    if (position != nullptr) object->GetTransform().SetPosition(*position);
    map->onEnemyTarget.Invoke(*character, stats, object->GetTransform());
}

// ---- Pooling ----

void Tile::ReturnPooledTile(Pool& pooled) { MapPools::ReturnToPool(pooled); }

void Tile::OnDisable() {
    if (engine::GameObject* object = litePool.Resolve()) {
        // The handle is emptied before the return, so a second disable finds nothing to hand back.
        // The tile's state stays until a setter changes it.
        litePool.Reset();
        MapPools::ReturnToPool(*object);
    }
}

}  // namespace kuvo
