#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

// RectTransform keeps the queued flag; the rebuilder alone reads and writes it.
struct LayoutRebuilderAccess {
    static bool IsQueued(const RectTransform& rect) { return rect.layoutQueued; }
    static void SetQueued(RectTransform& rect, bool value) { rect.layoutQueued = value; }
};

namespace {

// Size listeners that keep changing their own layout wait for the next call after this many
// rounds, so a frame always ends.
constexpr int MAX_ROUNDS = 8;
// The queue drops roots destroyed before their turn once it grows this long (and twice as
// long after each tidy), so a tree that is never laid out can't make it grow without end.
constexpr size_t FIRST_COMPACT_SIZE = 256;

// A rebuild's lists, kept between rebuilds so that a layout allocates only while it grows.
struct Scratch {
    std::vector<GameObject*> Objects;
    std::vector<ILayoutElement*> Elements;
    std::vector<UIBehaviour*> Controllers;  // fitters and groups, in hierarchy order
};

struct State {
    std::vector<Handle<RectTransform>> Queued;  // roots with layoutQueued set (and stale ones)
    std::vector<Handle<RectTransform>> Batch;   // the round being rebuilt
    // Roots on no canvas: the frame lays out canvases only. They stay queued, and go back to
    // the queue when a canvas comes or a canvas object moves.
    std::vector<Handle<RectTransform>> Parked;
    bool RetryParked = false;
    std::vector<std::unique_ptr<Scratch>> ScratchByDepth;  // a size listener may rebuild inside a rebuild
    size_t Depth = 0;
    size_t CompactAt = FIRST_COMPACT_SIZE;
    size_t ParkedCompactAt = FIRST_COMPACT_SIZE;
    bool Suppress = false;    // inside a rebuild: its own writes queue nothing
    bool Processing = false;  // inside RebuildDirtyLayouts
    long RebuildCount = 0;
};

// Never destroyed: scenes torn down at exit still announce their objects leaving.
State& S() {
    static State* state = new State();
    return *state;
}

bool HasEnabledController(const GameObject& object, bool groupsOnly) {
    for (const auto& component : object.GetAllComponents()) {
        const UIBehaviour* ui = AsUIBehaviour(component.get());
        if (ui == nullptr || !ui->IsEnabled()) continue;
        const UIKind kind = ui->GetUIKind();
        if (kind == UIKind::LayoutGroup || (!groupsOnly && kind == UIKind::ContentSizeFitter)) return true;
    }
    return false;
}

// The topmost rectangle of the chain of groups that places `rect`, or null when no group or
// fitter is involved.
RectTransform* FindLayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    for (RectTransform* parent = rect.GetParentRect();
         parent != nullptr && HasEnabledController(parent->GetGameObject(), true); parent = parent->GetParentRect()) {
        root = parent;
    }
    if (root == &rect && !HasEnabledController(rect.GetGameObject(), false)) return nullptr;
    return root;
}

bool HasQueuedAncestor(const RectTransform& rect) {
    for (const RectTransform* parent = rect.GetParentRect(); parent != nullptr; parent = parent->GetParentRect()) {
        if (LayoutRebuilderAccess::IsQueued(*parent)) return true;
    }
    return false;
}

// Objects of the tree in hierarchy order (parents before children), active ones only.
void Collect(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.IsActiveSelf()) return;
    out.push_back(&object);
    for (Transform* child : object.GetTransform().GetChildren()) Collect(child->GetGameObject(), out);
}

void CollectLayout(RectTransform& root, Scratch& scratch) {
    scratch.Objects.clear();
    scratch.Elements.clear();
    scratch.Controllers.clear();
    Collect(root.GetGameObject(), scratch.Objects);
    // One look at each component: what provides sizes, what places and what sizes itself.
    for (GameObject* object : scratch.Objects) {
        const size_t firstController = scratch.Controllers.size();
        for (const auto& component : object->GetAllComponents()) {
            UIBehaviour* ui = AsUIBehaviour(component.get());
            if (ui == nullptr || !ui->IsEnabled()) continue;
            if (ILayoutElement* element = ui->AsLayoutElement()) scratch.Elements.push_back(element);
            const UIKind kind = ui->GetUIKind();
            // An object sizes itself (fitter) before its group places its children.
            if (kind == UIKind::ContentSizeFitter) {
                const auto mine = scratch.Controllers.begin() + static_cast<std::ptrdiff_t>(firstController);
                scratch.Controllers.insert(mine, ui);
            } else if (kind == UIKind::LayoutGroup) {
                scratch.Controllers.push_back(ui);
            }
        }
    }
}

