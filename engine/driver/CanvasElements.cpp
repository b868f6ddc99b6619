/*
 * Works out which canvas objects a driver script can press, and puts into words why another one
 * can't be. FindReachable refreshes the layout, walks each sorted canvas for objects with pointer
 * handlers and keeps those that Assess passes. TryResolve takes the first match among them, and
 * only on a miss searches the scenes for the object to build the reason. Rectangles stay in the
 * event system's upward y until they are printed or written out, where y is flipped against the
 * screen height.
 */
#include "engine/driver/CanvasElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Only enabled components count. An object whose handlers are all disabled is no element, and its
// texts then belong to the element above it.
bool TakesPointerEvents(const GameObject& object) {
    for (const auto& component : object.GetAllComponents()) {
        if (!component->IsEnabled()) continue;
        Component* c = component.get();
        if (dynamic_cast<IPointerClickHandler*>(c) != nullptr || dynamic_cast<IPointerDownHandler*>(c) != nullptr ||
            dynamic_cast<IBeginDragHandler*>(c) != nullptr || dynamic_cast<IDragHandler*>(c) != nullptr)
            return true;
    }
    return false;
}

GameObject* ParentOf(const GameObject& object) {
    Transform* parent = object.GetTransform().GetParent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

// The element a press on `hit` goes to: the nearest object from it up that takes pointer events.
GameObject* ElementAbove(GameObject* hit) {
    for (GameObject* object = hit; object != nullptr; object = ParentOf(*object))
        if (object->IsActiveInHierarchy() && TakesPointerEvents(*object)) return object;
    return nullptr;
}

// Rich text is reduced to the joined text of its runs, so a script names the text as it is shown,
// without the markup.
std::string ShownText(const Text& text) {
    if (!text.GetSupportRichText()) return text.GetText();
    std::string shown;
    for (const TextRun& run : Text::ParseRichText(text.GetText(), TextRun{})) shown += run.Text;
    return shown;
}

// Texts on `object` and below it, leaving out child elements, which show their own.
void CollectTexts(const GameObject& object, bool isElement, std::vector<std::string>& out) {
    // The object's own flag is enough: the walk comes down from the element, so an inactive object
    // on the way has already stopped it.
    if (!object.IsActiveSelf()) return;
    // The starting element takes pointer events itself, so isElement exempts it from the test that
    // cuts off elements nested in it.
    if (!isElement && TakesPointerEvents(object)) return;
    for (const Text* text : object.GetComponents<Text>()) {
        if (!text->IsEnabled()) continue;
        std::string shown = ShownText(*text);
        if (!shown.empty()) out.push_back(std::move(shown));
    }
    for (const Transform* child : object.GetTransform().GetChildren()) CollectTexts(child->GetGameObject(), false, out);
}

// Elements of one sorting canvas; nested canvases that sort on their own are walked on their own.
void CollectCandidates(GameObject& object, bool isRoot, std::vector<GameObject*>& out) {
    if (!object.IsActiveSelf()) return;
    // The canvas the walk began at may override sorting itself, so only objects below it are
    // tested. Without this return, the elements of a nested sorting canvas would be collected in
    // its parent's walk as well as in its own.
    if (!isRoot) {
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested != nullptr && nested->IsEnabled() && nested->overrideSorting) return;
    }
    if (TakesPointerEvents(object)) out.push_back(&object);
    for (Transform* child : object.GetTransform().GetChildren()) CollectCandidates(child->GetGameObject(), false, out);
}

// On a screen 720 pixels high, y = 700 becomes 20.
glm::vec2 ToWindowPoint(glm::vec2 screen) { return {screen.x, static_cast<float>(Screen::GetHeight()) - screen.y}; }

std::string PointText(glm::vec2 screen) {
    const glm::vec2 p = ToWindowPoint(screen);
    return fmt::format("({:.0f}, {:.0f})", p.x, p.y);
}

// Why is set only when Reachable is false. Path and texts are filled in either case, but
// ScreenRect stays at its default when a check before the layout one fails.
struct Assessment {
    bool Reachable = false;
    std::string Why;
    CanvasElement Element;
};

