/*
 * Turns an input axis into one of four directions and picks the control that a move that way
 * selects. Candidates are gathered for a scope, kept only if a hit test at their centre lands on
 * them, and then scored by their offset from the current control. Nothing is remembered between
 * calls: FindFirst and FindInDirection trust the list they are given and don't test reachability
 * again, so it should be gathered afresh for each move. Positions are screen pixels with y
 * pointing up.
 */
#include "engine/ui/Navigation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// How much a step off the line of the move costs against a step along it: a control straight
// ahead wins over a nearer one far off to the side.
constexpr float OFF_LINE_WEIGHT = 2.0f;
// Controls closer than this along the move count as beside, not ahead (pixels).
constexpr float AHEAD_MARGIN = 1.0f;

const RectTransform* RectOfObject(const GameObject& object) {
    return dynamic_cast<const RectTransform*>(&object.GetTransform());
}

// An object without a RectTransform gets a NaN centre, which FindInDirection turns down both as
// origin and as candidate.
glm::vec2 CentreOf(const Selectable& selectable) {
    const RectTransform* rect = RectOfObject(selectable.GetGameObject());
    return rect != nullptr ? rect->GetWorldRect().Center() : glm::vec2(std::numeric_limits<float>::quiet_NaN());
}

// The walk starts at the object itself, so a control sitting on the scope's root counts as inside
// it.
bool IsBelow(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        if (&t->GetGameObject() == &root) return true;
    return false;
}

}  // namespace

MoveDirection Navigation::DirectionOf(glm::vec2 axis) {
    // The threshold applies to the length, not to each component: (0.4, 0.4) has length 0.57 and
    // passes.
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y) || glm::length(axis) < AXIS_THRESHOLD)
        return MoveDirection::None;
    // An exact diagonal counts as horizontal, so (0.4, 0.4) gives Right.
    if (std::abs(axis.x) >= std::abs(axis.y)) return axis.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return axis.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

glm::vec2 Navigation::VectorOf(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left: return {-1.0f, 0.0f};
        case MoveDirection::Right: return {1.0f, 0.0f};
        case MoveDirection::Up: return {0.0f, 1.0f};
        case MoveDirection::Down: return {0.0f, -1.0f};
        case MoveDirection::None: break;
    }
    return {0.0f, 0.0f};
}

bool Navigation::IsReachable(const Selectable& selectable) {
    if (!selectable.IsActiveAndEnabled() || !selectable.IsInteractable()) return false;
    const GameObject& object = selectable.GetGameObject();
    // Written as a negated comparison so that a NaN alpha is refused too.
    if (!(CanvasGroup::Combined(object).Alpha > 0.0f)) return false;
    const glm::vec2 centre = CentreOf(selectable);
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
    if (!screen.Contains(centre)) return false;
    std::vector<GraphicHit> hits;
    UISystem::RaycastAll(centre, hits);
    if (hits.empty()) return false;
    GameObject* top = &hits.front().Target->GetGameObject();
    // The topmost hit may be a child of the control, such as its label, so the search climbs to
    // the nearest select handler. If that is another object, this control is covered or the press
    // belongs to a control nested in it.
    return FindEventHandler<ISelectHandler>(top) == &object;
}

bool Navigation::IsInScope(const Selectable& selectable, const NavigationScope& scope) {
    if (!scope.Everything) {
        const GameObject* root = scope.Root.Resolve();
        if (root == nullptr || !IsBelow(selectable.GetGameObject(), *root)) return false;
    }
    return IsReachable(selectable);
}

void Navigation::FindCandidates(const NavigationScope& scope, std::vector<Selectable*>& out) {
    out.clear();
    auto collect = [&out](const GameObject& root) {
        for (Selectable* selectable : root.GetComponentsInChildren<Selectable>())
            if (IsReachable(*selectable)) out.push_back(selectable);
    };
    if (!scope.Everything) {
        if (const GameObject* root = scope.Root.Resolve(); root != nullptr && root->IsActiveInHierarchy())
            collect(*root);
        return;
    }
    // Nested canvases are walked with their root canvas.
    for (Canvas* canvas : Canvas::GetSortedCanvases())
        if (canvas->IsRootCanvas()) collect(canvas->GetGameObject());
}

Selectable* Navigation::FindFirst(const NavigationScope& scope, const std::vector<Selectable*>& candidates) {
    // Matched against the candidates rather than returned directly, so a first choice that can't
    // be reached falls through to the front of the list.
    if (const GameObject* first = scope.FirstSelected.Resolve()) {
        for (Selectable* candidate : candidates)
            if (&candidate->GetGameObject() == first) return candidate;
    }
    return candidates.empty() ? nullptr : candidates.front();
}

Selectable* Navigation::FindInDirection(const Selectable& from, MoveDirection direction,
                                        const std::vector<Selectable*>& candidates) {
    const glm::vec2 ahead = VectorOf(direction);
    const glm::vec2 origin = CentreOf(from);
    if (ahead == glm::vec2(0.0f) || !std::isfinite(origin.x)) return nullptr;
    Selectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    for (Selectable* candidate : candidates) {
        if (candidate == &from) continue;
        const glm::vec2 offset = CentreOf(*candidate) - origin;
        const float along = glm::dot(offset, ahead);
        // The negated test also skips candidates whose NaN centre makes `along` NaN.
        if (!(along > AHEAD_MARGIN)) continue;
        // The cross product with a unit vector gives the distance off the line of the move.
        const float across = std::abs(offset.x * ahead.y - offset.y * ahead.x);
        // A control 300 ahead and in line costs 300; one 100 ahead but 150 aside costs 100 + 2 *
        // 150 = 400 and loses.
        const float cost = along + OFF_LINE_WEIGHT * across;
        // Strictly less, so on equal cost the earlier candidate wins.
        if (cost < bestCost) {
            bestCost = cost;
            best = candidate;
        }
    }
    return best;
}

}  // namespace engine
