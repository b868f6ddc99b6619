#pragma once
#include <string_view>

namespace engine { class Transform; }

namespace kuvo::ExtensionMethods {

// The child that Transform::Find gives for `name` (a name or a path) below `transform`; else the
// first transform of the hierarchy under it (itself first, inactive objects included, depth
// first) whose object name contains `name` (case-sensitive); else null.
engine::Transform* FindEx(engine::Transform& transform, std::string_view name);

}  // namespace kuvo::ExtensionMethods