void RunLayout(const Scratch& scratch) {
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes bottom-up: children before the groups that add them up.
        for (auto it = scratch.Elements.rbegin(); it != scratch.Elements.rend(); ++it) {
            (*it)->CalculateLayoutInput(axis);
        }
        for (UIBehaviour* controller : scratch.Controllers) {
            if (controller->GetUIKind() == UIKind::ContentSizeFitter) {
                static_cast<ContentSizeFitter*>(controller)->SetLayout(axis);
            } else {
                static_cast<LayoutGroup*>(controller)->SetLayout(axis);
            }
        }
    }
}

void Compact(std::vector<Handle<RectTransform>>& list, size_t& compactAt) {
    std::erase_if(list, [](const Handle<RectTransform>& h) {
        const RectTransform* rect = h.Resolve();
        return rect == nullptr || !LayoutRebuilderAccess::IsQueued(*rect);
    });
    compactAt = std::max(FIRST_COMPACT_SIZE, list.size() * 2);
}

bool IsOnCanvas(const RectTransform& rect) { return rect.GetGameObject().GetComponentInParent<Canvas>() != nullptr; }

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    State& s = S();
    LayoutRebuilderAccess::SetQueued(root, false);
    if (s.Depth >= s.ScratchByDepth.size()) s.ScratchByDepth.push_back(std::make_unique<Scratch>());
    Scratch& scratch = *s.ScratchByDepth[s.Depth];
    ++s.Depth;
    const bool suppressed = s.Suppress;
    s.Suppress = true;
    CollectLayout(root, scratch);
    if (!scratch.Controllers.empty()) RunLayout(scratch);
    s.Suppress = suppressed;
    --s.Depth;
    ++s.RebuildCount;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    State& s = S();
    if (s.Suppress) return;
    RectTransform* root = FindLayoutRoot(rect);
    if (root == nullptr || LayoutRebuilderAccess::IsQueued(*root)) return;
    LayoutRebuilderAccess::SetQueued(*root, true);
    if (s.Queued.size() >= s.CompactAt) Compact(s.Queued, s.CompactAt);
    s.Queued.emplace_back(root);
}

void LayoutRebuilder::MarkGroupLayoutForRebuild(RectTransform& parent, const RectTransform* movedChild) {
    if (S().Suppress || !HasEnabledController(parent.GetGameObject(), true)) return;
    if (movedChild != nullptr && !LayoutUtility::TakesPartInLayout(*movedChild)) return;
    MarkLayoutForRebuild(parent);
}

void LayoutRebuilder::RebuildDirtyLayouts() {
    State& s = S();
    // Asked again from inside a rebuild (a size listener hit testing): the outer call finishes the work.
    if (s.Processing) return;
    if (s.RetryParked) {
        s.RetryParked = false;
        s.Queued.insert(s.Queued.end(), s.Parked.begin(), s.Parked.end());
        s.Parked.clear();
    }
    if (s.Queued.empty()) return;
    s.Processing = true;
    for (int round = 0; round < MAX_ROUNDS && !s.Queued.empty(); ++round) {
        s.Batch.clear();
        s.Batch.swap(s.Queued);
        // A root below another queued root is laid out with that one.
        for (const Handle<RectTransform>& handle : s.Batch) {
            RectTransform* root = handle.Resolve();
            if (root != nullptr && LayoutRebuilderAccess::IsQueued(*root) && HasQueuedAncestor(*root)) {
                LayoutRebuilderAccess::SetQueued(*root, false);
            }
        }
        for (const Handle<RectTransform>& handle : s.Batch) {
            RectTransform* root = handle.Resolve();
            if (root == nullptr || !LayoutRebuilderAccess::IsQueued(*root)) continue;
            if (!IsOnCanvas(*root)) {
                if (s.Parked.size() >= s.ParkedCompactAt) Compact(s.Parked, s.ParkedCompactAt);
                s.Parked.push_back(handle);
                continue;
            }
            LayoutRebuilderAccess::SetQueued(*root, false);
            // A root out of sight waits: switching it back on runs its groups' OnEnable, which queues it again.
            if (!root->GetGameObject().IsActiveInHierarchy()) continue;
            ForceRebuildLayoutImmediate(*root);
        }
    }
    s.Batch.clear();
    s.Processing = false;
}

void LayoutRebuilder::OnCanvasHierarchyChanged() { S().RetryParked = true; }

long LayoutRebuilder::GetRebuildCount() { return S().RebuildCount; }

LayoutRebuilder::ListenerScope::ListenerScope() : saved(S().Suppress) { S().Suppress = false; }

LayoutRebuilder::ListenerScope::~ListenerScope() { S().Suppress = saved; }

}  // namespace engine
