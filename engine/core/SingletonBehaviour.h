#pragma once
// Singleton component bases. Derive as `class Shop : public SceneSingleton<Shop>` and put
// start-up code in OnSingletonAwake / clean-up in OnSingletonDestroy: a duplicate never
// runs them.
//
// - SceneSingleton<T>: the instance is set when the first one wakes; a second instance destroys
//   its own object (with a warning); the instance is cleared when it is destroyed.
// - PersistentSingleton<T>: the same, and its object is moved to the root and kept across
//   scene loads.
// - LazySceneSingleton<T>: a SceneSingleton whose Instance() creates it, on a new object of the
//   active scene, when none exists.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

namespace detail {
// The unqualified class name of T, for logs and for objects made on demand.
template <typename T> std::string SingletonName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

template <typename T> class SceneSingleton : public Component {
public:
    // The live instance, or null (never dangling: a destroyed instance reads as null).
    static T* Instance() { return instance.Resolve(); }
    static bool HasInstance() { return instance.IsAlive(); }

    void Awake() final {
        T* current = instance.Resolve();
        if (current != nullptr && current != this) {
            duplicate = true;
            Debug::LogWarningFormat("A second {} on \"{}\" destroys its object", detail::SingletonName<T>(),
                                    GetGameObject().GetName());
            Destroy(&GetGameObject());
            return;
        }
        instance = Handle<T>(static_cast<T*>(this));
        OnSingletonAwake();
    }

    void OnDestroy() final {
        if (duplicate) return;
        OnSingletonDestroy();
        if (instance.Resolve() == this) instance.Reset();
    }

    bool IsDuplicate() const { return duplicate; }

protected:
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

private:
    inline static Handle<T> instance;
    bool duplicate = false;
};

template <typename T> class PersistentSingleton : public SceneSingleton<T> {
protected:
    // Derived classes that override this call PersistentSingleton<T>::OnSingletonAwake() first.
    void OnSingletonAwake() override {
        Transform& t = this->GetTransform();
        if (t.GetParent() != nullptr) t.SetParent(nullptr, true);
        this->GetGameObject().DontDestroyOnLoad();
    }
};

template <typename T> class LazySceneSingleton : public SceneSingleton<T> {
public:
    // The instance; when none exists, the first T of the active scene, else a new object
    // named after T carrying a new T. Null (logged) when no scene is active.
    static T* Instance() {
        if (T* existing = SceneSingleton<T>::Instance()) return existing;
        Scene* scene = SceneManager::GetActiveScene();
        if (scene == nullptr) {
            Debug::LogWarningFormat("Can't create {}: no active scene", detail::SingletonName<T>());
            return nullptr;
        }
        if (T* found = scene->FindObjectOfType<T>(true)) return found;
        GameObject& go = scene->CreateGameObject(detail::SingletonName<T>());
        T& created = go.AddComponent<T>();
        return &created;
    }
};

}  // namespace engine
