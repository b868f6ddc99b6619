#pragma once
// Base of the scene components that exist once and are reached through Instance(): the data
// store, the home manager and the home-screen handlers. The first component of type T to wake
// takes the role; a later one destroys its own object (at the end of the frame, so the derived
// class's own Awake code after the base call still runs on it -- IsDuplicate() tells it apart).
// With dontDestroyOnLoad set the object survives scene loads. Nothing is ever created lazily:
// Instance() is null until the owner wakes, and again once its object is destroyed.
//
//   class HomeManager final : public Singleton<HomeManager> {
//       void Awake() override { Singleton::Awake(); ... }
//   };
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace kuvo {

template <typename T>
class Singleton : public engine::Component {
public:
    // The live owner of the role, or null. Never searches the scene and never creates one.
    static T* Instance() {
        T* owner = instance.Resolve();
        if (owner == nullptr || owner->GetGameObject().IsDestroyed()) return nullptr;
        return owner;
    }

    void Awake() override {
        if (Instance() != nullptr) {
            duplicate = true;
            engine::Destroy(&GetGameObject());
            return;
        }
        instance = engine::Handle<T>(static_cast<const T*>(this));
        if (dontDestroyOnLoad) GetGameObject().DontDestroyOnLoad();
    }

    // True on a second component that found the role taken and is being destroyed.
    bool IsDuplicate() const { return duplicate; }
    bool GetDontDestroyOnLoad() const { return dontDestroyOnLoad; }
    // Authored per object; read when the component wakes.
    void SetDontDestroyOnLoad(bool value) { dontDestroyOnLoad = value; }

protected:
    bool dontDestroyOnLoad = false;

private:
    static inline engine::Handle<T> instance;
    bool duplicate = false;
};

}  // namespace kuvo
