/*
 * Ties a collider's life to the physics world and works out its footprint, height band and bounds
 * from its transform and the subclass's shape, without reading Box2D. Enabling registers it;
 * disabling or destroying removes it. Setters go through MarkShapeDirty, which asks the world to
 * refit a bound collider. GetBounds builds on GetWorldFootprint, which builds on
 * GetWorldFootprintShapes, so a change in how shapes are placed reaches all three.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider* RaycastHit::GetCollider() const { return collider.Resolve(); }

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Resolve();
    return c != nullptr ? &c->GetTransform() : nullptr;
}

// Find, unlike Get, does not create a world, and RemoveCollider returns early for a collider that
// has already left.
Collider::~Collider() {
    // OnDisable normally took it out already; a component destroyed without it must not dangle.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    MarkShapeDirty();
}

void Collider::SetCenter(const glm::vec3& value) {
    center = value;
    MarkShapeDirty();
}

// The version rises even without a body, so caches notice the change. An unbound collider has no
// fixtures to refit; BindCollider fits it later from the values it has then.
void Collider::MarkShapeDirty() {
    shapeDirty = true;
    ++shapeVersion;
    // Queries between steps must see the new shape too.
    if (body != nullptr) PhysicsWorld::Get().RefitCollider(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // Once bound, the handle set at binding answers, null for a static collider. Before that, the
    // search below starts at the collider's own object and climbs.
    if (body != nullptr) return attached.Resolve();
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->GetParent()) {
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::GetHeightBand(float& yMin, float& yMax) const {
    const glm::mat4 m = PhysicsWorld::WorldMatrix(GetTransform());
    const glm::vec3 scale = PhysicsWorld::AbsScaleFromMatrix(m);
    const float worldCenterY = (m * glm::vec4(center, 1.0f)).y;
    // The subclass sees only the scale, so tilting the object does not change the band's height. A
    // default capsule at y = 1 with scale 1 has half = 1 and spans 0 to 2.
    const float half = GetHalfHeight(scale);
    yMin = worldCenterY - half;
    yMax = worldCenterY + half;
}

void Collider::GetWorldFootprintShapes(std::vector<WorldFootprintShape>& out) const {
    const glm::mat4 m = PhysicsWorld::WorldMatrix(GetTransform());
    const glm::vec3 scale = PhysicsWorld::AbsScaleFromMatrix(m);
    const glm::vec3 worldCenter(m * glm::vec4(center, 1.0f));
    const float angle = PhysicsWorld::PoseFromMatrix(m).angle;
    const float c = std::cos(angle), s = std::sin(angle);
    // Footprints are rebuilt for thousands of colliders when a map is laid out: one scratch list.
    static std::vector<FootprintShape> shapes;
    // BuildFootprint only appends, so the previous collider's shapes must go first.
    shapes.clear();
    BuildFootprint(scale, shapes);
    for (const FootprintShape& shape : shapes) {
        WorldFootprintShape placed;
        placed.kind = shape.kind;
        // The local centre turns counter-clockwise in (x, z) before the offset is added: at a
        // quarter turn, (1, 0) becomes (0, 1).
        placed.center = glm::vec2(worldCenter.x + c * shape.center.x - s * shape.center.y,
                                  worldCenter.z + s * shape.center.x + c * shape.center.y);
        placed.radius = shape.radius;
        placed.halfExtents = shape.halfExtents;
        placed.angle = angle;
        out.push_back(placed);
    }
}

void Collider::GetWorldFootprint(std::vector<glm::vec2>& out) const {
    std::vector<WorldFootprintShape> shapes;
    GetWorldFootprintShapes(shapes);
    // Every footprint is convex: a circle, a box, or a stadium (a box with a circle at each end),
    // so the outline of the union is the hull of the parts' outlines.
    std::vector<glm::vec2> points;
    constexpr int CIRCLE_SIDES = 12;
    // Polygons around circles are drawn outside the circle, so nothing inside is left walkable.
    const float outward = 1.0f / std::cos(3.14159265f / CIRCLE_SIDES);
    for (const WorldFootprintShape& shape : shapes) {
        if (shape.kind == FootprintShape::Kind::Circle) {
            for (int i = 0; i < CIRCLE_SIDES; ++i) {
                const float a = 2.0f * 3.14159265f * static_cast<float>(i) / CIRCLE_SIDES;
                // The factor is about 1.035 for 12 sides, so a circle of radius 1 gets corners at
                // 1.035 and edges that just touch it.
                points.push_back(shape.center + shape.radius * outward * glm::vec2(std::cos(a), std::sin(a)));
            }
        } else {
            const float c = std::cos(shape.angle), s = std::sin(shape.angle);
            const glm::vec2 h = shape.halfExtents;
            for (glm::vec2 corner : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y)}) {
                points.push_back(shape.center + glm::vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y));
            }
        }
    }
    if (points.size() < 3) return;
    // Monotone-chain convex hull, counter-clockwise.
    std::sort(points.begin(), points.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    // Builds the lower chain from left to right. The last point is dropped unless the turn is
    // strictly to the left, which also removes points in the middle of a straight edge.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // Walks back for the upper chain; t stops it from popping points that belong to the finished
    // lower chain.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
        hull[k++] = points[i - 1];
    }
    // The walk back ends on the starting point, so its second copy is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    out.insert(out.end(), hull.begin(), hull.end());
}

Bounds Collider::GetBounds() const {
    std::vector<glm::vec2> outline;
    GetWorldFootprint(outline);
    float yMin = 0.0f, yMax = 0.0f;
    GetHeightBand(yMin, yMax);
    if (outline.empty()) {
        // Without an outline the bounds shrink to a vertical line through the centre that still
        // covers the height band.
        const glm::vec3 p = GetTransform().TransformPoint(center);
        return Bounds{glm::vec3(p.x, (yMin + yMax) * 0.5f, p.z), glm::vec3(0.0f, (yMax - yMin) * 0.5f, 0.0f)};
    }
    glm::vec2 lo = outline[0], hi = outline[0];
    for (glm::vec2 p : outline) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
    // The outline's second coordinate is world z, so lo.y and hi.y go into the corners' z.
    const glm::vec3 minCorner(lo.x, yMin, lo.y), maxCorner(hi.x, yMax, hi.y);
    return Bounds{(minCorner + maxCorner) * 0.5f, (maxCorner - minCorner) * 0.5f};
}

}  // namespace engine
