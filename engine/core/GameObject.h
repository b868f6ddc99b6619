#pragma once
// A named object in a scene: a Transform (or RectTransform), a list of components it owns,
// a tag, a layer and an active flag. Created through Scene::CreateGameObject or Instantiate;
// destroyed with Destroy (takes effect at the end of the frame).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Transform;
class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name, bool rectTransform = false);
    ~GameObject() override;

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& GetTag() const { return *tag; }
    void SetTag(std::string value);
    bool CompareTag(std::string_view value) const { return *tag == value; }
    int GetLayer() const { return layer; }
    void SetLayer(int value);

    Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const { return *scene; }

    // Active flags: SetActive changes this object's own flag; it is active in the
    // hierarchy when it and all its parents are active. Changes run OnEnable/OnDisable
    // (and the first Awake) of the affected components.
    void SetActive(bool value);
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const;

    // Marked objects move to the persistent scene and survive scene loads. Only a root
    // object can be marked; a child logs a warning and stays where it is.
    void DontDestroyOnLoad();
    // Destroy was called; the object goes at the end of the frame.
    bool IsDestroyed() const { return destroyPending; }

    // How CreateUIObject makes its RectTransform (the canvas toolkit registers it).
    using TransformFactory = std::unique_ptr<Transform> (*)();
    static void SetRectTransformFactory(TransformFactory factory);

    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    template <typename T> T* GetComponent() const {
        for (const auto& c : components) if (auto* t = CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first through this object and its children; includeInactive=false skips inactive objects.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    using ComponentList = std::vector<std::unique_ptr<Component>, ObjectListAllocator<std::unique_ptr<Component>>>;
    const ComponentList& GetAllComponents() const { return components; }

private:
    // A final component class matches by its exact type, far cheaper than a dynamic_cast.
    template <typename T> static T* CastComponent(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject* object);
    void AttachComponent(std::unique_ptr<Component> component);
    // Lifecycle plumbing: see GameObject.cpp.
    void RunActivation();
    void RunDeactivation(bool isRoot);
    void SetSceneRecursive(Scene& newScene);

    Scene* scene;
    std::string name;
    // A game has a handful of tags over thousands of objects: each is kept once (see SetTag).
    const std::string* tag;
    int layer = 0;
    bool activeSelf = true;
    bool destroyPending = false;
    size_t sceneSlot = 0;                    // index in its scene's object list
    Transform* transform = nullptr;          // components[0]
    ComponentList components;                // its memory from the objects' free lists
};

}  // namespace engine

#include "engine/core/GameObject.inl"
