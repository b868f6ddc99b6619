#pragma once
// Singleton components: one role slot per type (SingletonSlot) and the duplicate rule, with the
// bases that put a policy over it. Which base to use:
//
// - SceneSingleton<T>: a manager that belongs to one scene and is reached through Instance()
//   (a map or level controller, the record store's manager, the analytics layer). The first
//   one to wake takes the role; a second destroys its own object, with a warning, and never runs
//   OnSingletonAwake / OnSingletonDestroy. Instance() is null before it wakes and once it is gone.
// - PersistentSingleton<T>: the same for a manager that lives for the whole run (the game
//   manager, the loader, audio, the pools): its object moves to the root and survives scene
//   loads; the copies in later scenes destroy themselves.
// - LazySceneSingleton<T>: a SceneSingleton whose Instance() makes one on the active scene when
//   there is none. Only for helper services the game's rules say are created on first use
//   (the utility and game-feature helpers); never for a manager, a store or a handler, whose
//   absence must read as null rather than conjure an empty one.
// - kuvo::Singleton<T> (game/core/singleton): the game's own base for its data store and the
//   home-screen handlers. The same slot with the game's rules: Instance() already reads null
//   once Destroy was requested, a duplicate is destroyed silently and still runs the derived
//   Awake (IsDuplicate() tells), an authored flag keeps the object across loads, nothing is lazy.
//
//   class MapManager final : public engine::SceneSingleton<MapManager> {
//       void OnSingletonAwake() override { ... }     // not run on a duplicate
//   };
//   if (MapManager* maps = MapManager::Instance()) maps->Load();
//
// A destroyed holder never dangles: the slot is a handle, so a role whose object went reads as
// free and the next component of the type to wake takes it.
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
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

// How a base treats its role.
struct SingletonPolicy {
    // A holder whose object has its Destroy requested counts as absent at once (instead of at the
    // end of the frame, when the object goes): Instance() reads null and a newcomer may take the role.
    bool AbsentOnceDestroyRequested = false;
    bool WarnOnDuplicate = true;
};

// The role slot of type T: which component holds it. Main thread only.
template <typename T> class SingletonSlot {
public:
    // The holder, or null when there is none (never woke, or gone under the policy).
    static T* Find(const SingletonPolicy& policy) {
        T* holder = slot.Resolve();
        if (holder == nullptr) return nullptr;
        if (policy.AbsentOnceDestroyRequested && holder->GetGameObject().IsDestroyed()) return nullptr;
        return holder;
    }

    // The duplicate rule, run when `candidate` wakes. True when it holds the role now (the role
    // was free, or already its own); false when another live component holds it, in which case
    // the candidate's object is destroyed (at the end of the frame, like every Destroy).
    static bool Claim(T& candidate, const SingletonPolicy& policy) {
        T* holder = Find(policy);
        if (holder != nullptr && holder != &candidate) {
            if (policy.WarnOnDuplicate)
                Debug::LogWarningFormat("A second {} on \"{}\" destroys its object", detail::SingletonName<T>(),
                                        candidate.GetGameObject().GetName());
            Destroy(&candidate.GetGameObject());
            return false;
        }
        slot = Handle<T>(&candidate);
        return true;
    }

    // Frees the role when `holder` has it (from its OnDestroy). Optional: a gone holder reads as
    // absent anyway.
    static void Release(const T& holder) {
        if (slot.Resolve() == &holder) slot.Reset();
    }

private:
    inline static Handle<T> slot;
};

template <typename T> class SceneSingleton : public Component {
public:
    static constexpr SingletonPolicy POLICY{};

    // The live instance, or null (never dangling: a destroyed instance reads as null).
    static T* Instance() { return SingletonSlot<T>::Find(POLICY); }
    static bool HasInstance() { return Instance() != nullptr; }

    void Awake() final {
        if (!SingletonSlot<T>::Claim(static_cast<T&>(*this), POLICY)) {
            duplicate = true;
            return;
        }
        OnSingletonAwake();
    }

    void OnDestroy() final {
        if (duplicate) return;
        OnSingletonDestroy();
        SingletonSlot<T>::Release(static_cast<const T&>(*this));
    }

    bool IsDuplicate() const { return duplicate; }

protected:
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

private:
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
