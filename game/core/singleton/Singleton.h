#pragma once
// Base of the scene components that exist once and are reached through Instance(): the data
// store, the home manager and the home-screen handlers (which base to use when:
// engine/core/SingletonBehaviour.h). The first component of type T to wake takes the role; a
// later one destroys its own object (at the end of the frame, so the derived class's own Awake
// code after the base call still runs on it -- IsDuplicate() tells it apart). With
// dontDestroyOnLoad set the object survives scene loads. Nothing is ever created lazily:
// Instance() is null until the owner wakes, and again once its object is destroyed (or its
// Destroy requested).
//
//   class HomeManager final : public Singleton<HomeManager> {
//       void Awake() override { Singleton::Awake(); ... }
//   };
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingletonBehaviour.h"

namespace kuvo {

template <typename T> class Singleton : public engine::Component {
public:
    // A destroyed holder counts as absent at once; a duplicate goes quietly.
    static constexpr engine::SingletonPolicy POLICY{.AbsentOnceDestroyRequested = true, .WarnOnDuplicate = false};

    // The live owner of the role, or null. Never searches the scene and never creates one.
    static T* Instance() { return engine::SingletonSlot<T>::Find(POLICY); }

    void Awake() override {
        if (!engine::SingletonSlot<T>::Claim(static_cast<T&>(*this), POLICY)) {
            duplicate = true;
            return;
        }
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
    bool duplicate = false;
};

}  // namespace kuvo
