#pragma once
#include "engine/core/Transform.h"

namespace engine {

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform->GetChildren()) {
        if (T* found = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !IsActiveInHierarchy()) return out;
    for (T* own : GetComponents<T>()) out.push_back(own);
    for (Transform* child : transform->GetChildren()) {
        auto more = child->GetGameObject().template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform; t != nullptr; t = t->GetParent()) {
        if (T* found = t->GetGameObject().template GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
