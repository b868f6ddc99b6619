#include "engine/core/Scene.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

// OnDestroy may destroy or create more objects; a bounded number of rounds keeps a
// pathological chain from hanging the frame.
constexpr int MAX_DESTROY_ROUNDS = 16;

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    const size_t first = out.size();
    out.push_back(&root);
    for (size_t i = first; i < out.size(); ++i)
        for (Transform* child : out[i]->GetTransform().GetChildren()) out.push_back(&child->GetGameObject());
}

}  // namespace

Scene::Scene(std::string sceneName) : name(std::move(sceneName)) {}

Scene::~Scene() {
    // Reverse creation order of the roots; whatever OnDestroy creates meanwhile goes too.
    for (int round = 0; round < MAX_DESTROY_ROUNDS && !roots.empty(); ++round) {
        std::vector<Transform*> snapshot = roots;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            // Going from the back, the root sought is at (or near) the end of the list.
            if (std::find(roots.rbegin(), roots.rend(), *it) != roots.rend()) DestroyNow((*it)->GetGameObject());
        }
    }
    if (!roots.empty()) Debug::LogErrorFormat("Scene \"{}\": objects kept being created while it was destroyed", name);
    for (auto& object : objects) {
        if (object != nullptr) object->ReleaseSlot();
    }
    objects.clear();
    for (auto& bits : passesInUse) bits.clear();
}

GameObject& Scene::CreateGameObject(std::string objectName, Transform* parent) {
    return MakeObject(std::move(objectName), parent, false);
}

GameObject& Scene::CreateUIObject(std::string objectName, Transform* parent) {
    return MakeObject(std::move(objectName), parent, true);
}

GameObject& Scene::MakeObject(std::string objectName, Transform* parent, bool rectTransform) {
    Scene& home = parent != nullptr ? parent->GetGameObject().GetScene() : *this;
    auto object = std::make_unique<GameObject>(home, std::move(objectName), rectTransform);
    GameObject& ref = *object;
    home.AddSlot(std::move(object));
    Transform& t = ref.GetTransform();
    if (parent == nullptr) {
        home.roots.push_back(&t);
        return ref;
    }
    // Linked as SetParent keeping the local pose would link it. The object has no component
    // yet besides its transform, so joining an inactive parent has nothing to switch off.
    t.parent = parent;
    parent->children.push_back(&t);
    t.MarkChanged();
    return ref;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (Transform* t : roots) out.push_back(&t->GetGameObject());
    return out;
}

int Scene::GetObjectCount() const { return static_cast<int>(objects.size() - emptySlots); }

GameObject* Scene::FindGameObject(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (Transform* root : roots) {
            if (root->GetGameObject().GetName() != rootName) continue;
            if (Transform* found = root->Find(nameOrPath.substr(slash + 1))) return &found->GetGameObject();
        }
        return nullptr;
    }
    std::vector<Transform*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->GetGameObject().GetName() == nameOrPath) return &t->GetGameObject();
        const auto& kids = t->GetChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::EndBatch() {
    if (batchDepth > 0) --batchDepth;
    if (!CanAwake()) return;
    // Awake, OnEnable may create more pending components; they are handled in this loop too.
    while (!pendingAwake.empty()) {
        // Reuses the storage of an earlier batch (a nested one, run by an Awake, makes its own).
        std::vector<Handle<Component>> batch = std::move(spareAwake);
        batch.clear();
        batch.swap(pendingAwake);
        for (const Handle<Component>& h : batch) {
            Component* c = h.Resolve();
            if (c == nullptr || c->awoken || c->destroyPending) continue;
            GameObject& go = c->GetGameObject();
            Scene& home = go.GetScene();
            if (!home.CanAwake()) { home.QueueAwake(*c); continue; }
            if (go.IsDestroyed() || !go.IsActiveInHierarchy()) continue;   // awoken when first activated
            c->awoken = true;
            c->Awake();
            if (c->enabled && !c->enabledCalled && !c->destroyPending && go.IsActiveInHierarchy()) {
                c->enabledCalled = true;
                c->OnEnable();
                if (!c->started) go.GetScene().QueueStart(*c);
            }
        }
        batch.clear();
        if (batch.capacity() > spareAwake.capacity()) spareAwake = std::move(batch);
        if (!CanAwake()) break;
    }
}

void Scene::MarkLoaded() {
    loaded = true;
    BeginBatch();
    EndBatch();
}

void Scene::RunStarts() {
    if (pendingStart.empty()) return;
    ++iterating;
    // Starts queued while these run go into the storage an earlier frame's list left: a map build
    // queues fifteen thousand, and a list grown from nothing each time is copied and faulted in.
    std::vector<Handle<Component>> batch = std::move(spareStart);
    batch.clear();
    batch.swap(pendingStart);
    for (const Handle<Component>& h : batch) {
        Component* c = h.Resolve();
        if (c == nullptr || c->started || c->destroyPending) continue;
        Scene& home = c->GetGameObject().GetScene();
        if (&home != this) { home.QueueStart(*c); continue; }
        // Not active now: OnEnable queues it again when it comes back.
        if (!c->enabledCalled || !c->IsActiveAndEnabled() || c->GetGameObject().IsDestroyed()) continue;
        c->started = true;
        c->Start();
    }
    batch.clear();
    if (batch.capacity() > spareStart.capacity()) spareStart = std::move(batch);
    --iterating;
    CompactIfSparse();
}