// The first check that fails supplies the reason, worded to follow the object's path, as in
// "Canvas/BtnPlay is not active". The hit test comes last because it needs a centre that is on
// screen.
Assessment Assess(GameObject& object) {
    Assessment a;
    a.Element.Object = Handle<GameObject>(&object);
    a.Element.Path = CanvasElements::GetPath(object);
    CollectTexts(object, true, a.Element.Texts);
    if (!a.Element.Texts.empty()) a.Element.Text = a.Element.Texts.front();
    auto fail = [&a](std::string why) {
        a.Why = std::move(why);
        return a;
    };

    if (!object.IsActiveInHierarchy()) return fail("is not active");
    if (!TakesPointerEvents(object)) return fail("takes no pointer events");
    const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
    if (rect == nullptr) return fail("is not a canvas element");
    for (const Selectable* selectable : object.GetComponents<Selectable>())
        if (selectable->IsEnabled() && !selectable->IsInteractable()) return fail("is not interactable");
    // Written as "not greater than 0" so that a NaN alpha counts as faded out too.
    if (!(CanvasGroup::Combined(object).Alpha > 0.0f)) return fail("is faded out (its canvas groups' alpha is 0)");

    a.Element.ScreenRect = rect->GetWorldRect();
    const glm::vec2 centre = a.Element.ScreenRect.Center();
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
    if (!screen.Contains(centre)) return fail(fmt::format("has its centre {} off screen", PointText(centre)));

    const std::vector<GameObject*> hits = EventSystem::RaycastAll(centre);
    if (hits.empty())
        return fail(fmt::format("takes no press at its centre {}: nothing there is hit", PointText(centre)));
    // The front hit may be a label inside the element, so the climb from it has to end at this
    // very object. If it ends at another handler, or at none, the message names the object that
    // was hit, not the handler above it.
    if (ElementAbove(hits.front()) != &object)
        return fail(fmt::format("is covered at its centre {} by {}", PointText(centre),
                                CanvasElements::GetPath(*hits.front())));
    a.Reachable = true;
    return a;
}

// Both forms compare whole strings, case included: the text Play doesn't match an element showing
// "Play now". By text, a match with one of the element's texts is enough, not just the first.
bool Matches(const CanvasElement& element, const DriverTarget& target) {
    if (!target.ByText) return element.Path == target.Value;
    return std::find(element.Texts.begin(), element.Texts.end(), target.Value) != element.Texts.end();
}

template <typename Visit> void ForEachSceneRoot(Visit visit) {
    if (Scene* active = SceneManager::GetActiveScene())
        for (GameObject* root : active->GetRootGameObjects()) visit(*root);
    for (GameObject* root : SceneManager::GetPersistentScene().GetRootGameObjects()) visit(*root);
}

// The scenes' look-up also finds a bare name anywhere in a tree; callers compare the path.
GameObject* FindByPathOrName(std::string_view path) {
    GameObject* found = nullptr;
    if (Scene* active = SceneManager::GetActiveScene()) found = active->FindGameObject(path);
    if (found == nullptr) found = SceneManager::GetPersistentScene().FindGameObject(path);
    return found;
}

// The first object, active or not, with a text showing `value`.
GameObject* FindTextShowing(GameObject& object, const std::string& value) {
    // Unlike CollectTexts, this checks neither the active flag nor whether the text is enabled, so
    // a hidden label is still found and its element's state can be explained.
    for (const Text* text : object.GetComponents<Text>())
        if (ShownText(*text) == value) return &object;
    for (Transform* child : object.GetTransform().GetChildren())
        if (GameObject* found = FindTextShowing(child->GetGameObject(), value)) return found;
    return nullptr;
}

