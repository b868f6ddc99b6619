#pragma once
// A scene owns its GameObjects. Scenes are built by code: SceneManager keeps one builder
// per scene name. The persistent scene holds objects marked DontDestroyOnLoad.
#include "engine/core/GameObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();   // destroys every object (OnDisable, OnDestroy) in reverse creation order
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }
    bool IsLoaded() const { return loaded; }

    // New root object (or child of `parent`, in the parent's scene); active, and awoken at once
    // when the scene is loaded and no batch is open.
    GameObject& CreateGameObject(std::string objectName, Transform* parent = nullptr);
    GameObject& CreateUIObject(std::string objectName, Transform* parent = nullptr);  // with a RectTransform

    // Objects without a parent, in sibling order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int GetRootCount() const { return static_cast<int>(roots.size()); }
    // Every object of the scene, roots and children, in creation order.
    int GetObjectCount() const;
    // First object (active or not) with that name, searching roots depth first; path "a/b/c" allowed.
    GameObject* FindGameObject(std::string_view nameOrPath) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : GetRootGameObjects())
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    // While a batch is open, new objects and components are not awoken; closing the last batch
    // awakes them all (in creation order), so a whole tree is built before any Awake runs.
    void BeginBatch() { ++batchDepth; }
    void EndBatch();
    bool CanAwake() const { return loaded && batchDepth == 0; }

    // Engine internals, called by the frame loop.
    void RunStarts();                        // Start of components that became active since
    void RunUpdates();
    void RunFixedUpdates();
    void RunLateUpdates();
    void FlushDestroyed();                   // end of frame: remove objects marked for destruction
    void MarkLoaded();                       // runs every pending Awake/OnEnable, then allows Starts
    bool IsIterating() const { return iterating > 0; }

    void MoveIn(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> MoveOut(GameObject& object);

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject* object);
    friend void Destroy(Component* component);
    friend void DestroyImmediate(GameObject* object);

    GameObject& MakeObject(std::string objectName, Transform* parent, bool rectTransform);
    enum class Pass { Update, FixedUpdate, LateUpdate };
    void RunPass(Pass pass);
    // Drops the empty slots left by objects that went, renumbering the rest; only when at least
    // half the list is empty, so removing objects one by one stays linear overall.
    void CompactIfSparse();
    void Compact();
    // Takes the object out of the list, leaving an empty slot (compacted when safe).
    std::unique_ptr<GameObject> TakeSlot(GameObject& object);
    void AddSlot(std::unique_ptr<GameObject> object);
    void DestroyNow(GameObject& root);
    void DestroyComponentNow(Component& component);
    void RemoveRoot(Transform& transform);
    void QueueStart(Component& component) { pendingStart.emplace_back(&component); }
    void MarkPassesInUse(const GameObject& object);
    void QueueAwake(Component& component) { pendingAwake.emplace_back(&component); }

    std::string name;
    bool loaded = false;
    int batchDepth = 0;
    int iterating = 0;
    size_t emptySlots = 0;                              // null entries in `objects`
    std::vector<std::unique_ptr<GameObject>> objects;   // every object, roots and children; null = gone
    // Per pass (Update, FixedUpdate, LateUpdate), one bit per object slot: some component of the
    // object may still use the pass. Cleared once every component's class proved it has no use for
    // the pass (or while the object is inactive), set again when a component is added or the object
    // is activated. Bits, not a byte per object: a pass steps over the thousands of tiles and
    // blocks that never update 64 at a time, without touching them.
    static constexpr size_t PASS_COUNT = 3;
    std::array<std::vector<uint64_t>, PASS_COUNT> passesInUse;
    void SetPassesInUse(size_t slot);
    void ClearPassesInUse(size_t slot);
    std::vector<Transform*> roots;                      // sibling order of the root objects
    std::vector<Handle<Component>> pendingAwake;        // created while awaking was held back
    std::vector<Handle<Component>> spareAwake;          // empty; keeps its storage between batches
    std::vector<Handle<Component>> pendingStart;        // enabled, not started yet
    std::vector<Handle<Component>> spareStart;          // empty; keeps its storage between frames
    std::vector<Handle<GameObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;
};

// Destroys an object (or a component) at the end of the current frame, children with their
// parent. Null and repeated calls are ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once (tests, teardown). While its scene is iterating the call is deferred instead.
void DestroyImmediate(GameObject* object);

}  // namespace engine
