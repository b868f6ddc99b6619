#pragma once
// Templates are the game's prefabs: named factories that build a GameObject tree from code
// and authored data. Instantiate makes the root object (named after the template), lets the
// factory fill it in, and only then awakes the whole tree, so no Awake sees a half-built object.
// A template of canvas elements (a hand pointer, a story box) asks for a canvas object as its
// root, so the tree it builds is placed by RectTransforms from the top.
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

enum class TemplateRoot { Plain, CanvasObject };

class Templates {
public:
    using Factory = std::function<void(GameObject&)>;

    // Registers (or replaces) a template; `root` says what kind of object its root is.
    static void Register(std::string name, Factory factory, TemplateRoot root = TemplateRoot::Plain);
    static bool Has(std::string_view name);
    static void Unregister(std::string_view name);
    static std::vector<std::string> Names();  // sorted

    // A new instance under `parent` (or at the root of the active scene). Null, with
    // "Can't find template ..." logged, for an unknown name or when no scene is active.
    // An instance made inactive is built with its root switched off: nothing of it wakes or is
    // enabled until it is activated (what a pool that switches its new objects off at once wants).
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr, bool active = true);
};

// Shorthand for Templates::Instantiate.
inline GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr, bool active = true) {
    return Templates::Instantiate(templateName, parent, active);
}

}  // namespace engine