void Scene::RunPass(Pass pass) {
    const uint8_t bit = pass == Pass::Update ? Component::UPDATE_PASS
                        : pass == Pass::FixedUpdate ? Component::FIXED_UPDATE_PASS
                                                    : Component::LATE_UPDATE_PASS;
    // Indexed, not held by reference: objects made during the pass may grow the list.
    std::vector<uint64_t>& bits = passesInUse[static_cast<size_t>(pass)];
    ++iterating;
    const size_t count = objects.size();   // objects created during the pass wait for next frame
    for (size_t word = 0; word * 64 < count; ++word) {
        // Read again after each object: one activated by an earlier one's update still gets its
        // turn if it lies further on, as in a walk over every slot.
        for (size_t from = 0; from < 64;) {
            const uint64_t waiting = bits[word] & (~uint64_t{0} << from);
            if (waiting == 0) break;
            const size_t b = static_cast<size_t>(std::countr_zero(waiting));
            const size_t i = word * 64 + b;
            if (i >= count) break;
            from = b + 1;
            const uint64_t mask = uint64_t{1} << b;
            GameObject* go = objects[i].get();
            if (go == nullptr || go->destroyPending) continue;
            if (!go->activeSelf || !go->IsActiveInHierarchy()) {
                ClearPassesInUse(i);   // its activation puts it back (RunActivation)
                continue;
            }
            bool inUse = false;
            for (size_t j = 1; j < go->components.size(); ++j) {
                Component* c = go->components[j].get();
                if (c->IsPassUnused(bit)) continue;
                inUse = true;
                if (!c->started || !c->enabledCalled || c->destroyPending) continue;
                switch (pass) {
                    case Pass::Update: c->Update(); break;
                    case Pass::FixedUpdate: c->FixedUpdate(); break;
                    case Pass::LateUpdate: c->LateUpdate(); break;
                }
                if (objects[i].get() != go || go->destroyPending || !go->activeSelf) break;   // moved or switched off
            }
            if (!inUse && objects[i].get() == go) bits[word] &= ~mask;
        }
    }
    --iterating;
    CompactIfSparse();
}

void Scene::MarkPassesInUse(const GameObject& object) {
    if (object.sceneSlot < objects.size() && objects[object.sceneSlot].get() == &object) SetPassesInUse(object.sceneSlot);
}

void Scene::SetPassesInUse(size_t slot) {
    for (auto& bits : passesInUse) bits[slot / 64] |= uint64_t{1} << (slot % 64);
}

void Scene::ClearPassesInUse(size_t slot) {
    for (auto& bits : passesInUse) bits[slot / 64] &= ~(uint64_t{1} << (slot % 64));
}

void Scene::RunUpdates() { RunPass(Pass::Update); }
void Scene::RunFixedUpdates() { RunPass(Pass::FixedUpdate); }
void Scene::RunLateUpdates() { RunPass(Pass::LateUpdate); }

void Scene::AddSlot(std::unique_ptr<GameObject> object) {
    const size_t slot = objects.size();
    object->sceneSlot = slot;
    objects.push_back(std::move(object));
    if (slot % 64 == 0)
        for (auto& bits : passesInUse) bits.push_back(0);
    SetPassesInUse(slot);
}

std::unique_ptr<GameObject> Scene::TakeSlot(GameObject& object) {
    size_t at = object.sceneSlot;
    if (at >= objects.size() || objects[at].get() != &object) {
        // Not where it was filed: look it up (never expected; keeps a stale index harmless).
        at = objects.size();
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == &object) { at = i; break; }
        if (at == objects.size()) return nullptr;
    }
    ++emptySlots;
    ClearPassesInUse(at);
    return std::move(objects[at]);
}

void Scene::CompactIfSparse() {
    if (iterating == 0 && emptySlots > 0 && emptySlots * 2 >= objects.size()) Compact();
}

void Scene::Compact() {
    size_t kept = 0;
    // Bits move down only (kept <= i): each one is cleared where it was and set where it goes.
    const auto moveBit = [](std::vector<uint64_t>& bits, size_t from, size_t to) {
        const uint64_t set = (bits[from / 64] >> (from % 64)) & 1u;
        bits[from / 64] &= ~(uint64_t{1} << (from % 64));
        bits[to / 64] |= set << (to % 64);
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] == nullptr) continue;
        if (kept != i) {
            objects[kept] = std::move(objects[i]);
            for (auto& bits : passesInUse) {
                bits[kept / 64] &= ~(uint64_t{1} << (kept % 64));
                moveBit(bits, i, kept);
            }
        }
        objects[kept]->sceneSlot = kept;
        ++kept;
    }
    objects.resize(kept);
    for (auto& bits : passesInUse) {
        bits.resize((kept + 63) / 64);
        // Past the last object: no bits left from the slots that went.
        if (kept % 64 != 0) bits.back() &= (uint64_t{1} << (kept % 64)) - 1;
    }
    emptySlots = 0;
}