std::string ExplainPath(const std::string& path) {
    GameObject* object = FindByPathOrName(path);
    if (object == nullptr) return fmt::format("no object has the path {}", path);
    const std::string full = CanvasElements::GetPath(*object);
    // A bare name may have led to the object: for BtnPlay found at Canvas/BtnPlay, the message
    // suggests the full path.
    if (full != path)
        return fmt::format("no object has the path {} (a path starts at the scene's root: {}?)", path, full);
    // TryResolve has already failed to find the object among the reachable ones. If it passes
    // Assess now, its own state is fine and what is left is that no walk from a sorted canvas
    // reached it.
    const Assessment a = Assess(*object);
    return a.Reachable ? fmt::format("{} is not on a canvas that is drawn", path) : fmt::format("{} {}", path, a.Why);
}

std::string ExplainText(const std::string& value) {
    GameObject* holder = nullptr;
    ForEachSceneRoot([&](GameObject& root) {
        // ForEachSceneRoot has no early exit, so this test keeps the first find and skips the
        // search in later roots.
        if (holder == nullptr) holder = FindTextShowing(root, value);
    });
    if (holder == nullptr) return fmt::format("no element shows the text \"{}\"", value);
    GameObject* element = nullptr;
    // ElementAbove would pass over inactive objects. Here they must be found, so that Assess can
    // report that the element is not active.
    for (GameObject* o = holder; o != nullptr && element == nullptr; o = ParentOf(*o))
        if (TakesPointerEvents(*o)) element = o;
    if (element == nullptr)
        return fmt::format("the text \"{}\" is on {}, which takes no pointer events", value,
                           CanvasElements::GetPath(*holder));
    const Assessment a = Assess(*element);
    const std::string path = CanvasElements::GetPath(*element);
    return a.Reachable ? fmt::format("{} (showing \"{}\") is not on a canvas that is drawn", path, value)
                       : fmt::format("{} (showing \"{}\") {}", path, value, a.Why);
}

}  // namespace

Rect CanvasElement::GetWindowRect() const {
    // The flipped rectangle starts at its top edge, so YMax is subtracted, not Y: on a screen 720
    // high, a YMax of 150 gives y = 570.
    return {ScreenRect.X, static_cast<float>(Screen::GetHeight()) - ScreenRect.YMax(), ScreenRect.Width,
            ScreenRect.Height};
}

// Names are gathered from the object up to its root and joined in reverse. Siblings with equal
// names get equal paths, so a path may match several elements.
std::string CanvasElements::GetPath(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const GameObject* o = &object; o != nullptr; o = ParentOf(*o)) names.push_back(&o->GetName());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::vector<CanvasElement> CanvasElements::FindReachable() {
    // Layout may be stale since the last Input stage (this frame's Update moved things).
    UISystem::UpdateCanvases();
    std::vector<CanvasElement> reachable;
    for (Canvas* canvas : Canvas::GetSortedCanvases()) {
        std::vector<GameObject*> candidates;
        CollectCandidates(canvas->GetGameObject(), true, candidates);
        for (GameObject* candidate : candidates) {
            Assessment a = Assess(*candidate);
            if (a.Reachable) reachable.push_back(std::move(a.Element));
        }
    }
    return reachable;
}

// `why` is written only when nothing matches. The loop keeps the returned vector alive, which
// allows the match to be moved out of it.
std::optional<CanvasElement> CanvasElements::TryResolve(const DriverTarget& target, std::string& why) {
    for (CanvasElement& element : FindReachable())
        if (Matches(element, target)) return std::move(element);
    why = target.ByText ? ExplainText(target.Value) : ExplainPath(target.Value);
    return std::nullopt;
}

nlohmann::ordered_json CanvasElements::ToJson(const std::vector<CanvasElement>& elements) {
    // Hundredths of a pixel are plenty, and keep the numbers short.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    // Made an array explicitly, so an empty list is written as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CanvasElement& element : elements) {
        // The rounding is done in double: 12.3456 becomes 1234.56, then 1235, then 12.35. As a
        // float, the result would pick up stray digits again when widened for output.
        const Rect r = element.GetWindowRect();
        list.push_back(
            {{"path", element.Path},
             {"text", element.Text},
             {"rect", {{"x", round(r.X)}, {"y", round(r.Y)}, {"width", round(r.Width)}, {"height", round(r.Height)}}}});
    }
    return list;
}

}  // namespace engine
