#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <span>
#include <unordered_set>

namespace engine {
namespace {
GameObject::TransformFactory rectTransformFactory = nullptr;

// Every tag ever given, once; never freed, so an object's pointer to its tag stays good. Making an
// object then copies no string for its tag.
struct TagTable {
    std::unordered_set<std::string> tags;
    const std::string* untagged = &*tags.insert("Untagged").first;
};
TagTable& Tags() {
    static auto* table = new TagTable();
    return *table;
}

// The children as they are now: a callback may reparent them while they are visited. Most
// objects have a few, kept on the stack.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<Transform*>& children) {
        if (children.size() <= LOCAL) {
            std::copy(children.begin(), children.end(), local);
            view = std::span<Transform* const>(local, children.size());
        } else {
            spill = children;
            view = spill;
        }
    }
    std::span<Transform* const> Get() const { return view; }

private:
    static constexpr size_t LOCAL = 8;
    Transform* local[LOCAL];
    std::vector<Transform*> spill;
    std::span<Transform* const> view;
};
}

void GameObject::SetRectTransformFactory(TransformFactory factory) { rectTransformFactory = factory; }

GameObject::GameObject(Scene& owningScene, std::string objectName, bool rectTransform)
    : scene(&owningScene), name(std::move(objectName)), tag(Tags().untagged) {
    std::unique_ptr<Transform> t;
    if (rectTransform && rectTransformFactory != nullptr) t = rectTransformFactory();
    if (rectTransform && t == nullptr) {
        Debug::LogErrorFormat("Can't make a RectTransform for \"{}\": no canvas toolkit registered", name);
    }
    if (t == nullptr) t = std::make_unique<Transform>();
    // The transform has no lifecycle of its own; it counts as awake and started from the outset.
    components.reserve(4);   // the transform and the few components most objects get
    t->owner = this;
    t->awoken = true;
    t->started = true;
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order, the transform last.
    while (!components.empty()) components.pop_back();
}

void GameObject::SetTag(std::string value) {
    if (*tag == value) return;
    tag = &*Tags().tags.insert(std::move(value)).first;
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Debug::LogErrorFormat("Layer {} of \"{}\" is outside 0..31; kept {}", value, name, layer);
        return;
    }
    layer = value;
}

bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = transform; t != nullptr; t = t->GetParent()) {
        if (!t->GetGameObject().activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool was = IsActiveInHierarchy();
    activeSelf = value;
    transform->OnHierarchyChanged();
    const bool now = IsActiveInHierarchy();
    if (was == now) return;
    if (now) RunActivation();
    else RunDeactivation(true);
}

// Awake (first time) and OnEnable of every component of this subtree that is now active.
void GameObject::RunActivation() {
    if (!activeSelf || destroyPending) return;
    scene->MarkPassesInUse(*this);   // an inactive object was left out of the per-frame passes
    for (size_t i = 1; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.awoken) {
            if (!scene->CanAwake()) {   // the batch's end awakes it
                scene->QueueAwake(c);
                continue;
            }
            c.awoken = true;
            c.Awake();
        }
        if (c.enabled && !c.enabledCalled && !c.destroyPending && IsActiveInHierarchy()) {
            c.enabledCalled = true;
            c.OnEnable();
            if (!c.started) c.GetGameObject().scene->QueueStart(c);
        }
    }
    if (transform->GetChildren().empty()) return;
    // Copied: an OnEnable may reparent children.
    const ChildrenSnapshot kids(transform->GetChildren());
    for (Transform* child : kids.Get()) {
        GameObject& go = child->GetGameObject();
        if (go.IsActiveInHierarchy()) go.RunActivation();
    }
}

void GameObject::RunDeactivation(bool isRoot) {
    if (!isRoot && !activeSelf) return;   // that subtree was inactive already
    for (size_t i = 1; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.enabledCalled) continue;
        c.enabledCalled = false;
        c.StopAllRoutines();
        c.OnDisable();
    }
    if (transform->GetChildren().empty()) return;
    const ChildrenSnapshot kids(transform->GetChildren());
    for (Transform* child : kids.Get()) {
        GameObject& go = child->GetGameObject();
        if (!go.IsActiveInHierarchy()) go.RunDeactivation(false);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    scene->MarkPassesInUse(*this);
    if (!scene->CanAwake()) {
        // Held back to the batch's end; a component of an object switched off (a pooled piece
        // built inactive) waits for the object's first activation instead, which queues it then
        // if a batch is still open, so the batch's end doesn't look it over for nothing.
        if (!destroyPending && IsActiveInHierarchy()) scene->QueueAwake(c);
        return;
    }
    if (!IsActiveInHierarchy() || destroyPending) return;   // awoken when first activated
    c.awoken = true;
    c.Awake();
    if (c.enabled && !c.enabledCalled && !c.destroyPending && IsActiveInHierarchy()) {
        c.enabledCalled = true;
        c.OnEnable();
        if (!c.started) scene->QueueStart(c);
    }
}

void GameObject::SetSceneRecursive(Scene& newScene) {
    scene = &newScene;
    for (Transform* child : transform->GetChildren()) child->GetGameObject().SetSceneRecursive(newScene);
}

void GameObject::DontDestroyOnLoad() {
    if (transform->GetParent() != nullptr) {
        Debug::LogWarningFormat("DontDestroyOnLoad works on root objects only; \"{}\" stays in its scene", name);
        return;
    }
    Scene& persistent = SceneManager::GetPersistentScene();
    if (scene == &persistent) return;
    Scene& from = *scene;
    // Collect the subtree first: MoveOut clears parent links of nothing, but walks the scene list.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.push_back(go);
        for (Transform* child : go->transform->GetChildren()) stack.push_back(&child->GetGameObject());
    }
    from.RemoveRoot(*transform);
    for (GameObject* go : subtree) persistent.MoveIn(from.MoveOut(*go));
    SetSceneRecursive(persistent);
    persistent.roots.push_back(transform);

    // Starts and destroys that were queued in the old scene follow the objects.
    auto follow = [&](auto& fromList, auto& toList) {
        for (auto& h : fromList) {
            auto* obj = h.Resolve();
            if (obj != nullptr && &obj->GetGameObject().GetScene() == &persistent) { toList.push_back(h); h.Reset(); }
        }
    };
    follow(from.pendingStart, persistent.pendingStart);
    follow(from.pendingAwake, persistent.pendingAwake);
    follow(from.componentDestroyQueue, persistent.componentDestroyQueue);
    for (auto& h : from.destroyQueue) {
        GameObject* go = h.Resolve();
        if (go != nullptr && &go->GetScene() == &persistent) { persistent.destroyQueue.push_back(h); h.Reset(); }
    }
    // Objects awaiting their Awake in a scene still building get it from the persistent scene now.
    if (persistent.CanAwake() && !persistent.pendingAwake.empty()) {
        persistent.BeginBatch();
        persistent.EndBatch();
    }
}

// ---- Component -------------------------------------------------------------

Component::~Component() {
    if (routineCount > 0) StopAllRoutines();
}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

Scene* Component::GetScene() const { return owner != nullptr ? &owner->GetScene() : nullptr; }

bool Component::IsActiveAndEnabled() const {
    return enabled && owner != nullptr && owner->IsActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!awoken || owner == nullptr) return;
    if (value) {
        if (!enabledCalled && !destroyPending && owner->IsActiveInHierarchy()) {
            enabledCalled = true;
            OnEnable();
            if (!started) owner->scene->QueueStart(*this);
        }
    } else if (enabledCalled) {
        enabledCalled = false;
        StopAllRoutines();
        OnDisable();
    }
}

}  // namespace engine
