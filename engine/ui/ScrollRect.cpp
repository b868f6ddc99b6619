/*
 * Scrolls a content rectangle behind a view rectangle by changing the content's anchored position.
 * The pointer handlers move it directly: OnBeginDrag records the starting points, and OnDrag works
 * from them until OnEndDrag. LateUpdate then does the rest each frame: spring-back and gliding
 * when no drag is on, measuring speed while one is, and reporting a changed normalized position.
 * Limits are worked out in the view's local space, where CalculateOffset gives the correction that
 * dragging, the wheel and gliding share.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* ScrollRect::FindViewRect() const {
    if (RectTransform* view = viewport.Resolve()) return view;
    // Null when this object has no canvas rectangle either; callers check for it.
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* view = FindViewRect();
    return view != nullptr ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* view = FindViewRect();
    const RectTransform* body = content.Resolve();
    if (view == nullptr || body == nullptr) return {};
    // World corners are brought into view space, so a scaled or rotated content is measured by its
    // bounds as the view sees them.
    const glm::mat4 toView = view->GetWorldToLocalMatrix();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : body->GetWorldCorners()) {
        const glm::vec2 p(toView * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // A content smaller than the view counts as the view's size, grown around its pivot.
    const Rect viewBounds = ViewBounds();
    // The pivot decides which side a small content keeps to. With a view 300 high, a content 200
    // high and pivot y 1, the bounds grow 100 downward and the top edge stays put.
    const glm::vec2 pivot = body->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = viewBounds.Size()[axis] - bounds.Size()[axis];
        if (excess <= 0.0f) continue;
        if (axis == 0) {
            bounds.X -= excess * pivot.x;
            bounds.Width = viewBounds.Width;
        } else {
            bounds.Y -= excess * pivot.y;
            bounds.Height = viewBounds.Height;
        }
    }
    return bounds;
}

float ScrollRect::GetNormalizedOnAxis(int axis) const {
    const Rect view = ViewBounds(), body = ContentBounds();
    const float hidden = body.Size()[axis] - view.Size()[axis];
    // Nothing hidden: nothing to scroll, and no division by a zero length.
    if (!(hidden > 0.001f)) return view.Min()[axis] > body.Min()[axis] + 0.001f ? 1.0f : 0.0f;
    // The share of the hidden length lying before the view's low edge. A view from 0 to 100 over a
    // content from -50 to 250 hides 200, giving 50 / 200 = 0.25. Pulled past an end, the result
    // leaves the 0 to 1 range.
    return (view.Min()[axis] - body.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* body = content.Resolve();
    if (body == nullptr || !std::isfinite(value)) return;
    const Rect view = ViewBounds(), bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    // The inverse of GetNormalizedOnAxis: 0.25 with 200 hidden puts the content's low edge 50
    // below the view's. The value isn't clamped.
    const float wantedMin = view.Min()[axis] - value * hidden;
    const float move = wantedMin - bounds.Min()[axis];
    if (std::abs(move) < 0.01f) return;
    // Content moves in view space; the view is usually unscaled against the content's parent.
    glm::vec2 position = body->GetAnchoredPosition();
    position[axis] += move;
    body->SetAnchoredPosition(position);
    // Drops the speed on this axis, or gliding would carry the content away from the place just
    // set.
    velocity[axis] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds(), body = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float min = body.Min()[axis] + delta[axis];
        const float max = body.Max()[axis] + delta[axis];
        const float minOffset = view.Min()[axis] - min;
        const float maxOffset = view.Max()[axis] - max;
        // A negative value means a gap at the low end, a positive one a gap at the high end.
        // ContentBounds is at least as large as the view, so both can't be open at once. A content
        // from 0 to 300 moved by 20 in a view from 0 to 100 gives -20.
        if (minOffset < -0.001f) offset[axis] = minOffset;
        else if (maxOffset > 0.001f) offset[axis] = maxOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0.0f)) return 0.0f;
    // Resistance grows with the pull, and the result stays below the view size. Pulling 100 past
    // the edge of a view 100 long shows about 35.5; the sign follows the pull.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* body = content.Resolve();
    if (body == nullptr) return;
    const glm::vec2 current = body->GetAnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // An unchanged position skips the transform update. The axes switched off were reset to their
    // current value above.
    if (position != current) body->SetAnchoredPosition(position);
}

// Ends a glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) { velocity = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = FindViewRect();
    RectTransform* body = content.Resolve();
    if (view == nullptr || body == nullptr) return;
    // From the press, not from where the drag threshold was passed: the content stays under the finger.
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.pressEventCamera, pointerStartLocal)) return;
    contentStartPosition = body->GetAnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = FindViewRect();
    RectTransform* body = content.Resolve();
    if (!dragging || view == nullptr || body == nullptr) return;
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera, local)) return;
    // Worked out from the start of the drag each time, so rounding and edge corrections don't add
    // up over many moves.
    glm::vec2 position = contentStartPosition + (local - pointerStartLocal);
    // CalculateOffset measures the content where it is now, so it needs the step from there, not
    // from the drag's start.
    const glm::vec2 offset = CalculateOffset(position - body->GetAnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect bounds = ViewBounds();
        // The offset has just brought the content back to the edge; subtracting the damped part
        // lets it out again in the direction of the pull.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, bounds.Width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, bounds.Height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*e*/) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* body = content.Resolve();
    if (body == nullptr) return;
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1.0f;   // wheel up shows what is above
    // A view that scrolls one way takes the stronger wheel axis: with only vertical on, a delta of
    // (3, 0) scrolls by 3 vertically.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    glm::vec2 position = body->GetAnchoredPosition() + delta * scrollSensitivity;
    // An elastic view may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - body->GetAnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* body = content.Resolve();
    if (body == nullptr) return;
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 position = body->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                // Spring back inside the view: a share of the way each frame, all of it when close.
                const float share = std::min(1.0f, dt / std::max(elasticity, dt));
                position[axis] += std::abs(offset[axis]) < 0.5f ? offset[axis] : offset[axis] * share;
                velocity[axis] = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                velocity[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                // Decay alone never reaches zero, so slow movement is cut off here.
                if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - body->GetAnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0.0f) {
        const glm::vec2 newVelocity = (body->GetAnchoredPosition() - previousPosition) / dt;
        // Blends toward the latest speed so one uneven frame doesn't decide the release: a dt of
        // 0.02 takes 20 percent of the new value, and 0.1 or more takes it all.
        velocity = velocity + (newVelocity - velocity) * std::min(dt * 10.0f, 1.0f);
    }
    // Updated after the speed was measured from it, and also when no drag is on, so a new drag
    // doesn't start with an old distance.
    previousPosition = body->GetAnchoredPosition();
    const glm::vec2 normalized = GetNormalizedPosition();
    // The first frame only takes note of where the view starts: nothing has moved yet.
    if (normalized != lastReported) {
        const bool first = !reportedOnce;
        // Stored before the callback, so a scroll made by a listener differs from it and is
        // reported on the next frame.
        lastReported = normalized;
        reportedOnce = true;
        if (!first) onValueChanged.Invoke(normalized);
    }
}

}  // namespace engine
