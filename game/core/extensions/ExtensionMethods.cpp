/*
 * Finds a transform by name, trying the exact lookup first and a recursive substring search only
 * when that gives null.
 */
#include "game/core/extensions/ExtensionMethods.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace kuvo::ExtensionMethods {

namespace {

engine::Transform* FindBySubstring(engine::Transform& transform, std::string_view name) {
    if (transform.GetGameObject().GetName().find(name) != std::string::npos) return &transform;
    for (engine::Transform* child : transform.GetChildren())
        if (engine::Transform* found = FindBySubstring(*child, name)) return found;
    return nullptr;
}

}  // namespace

engine::Transform* FindEx(engine::Transform& transform, std::string_view name) {
    // With children "BigStar" then "Star", "Star" gives the second one here, while "Sta" falls
    // through and gives "BigStar".
    if (engine::Transform* exact = transform.Find(name)) return exact;
    return FindBySubstring(transform, name);
}

}  // namespace kuvo::ExtensionMethods
