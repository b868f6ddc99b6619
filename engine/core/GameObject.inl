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
    // Depth first, each object's own components before its children's, into one list.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& c : go->components)
            if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
        const auto& kids = go->transform->GetChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const GameObject& child = (*it)->GetGameObject();
            if (includeInactive || child.activeSelf) stack.push_back(&child);
        }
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