void Scene::RemoveRoot(Transform& transform) {
    // Roots usually go in reverse order of their creation: look from the back.
    auto it = std::find(roots.rbegin(), roots.rend(), &transform);
    if (it != roots.rend()) roots.erase(std::next(it).base());
}

void Scene::MoveIn(std::unique_ptr<GameObject> object) {
    if (object == nullptr) return;
    AddSlot(std::move(object));
}

std::unique_ptr<GameObject> Scene::MoveOut(GameObject& object) {
    std::unique_ptr<GameObject> out = TakeSlot(object);
    CompactIfSparse();
    return out;
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.enabledCalled) {
        c.enabledCalled = false;
        c.StopAllRoutines();
        c.OnDisable();
    }
    if (c.awoken) c.OnDestroy();
    c.ReleaseSlot();
    auto& list = c.GetGameObject().components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) { list.erase(it); break; }
    }
}

// Runs OnDisable for the whole subtree, then OnDestroy, then unlinks and frees it.
void Scene::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree) go->destroyPending = true;
    for (GameObject* go : subtree) {
        for (size_t i = 1; i < go->components.size(); ++i) {
            Component& c = *go->components[i];
            if (!c.enabledCalled) continue;
            c.enabledCalled = false;
            c.StopAllRoutines();
            c.OnDisable();
        }
    }
    for (GameObject* go : subtree) {
        for (size_t i = 1; i < go->components.size(); ++i) {
            Component& c = *go->components[i];
            if (c.awoken) c.OnDestroy();
        }
    }
    // OnDestroy may have added children under a dying object: take them along.
    subtree.clear();
    CollectSubtree(root, subtree);

    Transform& t = root.GetTransform();
    if (t.parent != nullptr) {
        t.OnHierarchyChanged();
        t.parent->RemoveChild(t);
        t.parent = nullptr;
    } else {
        RemoveRoot(t);
    }
    // Handles go null before any destructor runs.
    for (GameObject* go : subtree) {
        for (auto& c : go->components) {
            if (c->routineCount > 0) c->StopAllRoutines();
            c->ReleaseSlot();
        }
        go->ReleaseSlot();
    }
    // Freed in creation order, as the objects sit in the scene's list.
    std::sort(subtree.begin(), subtree.end(), [](const GameObject* a, const GameObject* b) { return a->sceneSlot < b->sceneSlot; });
    std::vector<std::unique_ptr<GameObject>> doomed;
    doomed.reserve(subtree.size());
    for (GameObject* go : subtree) {
        if (std::unique_ptr<GameObject> slot = TakeSlot(*go)) doomed.push_back(std::move(slot));
    }
    CompactIfSparse();
    for (auto& go : doomed) go->transform->children.clear();   // children die in this same batch
    doomed.clear();
}

void Scene::FlushDestroyed() {
    for (int round = 0; round < MAX_DESTROY_ROUNDS; ++round) {
        if (destroyQueue.empty() && componentDestroyQueue.empty()) return;
        std::vector<Handle<Component>> components;
        components.swap(componentDestroyQueue);
        for (const auto& h : components) {
            Component* c = h.Resolve();
            if (c == nullptr || c->GetGameObject().IsDestroyed()) continue;
            c->GetGameObject().GetScene().DestroyComponentNow(*c);   // its scene now, if it moved since
        }
        std::vector<Handle<GameObject>> queue;
        queue.swap(destroyQueue);
        for (const auto& h : queue) {
            GameObject* go = h.Resolve();
            if (go == nullptr) continue;
            go->GetScene().DestroyNow(*go);   // its scene now, if it moved since
        }
    }
    Debug::LogErrorFormat("Scene \"{}\": destruction kept queueing more; the rest waits for next frame", name);
}

// ---- free functions --------------------------------------------------------

void Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(*object, subtree);
    for (GameObject* go : subtree) go->destroyPending = true;
    object->GetScene().destroyQueue.emplace_back(object);
}

void Destroy(Component* component) {
    if (component == nullptr || component->destroyPending) return;
    if (component == &component->GetTransform()) {
        Debug::LogErrorFormat("Can't destroy the Transform of \"{}\"; destroy the object instead",
                              component->GetGameObject().GetName());
        return;
    }
    component->destroyPending = true;
    component->GetGameObject().GetScene().componentDestroyQueue.emplace_back(component);
}

void DestroyImmediate(GameObject* object) {
    if (object == nullptr) return;
    Scene& scene = object->GetScene();
    if (scene.IsIterating()) {
        Debug::LogWarningFormat("DestroyImmediate of \"{}\" during a frame pass; destroyed at the end of the frame",
                                object->GetName());
        Destroy(object);
        return;
    }
    scene.DestroyNow(*object);
}

}  // namespace engine
