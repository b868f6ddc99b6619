#pragma once
// A scene owns its GameObjects. Scenes are built by code: SceneManager keeps one builder
// per scene name. The persistent scene holds objects marked DontDestroyOnLoad.
#include "engine/core/GameObject.h"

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

    const std::string& GetName() const { return name; }
    bool IsLoaded() const { return loaded; }

    // New root object; active, and awoken at once when the scene is already loaded.
    GameObject& CreateGameObject(std::string objectName, Transform* parent = nullptr);
    GameObject& CreateUIObject(std::string objectName, Transform* parent = nullptr);  // with a RectTransform

    // Objects without a parent, in creation (sibling) order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // First object (active or not) with that name, searching roots depth first; path "a/b/c" allowed.
    GameObject* FindGameObject(std::string_view nameOrPath) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : GetRootGameObjects())
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    // Engine internals, called by the frame loop.
    void RunStarts();                        // Start of components that became active since
    void RunUpdates();
    void RunFixedUpdates();
    void RunLateUpdates();
    void FlushDestroyed();                   // end of frame: remove objects marked for destruction
    void MarkLoaded();                       // runs every pending Awake/OnEnable, then allows Starts

    void MoveIn(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> MoveOut(GameObject& object);

private:
    friend class GameObject;
    std::string name;
    bool loaded = false;
    std::vector<std::unique_ptr<GameObject>> objects;   // every object, roots and children
};

// Destroys an object (or a component) at the end of the current frame. Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once (tests, teardown). Avoid during iteration.
void DestroyImmediate(GameObject* object);

}  // namespace engine
