/*
 * Lends out and takes back pooled objects, with one ObjectPool per template name. Both Spawn
 * overloads go through Take, which finds or creates the pool, drops dead entries and marks the
 * object lent; ReturnToPool clears that mark and releases the object. Initialize has to run first,
 * since spawning and returning use the two holder objects it makes.
 */
#include "game/core/pool/PoolFactory.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace kuvo {

namespace {

// Depth-first search that returns the first match; a child's whole subtree is searched before its
// next sibling. The root's own name is not tested.
engine::Transform* FindBelow(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.GetChildren()) {
        if (child->GetGameObject().GetName() == name) return child;
        if (engine::Transform* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void PoolFactory::Initialize() {
    engine::GameObject& self = GetGameObject();
    engine::Scene& scene = self.GetScene();
    // A holder that is already set and alive is kept, so a repeated call doesn't make a second
    // one.
    if (DespawnParent == nullptr) DespawnParent = &scene.CreateGameObject("DespawnParent", &GetTransform()).GetTransform();
    if (PoolParent == nullptr) PoolParent = &scene.CreateGameObject("PoolParent", &GetTransform()).GetTransform();
    self.SetActive(true);
}

PoolFactory::Pool* PoolFactory::GetPoolFor(const std::shared_ptr<PoolSetting>& setting) {
    if (setting == nullptr || setting->prefab.empty()) {
        engine::Debug::LogError("Error: a pool setting names no template");
        return nullptr;
    }
    auto found = DictPools.find(setting->prefab);
    if (found != DictPools.end()) return found->second.get();
    // The hooks belong to the setting that created the pool; later settings with the same
    // template share it.
    std::weak_ptr<PoolSetting> owner = setting;
    // The hooks hold the setting weakly, so the pool doesn't keep it alive. Once the setting is
    // gone, Create yields an empty handle, which Take reports as a failure, and the other hooks do
    // nothing.
    Pool::Hooks hooks{
        [owner] {
            auto s = owner.lock();
            return engine::Handle<LitePool>(s != nullptr ? s->Create() : nullptr);
        },
        [owner](engine::Handle<LitePool>& h) { if (auto s = owner.lock(); s && h) s->OnGet(*h); },
        [owner](engine::Handle<LitePool>& h) { if (auto s = owner.lock(); s && h) s->OnRelease(*h); },
        [owner](engine::Handle<LitePool>& h) { if (auto s = owner.lock(); s && h) s->OnDestroyPoolObject(*h); },
    };
    auto pool = std::make_unique<Pool>(std::move(hooks), CheckPool, Capacity, maxSize);
    Pool* raw = pool.get();
    DictPools.emplace(setting->prefab, std::move(pool));
    return raw;
}

LitePool* PoolFactory::Take(const std::shared_ptr<PoolSetting>& setting) {
    Pool* pool = GetPoolFor(setting);
    if (pool == nullptr) return nullptr;
    // Free objects destroyed elsewhere (with a scene they were moved into) are forgotten. Only an
    // object that went since the last look can have been.
    const uint64_t released = engine::Object::ReleasedCount();
    // Pruning walks the whole free list, so it is skipped while the engine's release count is
    // unchanged. A new pool's prunedAt is UINT64_MAX, which makes its first Take look.
    if (released != pool->prunedAt) {
        pool->Prune([](const engine::Handle<LitePool>& h) { return !h.IsAlive(); });
        pool->prunedAt = released;
    }
    LitePool* item = pool->Get().Resolve();
    if (item == nullptr) {
        engine::Debug::LogErrorFormat("Error: can't make a pooled \"{}\"", setting->prefab);
        return nullptr;
    }
    // The mark is set here, not in the pool's hooks, and ReturnToPool depends on it: an object
    // without it is never released.
    item->lent = true;
    return item;
}

LitePool* PoolFactory::Spawn(const std::shared_ptr<PoolSetting>& setting, engine::Transform* parent) {
    LitePool* item = Take(setting);
    if (item == nullptr) return nullptr;
    engine::Transform* target = parent != nullptr ? parent : PoolParent.Resolve();
    item->GetTransform().SetParent(target, true);
    return item;
}

LitePool* PoolFactory::Spawn(const std::shared_ptr<PoolSetting>& setting, const glm::vec3& position) {
    LitePool* item = Take(setting);
    if (item == nullptr) return nullptr;
    item->GetTransform().SetParent(PoolParent.Resolve(), true);
    item->GetTransform().SetPosition(position);
    // The quaternion constructor takes w first, so this is the identity.
    item->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return item;
}

void PoolFactory::ReturnToPool(LitePool& item) {
    item.GetTransform().SetParent(DespawnParent.Resolve(), true);
    // Only a lent object goes back: a free one is already kept, so a second return only parks it.
    if (!item.lent) return;
    Pool* pool = GetPoolFor(item.setting);
    if (pool == nullptr) return;
    // Cleared before Release, which may destroy the object when the pool already holds maxSize
    // free ones; the item isn't touched afterwards.
    item.lent = false;
    pool->Release(engine::Handle<LitePool>(&item));
}

void PoolFactory::ClearAllPool() {
    // The search also finds free objects parked under DespawnParent; the lent check in
    // ReturnToPool stops them from being released again. Objects spawned under a parent outside
    // this factory aren't reached.
    for (LitePool* item : GetGameObject().GetComponentsInChildren<LitePool>(true)) ReturnToPool(*item);
}

void PoolFactory::ClearPoolBySettings(const PoolSetting& setting) {
    engine::Transform* holder = FindBelow(GetTransform(), EnumName(setting.type));
    if (holder == nullptr) return;
    for (LitePool* item : holder->GetGameObject().GetComponentsInChildren<LitePool>(false)) ReturnToPool(*item);
}

}  // namespace kuvo
