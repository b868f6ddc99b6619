#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float POSE_EPSILON = 1e-5f;
constexpr float MIN_EXTENT = 0.005f;          // Box2D refuses degenerate shapes
constexpr float LONGEST_RAY = 10000.0f;       // "infinite" rays are cut here

b2Vec2 ToB2(const glm::vec2& v) { return b2Vec2(v.x, v.y); }
b2Vec2 Rotate(const b2Vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return b2Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return std::abs(a.x - b.x) <= POSE_EPSILON && std::abs(a.y - b.y) <= POSE_EPSILON &&
           std::abs(a.z - b.z) <= POSE_EPSILON;
}
// Whether any axis of the matrix changed length against the fitted scale, without square roots.
bool ScaleChanged(const glm::mat4& m, const glm::vec3& fitted) {
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(m[axis]);
        const float squared = glm::dot(column, column), f = fitted[axis];
        if (std::abs(squared - f * f) > 2.0f * f * POSE_EPSILON + POSE_EPSILON * POSE_EPSILON) return true;
    }
    return false;
}
bool NearAngle(float a, float b) { return std::abs(std::remainder(a - b, 2.0f * b2_pi)) <= POSE_EPSILON; }

Collider* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// Calls `visit` for every fixture whose box overlaps `box`.
template <typename Visit> void QueryBox(b2World& world, const b2AABB& box, Visit visit) {
    struct Callback final : b2QueryCallback {
        Visit* v;
        bool ReportFixture(b2Fixture* fixture) override { (*v)(fixture); return true; }
    } callback;
    callback.v = &visit;
    world.QueryAABB(&callback, box);
}

}  // namespace

// --- lifetime ---

namespace {
PhysicsWorld* worldInstance = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders of objects that die during program exit still unregister safely.
    if (worldInstance == nullptr) worldInstance = new PhysicsWorld();
    return *worldInstance;
}

PhysicsWorld* PhysicsWorld::Find() { return worldInstance; }

PhysicsWorld::PhysicsWorld() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetAllowSleeping(false);
    ResetSettings();
    hookId = Application::AddHook(FrameStage::FixedStep, 0, [] { PhysicsWorld::Get().Step(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    if (hookId >= 0) Application::RemoveHook(hookId);
}

size_t PhysicsWorld::PairHash::operator()(const std::pair<const void*, const void*>& p) const {
    const auto a = reinterpret_cast<uintptr_t>(p.first), b = reinterpret_cast<uintptr_t>(p.second);
    return std::hash<uintptr_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
}

// --- pose helpers ---

glm::mat4 PhysicsWorld::WorldMatrix(const Transform& transform) {
    glm::mat3 linear = glm::mat3_cast(transform.GetLocalRotation());
    const glm::vec3 s = transform.GetLocalScale();
    linear[0] *= s.x;
    linear[1] *= s.y;
    linear[2] *= s.z;
    glm::vec3 translation = transform.GetLocalPosition();
    for (const Transform* p = transform.GetParent(); p != nullptr; p = p->GetParent()) {
        glm::mat3 parentLinear = glm::mat3_cast(p->GetLocalRotation());
        const glm::vec3 ps = p->GetLocalScale();
        parentLinear[0] *= ps.x;
        parentLinear[1] *= ps.y;
        parentLinear[2] *= ps.z;
        linear = parentLinear * linear;
        translation = parentLinear * translation + p->GetLocalPosition();
    }
    glm::mat4 m(linear);
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

GroundPose PhysicsWorld::PoseFromMatrix(const glm::mat4& m) {
    GroundPose pose;
    pose.position = b2Vec2(m[3].x, m[3].z);
    // The forward axis is never mirrored by the game (facing flips the x scale), so the yaw comes from it.
    const glm::vec3 forward(m[2]);
    if (std::abs(forward.x) + std::abs(forward.z) > 1e-8f) pose.angle = std::atan2(-forward.x, forward.z);
    return pose;
}

glm::vec3 PhysicsWorld::AbsScaleFromMatrix(const glm::mat4& m) {
    return glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
}

const void* PhysicsWorld::OwnerOf(const Collider& collider) {
    if (Rigidbody* body = collider.attached.Resolve()) return &body->GetGameObject();
    return &collider.GetGameObject();
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.worldIndex != Collider::NOT_IN_WORLD) return;
    // Colliders may come and go many times between steps: keep the empties bounded.
    if (emptyColliderSlots > 64 && emptyColliderSlots * 2 > colliders.size()) CompactColliders();
    collider.sequence = nextSequence++;
    collider.worldIndex = colliders.size();
    colliders.push_back(&collider);
    watches.push_back(SyncWatch{&collider.GetTransform(), &collider.GetGameObject()});
    // Without steps or queries (a tool building maps) the places left by colliders that came and
    // went are dropped now and then.
    if (pendingHoles > 512 && pendingHoles * 2 > pendingBinds.size()) {
        std::erase(pendingBinds, nullptr);
        for (size_t i = 0; i < pendingBinds.size(); ++i) pendingBinds[i]->pendingIndex = i;
        pendingHoles = 0;
    }
    collider.pendingIndex = pendingBinds.size();
    pendingBinds.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.worldIndex == Collider::NOT_IN_WORLD) return;
    colliders[collider.worldIndex] = nullptr;
    collider.worldIndex = Collider::NOT_IN_WORLD;
    ++emptyColliderSlots;
    if (collider.pendingIndex != Collider::NOT_IN_WORLD) {
        pendingBinds[collider.pendingIndex] = nullptr;
        collider.pendingIndex = Collider::NOT_IN_WORLD;
        ++pendingHoles;
        return;
    }
    UnbindCollider(collider);
}

void PhysicsWorld::BindPending() {
    // Indexed: nothing binding does adds to the list, but stay safe if it ever does.
    for (size_t i = 0; i < pendingBinds.size(); ++i) {
        Collider* collider = pendingBinds[i];
        if (collider == nullptr) continue;
        collider->pendingIndex = Collider::NOT_IN_WORLD;
        BindCollider(*collider);
    }
    pendingBinds.clear();
    pendingHoles = 0;
}

void PhysicsWorld::CompactColliders() const {
    if (emptyColliderSlots == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i] == nullptr) continue;
        colliders[kept] = colliders[i];
        watches[kept] = watches[i];
        colliders[kept]->worldIndex = kept;
        ++kept;
    }
    colliders.resize(kept);
    watches.resize(kept);
    emptyColliderSlots = 0;
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.body != nullptr) return;
    BindPending();
    rb.sequence = nextSequence++;
    const glm::mat4 m = WorldMatrix(rb.GetTransform());
    const GroundPose pose = PoseFromMatrix(m);
    b2BodyDef def;
    def.type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = pose.position;
    def.angle = pose.angle;
    def.fixedRotation = rb.GetFreezeRotation();
    def.allowSleep = false;
    def.bullet = false;
    rb.body = world.CreateBody(&def);
    rb.lastPosition = glm::vec3(m[3]);
    rb.lastYaw = pose.angle;
    rigidbodies.push_back(&rb);
    rb.ApplyVelocityToBody();
    RebindCollidersUnder(rb.GetGameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb, bool rebindRiders) {
    if (rb.body == nullptr) return;
    rigidbodies.erase(std::remove(rigidbodies.begin(), rigidbodies.end(), &rb), rigidbodies.end());
    // Colliders still in the world fall back to standing still on their own.
    std::vector<Collider*> riders;
    CompactColliders();
    for (Collider* c : colliders) if (c->body == rb.body) riders.push_back(c);
    for (Collider* c : riders) UnbindCollider(*c);
    world.DestroyBody(rb.body);
    rb.body = nullptr;
    if (rebindRiders) {
        for (Collider* c : riders) BindCollider(*c);
    }
}

void PhysicsWorld::RefreshRigidbody(Rigidbody& rb) {
    if (rb.body == nullptr) return;
    rb.body->SetType(rb.isKinematic ? b2_kinematicBody : b2_dynamicBody);
    rb.body->SetFixedRotation(rb.GetFreezeRotation());
    rb.ApplyVelocityToBody();
    CompactColliders();
    for (Collider* c : colliders) {
        if (c->body != rb.body) continue;
        c->shapeDirty = true;
        watches[c->worldIndex].dirty = true;
    }
}

void PhysicsWorld::RebindCollidersUnder(const GameObject& root) {
    // Only the new body's own subtree can change hands; rebound in registration order.
    std::vector<Collider*> affected;
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->worldIndex != Collider::NOT_IN_WORLD && c->pendingIndex == Collider::NOT_IN_WORLD) affected.push_back(c);
    std::sort(affected.begin(), affected.end(), [](const Collider* a, const Collider* b) { return a->sequence < b->sequence; });
    for (Collider* c : affected) {
        UnbindCollider(*c);
        BindCollider(*c);
    }
}

void PhysicsWorld::BindCollider(Collider& collider) {
    // The nearest object up the hierarchy whose rigidbody is in the world. The few bodies in the
    // world are matched against each parent, instead of searching the components of every parent
    // of every collider (thousands, on a map).
    Rigidbody* rb = nullptr;
    for (const Transform* t = &collider.GetTransform(); t != nullptr && !rigidbodies.empty(); t = t->GetParent()) {
        const bool here = std::any_of(rigidbodies.begin(), rigidbodies.end(), [t](const Rigidbody* r) { return &r->GetTransform() == t; });
        if (!here) continue;
        Rigidbody* candidate = t->GetGameObject().GetComponent<Rigidbody>();
        if (candidate != nullptr && candidate->body != nullptr) { rb = candidate; break; }
    }
    collider.attached = rb;
    if (rb != nullptr) {
        collider.body = rb->body;
    } else {
        PlaceOnStillBody(collider);   // its fixtures are placed by the fit below
    }
    collider.shapeDirty = true;
    FitCollider(collider);
}

void PhysicsWorld::PlaceOnStillBody(Collider& collider) {
    while (firstStillWithRoom < stillBodies.size() && stillBodies[firstStillWithRoom].colliders >= STILL_BODY_COLLIDERS)
        ++firstStillWithRoom;
    if (firstStillWithRoom == stillBodies.size()) {
        b2BodyDef def;
        def.type = b2_staticBody;   // at the origin, unturned: its fixtures are placed in world terms
        stillBodies.push_back(StillBody{world.CreateBody(&def), 0});
    }
    StillBody& still = stillBodies[firstStillWithRoom];
    ++still.colliders;
    collider.stillBody = static_cast<int>(firstStillWithRoom);
    collider.body = still.body;
}

void PhysicsWorld::LeaveStillBody(Collider& collider) {
    if (collider.stillBody < 0) return;
    const size_t index = static_cast<size_t>(collider.stillBody);
    --stillBodies[index].colliders;
    firstStillWithRoom = std::min(firstStillWithRoom, index);
    collider.stillBody = -1;
}

void PhysicsWorld::GiveOwnBody(Collider& collider) {
    // Its pairs live on through the move, as through any re-fit.
    refitting = true;
    for (b2Fixture* f : collider.fixtures) collider.body->DestroyFixture(f);
    collider.fixtures.clear();
    refitting = false;
    LeaveStillBody(collider);
    b2BodyDef def;
    def.type = b2_staticBody;
    collider.ownBody = world.CreateBody(&def);
    collider.body = collider.ownBody;
    FitCollider(collider);
}

void PhysicsWorld::UnbindCollider(Collider& collider) {
    refitting = false;
    const void* owner = OwnerOf(collider);
    for (b2Fixture* f : collider.fixtures) collider.body->DestroyFixture(f);
    collider.fixtures.clear();
    // Its pairs kept at zero by a re-fit end for good: the object may be gone before the next
    // step, and a new object at the same address must get its own enter.
    for (auto it = touchingPairs.begin(); it != touchingPairs.end();) {
        const bool mine = it->first.first == owner || it->first.second == owner;
        it = mine && it->second <= 0 ? touchingPairs.erase(it) : std::next(it);
    }
    if (collider.ownBody != nullptr) world.DestroyBody(collider.ownBody);
    collider.ownBody = nullptr;
    LeaveStillBody(collider);
    collider.body = nullptr;
    collider.attached.Reset();
}

// --- fitting footprints ---

// Box2D queues every new or moved proxy until the next step and removes a destroyed proxy from
// that queue by a linear search, so thousands of colliders made and dropped between two steps (a
// map being built) would cost the square of their number. Updating the pairs early empties the
// queue; it is the first thing the step does anyway, and contacts still begin inside the step.
void PhysicsWorld::NoteBufferedMoves(int count) {
    bufferedMoves += count;
    if (bufferedMoves < MAX_BUFFERED_MOVES || world.IsLocked()) return;
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    bufferedMoves = 0;
}

void PhysicsWorld::FitCollider(Collider& collider) {
    if (collider.body == nullptr) return;
    const glm::mat4 m = WorldMatrix(collider.GetTransform());
    const glm::vec3 scale = AbsScaleFromMatrix(m);
    const glm::vec3 worldCenter = glm::vec3(m * glm::vec4(collider.center, 1.0f));
    GroundPose pose = PoseFromMatrix(m);
    pose.position = b2Vec2(worldCenter.x, worldCenter.z);

    // Where the collider sits on its body.
    b2Vec2 relPosition(0.0f, 0.0f);
    float relAngle = 0.0f;
    const bool standsAlone = collider.ownBody != nullptr || collider.stillBody >= 0;
    if (standsAlone) {
        collider.lastPosition = glm::vec3(m[3]);
        collider.lastYaw = pose.angle;
        collider.lastForward = glm::vec2(m[2].x, m[2].z);
    }
    if (collider.ownBody != nullptr) {
        collider.ownBody->SetTransform(pose.position, pose.angle);
    } else {
        const b2Transform& bodyXf = collider.body->GetTransform();
        relPosition = b2MulT(bodyXf.q, pose.position - bodyXf.p);
        relAngle = pose.angle - bodyXf.q.GetAngle();
    }

    // Fitted for every collider of a map being laid out: one scratch list.
    static std::vector<FootprintShape> shapes;
    shapes.clear();
    collider.BuildFootprint(scale, shapes);

    refitting = true;
    for (b2Fixture* f : collider.fixtures) collider.body->DestroyFixture(f);
    collider.fixtures.clear();
    refitting = false;

    b2FixtureDef def;
    def.friction = 0.0f;
    def.restitution = 0.0f;
    def.density = 1.0f;
    def.isSensor = collider.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    for (const FootprintShape& s : shapes) {
        const b2Vec2 c = relPosition + Rotate(ToB2(s.center), relAngle);
        if (s.kind == FootprintShape::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p = c;
            circle.m_radius = std::max(s.radius, MIN_EXTENT);
            def.shape = &circle;
            collider.fixtures.push_back(collider.body->CreateFixture(&def));
        } else {
            b2PolygonShape box;
            box.SetAsBox(std::max(s.halfExtents.x, MIN_EXTENT), std::max(s.halfExtents.y, MIN_EXTENT), c, relAngle);
            def.shape = &box;
            collider.fixtures.push_back(collider.body->CreateFixture(&def));
        }
    }
    collider.readPoseStamp = collider.GetTransform().GetChangeCount();
    collider.poseStampValid = standsAlone;
    collider.fittedScale = scale;
    collider.fittedRelPosition = glm::vec3(relPosition.x, 0.0f, relPosition.y);
    collider.fittedRelYaw = relAngle;
    collider.shapeDirty = false;
    // New fixtures have no contacts to filter again: their pairs are filtered as they are made,
    // by this layer, so it is set before the pairs can be looked for.
    int layer = collider.GetGameObject().GetLayer();
    collider.fittedLayer = layer < 0 || layer >= LayerMask::MAX_LAYERS ? 0 : layer;
    // Creating (and moving) a fixture queue its proxy for the next pair update.
    NoteBufferedMoves(2 * static_cast<int>(collider.fixtures.size()) + 1);

    if (Rigidbody* rb = collider.attached.Resolve()) {
        b2MassData mass;
        rb->body->GetMassData(&mass);
        if (mass.mass > 0.0f) {
            const float factor = rb->mass / mass.mass;
            mass.mass = rb->mass;
            mass.I *= factor;
            rb->body->SetMassData(&mass);
        }
        rb->body->SetAwake(true);
    }
}

void PhysicsWorld::ApplyFilter(Collider& collider) {
    // Box2D's category bits hold only 16 layers, so the full 32-layer matrix is tested in
    // ShouldCollide; a layer change only asks Box2D to filter this collider's contacts again.
    int layer = collider.GetGameObject().GetLayer();
    if (layer < 0 || layer >= LayerMask::MAX_LAYERS) layer = 0;
    if (layer == collider.fittedLayer) return;
    collider.fittedLayer = layer;
    for (b2Fixture* f : collider.fixtures) f->Refilter();
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider* a = ColliderOf(fixtureA);
    const Collider* b = ColliderOf(fixtureB);
    if (a == nullptr || b == nullptr) return true;
    const int layerA = std::max(a->fittedLayer, 0), layerB = std::max(b->fittedLayer, 0);
    return (collisionMasks[layerA] & (1u << layerB)) != 0;
}

// --- the matrix ---

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerMask::MAX_LAYERS || layerB < 0 || layerB >= LayerMask::MAX_LAYERS) {
        Debug::LogErrorFormat("Physics::IgnoreLayerCollision: invalid layers {} and {}", layerA, layerB);
        return;
    }
    if (ignore) {
        collisionMasks[layerA] &= ~(1u << layerB);
        collisionMasks[layerB] &= ~(1u << layerA);
    } else {
        collisionMasks[layerA] |= 1u << layerB;
        collisionMasks[layerB] |= 1u << layerA;
    }
    // Existing contacts between the two layers are re-filtered at the next step.
    CompactColliders();
    for (Collider* c : colliders) {
        if (c->fittedLayer == layerA || c->fittedLayer == layerB) {
            for (b2Fixture* f : c->fixtures) f->Refilter();
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LayerMask::MAX_LAYERS || layerB < 0 || layerB >= LayerMask::MAX_LAYERS) return false;
    return (collisionMasks[layerA] & (1u << layerB)) == 0;
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= LayerMask::MAX_LAYERS) return 0;
    return collisionMasks[layer];
}

void PhysicsWorld::ResetSettings() {
    collisionMasks.fill(LayerMask::EVERYTHING);
    queriesHitTriggers = true;
    groundLayer = 0;
    CompactColliders();
    for (Collider* c : colliders) for (b2Fixture* f : c->fixtures) f->Refilter();
}

// --- stepping ---

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0.0f)) return;
    SyncTransforms();
    for (Rigidbody* rb : rigidbodies) rb->ApplyVelocityToBody();
    world.Step(seconds, 8, 3);
    bufferedMoves = 0;
    // Pairs whose fixtures were rebuilt and that did not touch again have really ended.
    for (auto it = touchingPairs.begin(); it != touchingPairs.end();) {
        it = it->second <= 0 ? touchingPairs.erase(it) : std::next(it);
    }
    for (Rigidbody* rb : rigidbodies) WriteBack(*rb, seconds);
    DeliverTriggers();
}

void PhysicsWorld::SyncTransforms() {
    BindPending();
    for (Rigidbody* rb : rigidbodies) SyncRigidbody(*rb);
    CompactColliders();
    // The map's thousand blocks stand still: an unchanged pose and layer needs nothing.
    for (size_t i = 0; i < colliders.size(); ++i) {
        SyncWatch& watch = watches[i];
        const uint32_t changes = watch.transform->GetChangeCount();
        const int layer = watch.object->GetLayer();
        if (changes == watch.changeCount && layer == watch.layer && !watch.dirty) continue;
        watch.changeCount = changes;
        watch.layer = layer;
        watch.dirty = false;
        SyncCollider(*colliders[i]);
    }
}

void PhysicsWorld::SyncRigidbody(Rigidbody& rb) {
    const glm::mat4 m = WorldMatrix(rb.GetTransform());
    const glm::vec3 position(m[3]);
    const GroundPose pose = PoseFromMatrix(m);
    if (!Near(position, rb.lastPosition) || !NearAngle(pose.angle, rb.lastYaw)) {
        // Moved by someone else (a tween, a spawn, a teleport): the body jumps there.
        rb.body->SetTransform(pose.position, pose.angle);
        rb.lastPosition = position;
        rb.lastYaw = pose.angle;
    }
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    if (collider.body == nullptr) return;
    const Transform& transform = collider.GetTransform();
    const uint32_t poseStamp = transform.GetChangeCount();
    const glm::mat4 m = WorldMatrix(transform);
    bool refit = collider.shapeDirty || ScaleChanged(m, collider.fittedScale);
    if (!refit && collider.stillBody >= 0) {
        const glm::vec2 forward(m[2].x, m[2].z);
        const bool turned = std::abs(forward.x - collider.lastForward.x) > POSE_EPSILON ||
                            std::abs(forward.y - collider.lastForward.y) > POSE_EPSILON;
        if (!Near(glm::vec3(m[3]), collider.lastPosition) || turned) {
            // It moves after all (a creature, a spawned piece): from now on it moves on its own body.
            GiveOwnBody(collider);
            return;
        }
        collider.readPoseStamp = poseStamp;
        collider.poseStampValid = true;
    } else if (!refit && collider.ownBody != nullptr) {
        const glm::vec3 position(m[3]);
        const glm::vec2 forward(m[2].x, m[2].z);
        const bool turned = std::abs(forward.x - collider.lastForward.x) > POSE_EPSILON ||
                            std::abs(forward.y - collider.lastForward.y) > POSE_EPSILON;
        if (!Near(position, collider.lastPosition) || turned) {
            const GroundPose pose = PoseFromMatrix(m);
            const glm::vec3 worldCenter = glm::vec3(m * glm::vec4(collider.center, 1.0f));
            collider.ownBody->SetTransform(b2Vec2(worldCenter.x, worldCenter.z), pose.angle);
            collider.lastPosition = position;
            collider.lastYaw = pose.angle;
            collider.lastForward = forward;
        }
        collider.readPoseStamp = poseStamp;
        collider.poseStampValid = true;
    } else if (!refit && collider.ownBody == nullptr && &collider.GetGameObject() != &collider.attached->GetGameObject()) {
        // A collider on a child of its rigidbody: re-fit when the child moved on the body.
        const glm::vec3 worldCenter = glm::vec3(m * glm::vec4(collider.center, 1.0f));
        const b2Transform& bodyXf = collider.body->GetTransform();
        const b2Vec2 rel = b2MulT(bodyXf.q, b2Vec2(worldCenter.x, worldCenter.z) - bodyXf.p);
        const float relAngle = PoseFromMatrix(m).angle - bodyXf.q.GetAngle();
        refit = !Near(glm::vec3(rel.x, 0.0f, rel.y), collider.fittedRelPosition) ||
                !NearAngle(relAngle, collider.fittedRelYaw);
    }
    if (refit) FitCollider(collider);
    else ApplyFilter(collider);
}

void PhysicsWorld::WriteBack(Rigidbody& rb, float seconds) {
    if (rb.isKinematic) return;
    const b2Vec2 p = rb.body->GetPosition();
    glm::vec3 position(p.x, rb.lastPosition.y, p.y);
    if (!HasConstraint(rb.constraints, RigidbodyConstraints::FreezePositionY)) position.y += rb.velocity.y * seconds;
    // Frozen axes keep their place whatever the solver did.
    if (HasConstraint(rb.constraints, RigidbodyConstraints::FreezePositionX)) position.x = rb.lastPosition.x;
    if (HasConstraint(rb.constraints, RigidbodyConstraints::FreezePositionZ)) position.z = rb.lastPosition.z;
    const float angle = rb.body->GetAngle();
    Transform& transform = rb.GetTransform();
    if (!Near(position, rb.lastPosition)) transform.SetPosition(position);
    if (!NearAngle(angle, rb.lastYaw)) {
        // Box2D turns counter-clockwise in (x, z): that is a negative turn about the up axis.
        transform.SetRotation(glm::angleAxis(-(angle - rb.lastYaw), glm::vec3(0.0f, 1.0f, 0.0f)) * transform.GetRotation());
    }
    if (position.x != p.x || position.z != p.y) rb.body->SetTransform(b2Vec2(position.x, position.z), angle);
    // The solver may have changed the velocity (walls); the stored one follows on the ground plane.
    const b2Vec2 v = rb.body->GetLinearVelocity();
    rb.velocity.x = v.x;
    rb.velocity.z = v.y;
    rb.lastPosition = position;
    rb.lastYaw = angle;
}

// --- contacts ---

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (a == nullptr || b == nullptr) return;
    const void* ownerA = OwnerOf(*a);
    const void* ownerB = OwnerOf(*b);
    if (ownerA == ownerB) return;
    const auto key = ownerA < ownerB ? std::make_pair(ownerA, ownerB) : std::make_pair(ownerB, ownerA);
    auto [it, inserted] = touchingPairs.try_emplace(key, 0);
    ++it->second;
    // Only a pair that was apart fires; one whose fixtures were just rebuilt kept touching.
    if (inserted) pendingTriggers.push_back(TriggerEvent{Handle<Collider>(a), Handle<Collider>(b)});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (a == nullptr || b == nullptr) return;
    const void* ownerA = OwnerOf(*a);
    const void* ownerB = OwnerOf(*b);
    const auto key = ownerA < ownerB ? std::make_pair(ownerA, ownerB) : std::make_pair(ownerB, ownerA);
    auto it = touchingPairs.find(key);
    if (it == touchingPairs.end()) return;
    --it->second;
    // A rebuild keeps the entry at zero until the next step tells whether the pair touches again.
    if (it->second <= 0 && !refitting) touchingPairs.erase(it);
}

void PhysicsWorld::DeliverTriggers() {
    if (pendingTriggers.empty()) return;
    deliveringTriggers.clear();
    deliveringTriggers.swap(pendingTriggers);
    std::vector<Handle<Component>>& receivers = triggerReceivers;
    for (const TriggerEvent& event : deliveringTriggers) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? event.a : event.b).Resolve();
            Collider* other = (side == 0 ? event.b : event.a).Resolve();
            // Handlers of an earlier event may have switched either side off.
            if (self == nullptr || other == nullptr || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) break;
            receivers.clear();
            for (const auto& c : self->GetGameObject().GetAllComponents()) receivers.emplace_back(c.get());
            Rigidbody* rb = self->attached.Resolve();
            if (rb != nullptr && &rb->GetGameObject() != &self->GetGameObject()) {
                for (const auto& c : rb->GetGameObject().GetAllComponents()) receivers.emplace_back(c.get());
            }
            for (const Handle<Component>& h : receivers) {
                Component* receiver = h.Resolve();
                Collider* otherNow = (side == 0 ? event.b : event.a).Resolve();
                if (receiver == nullptr || otherNow == nullptr) continue;
                if (receiver->IsActiveAndEnabled()) receiver->OnTriggerEnter(*otherNow);
            }
        }
    }
    deliveringTriggers.clear();
}

// --- queries ---

bool PhysicsWorld::AcceptsCollider(const Collider& collider, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    if (!LayerMask{layerMask}.Contains(collider.GetGameObject().GetLayer())) return false;
    if (collider.isTrigger) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
    }
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    BindPending();
    hit = RaycastHit{};
    const float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return false;
    const glm::vec3 d = direction / length;
    const float reach = std::min(maxDistance, LONGEST_RAY);
    float best = reach;
    bool found = false;

    // The flat ground under everything.
    if (groundLayer >= 0 && LayerMask{layerMask}.Contains(groundLayer) && d.y < 0.0f && origin.y >= 0.0f) {
        const float t = origin.y / -d.y;
        if (t <= best) {
            best = t;
            found = true;
            hit.point = origin + d * t;
            hit.point.y = 0.0f;
            hit.normal = glm::vec3(0.0f, 1.0f, 0.0f);
            hit.distance = t;
            hit.hitGround = true;
        }
    }

    const glm::vec3 end = origin + d * reach;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(origin.x, end.x) - MIN_EXTENT, std::min(origin.z, end.z) - MIN_EXTENT);
    box.upperBound = b2Vec2(std::max(origin.x, end.x) + MIN_EXTENT, std::max(origin.z, end.z) + MIN_EXTENT);
    const b2Vec2 p1(origin.x, origin.z), p2(end.x, end.z);
    const bool flat = (p2 - p1).LengthSquared() > 1e-12f;
    QueryBox(world, box, [&](b2Fixture* fixture) {
        Collider* c = ColliderOf(fixture);
        if (c == nullptr || !AcceptsCollider(*c, layerMask, triggers)) return;
        float yMin = 0.0f, yMax = 0.0f;
        c->GetHeightBand(yMin, yMax);
        // Through a side of the footprint, within the height band.
        if (flat) {
            b2RayCastInput input{p1, p2, 1.0f};
            b2RayCastOutput output;
            if (fixture->RayCast(&output, input, 0)) {
                const float t = output.fraction * reach;
                const float y = origin.y + d.y * t;
                if (t < best && y >= yMin - POSE_EPSILON && y <= yMax + POSE_EPSILON) {
                    best = t;
                    found = true;
                    hit = RaycastHit{origin + d * t, glm::vec3(output.normal.x, 0.0f, output.normal.y), t, false, Handle<Collider>(c)};
                }
            }
        }
        // Through the top (or bottom) of the band.
        const float capY = d.y < 0.0f ? yMax : yMin;
        const bool outside = d.y < 0.0f ? origin.y > yMax : origin.y < yMin;
        if (d.y != 0.0f && outside) {
            const float t = (capY - origin.y) / d.y;
            const glm::vec3 at = origin + d * t;
            if (t >= 0.0f && t < best && fixture->TestPoint(b2Vec2(at.x, at.z))) {
                best = t;
                found = true;
                hit = RaycastHit{at, glm::vec3(0.0f, d.y < 0.0f ? 1.0f : -1.0f, 0.0f), t, false, Handle<Collider>(c)};
            }
        }
    });
    return found;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    BindPending();
    hit = RaycastHit{};
    const glm::vec2 flat(direction.x, direction.z);
    const float length = glm::length(flat);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !(radius >= 0.0f) || !std::isfinite(length)) return false;
    const glm::vec2 d = flat / length;
    const float reach = std::min(maxDistance, LONGEST_RAY);
    const b2Vec2 start(origin.x, origin.z);
    const b2Vec2 translation(d.x * reach, d.y * reach);
    const float r = std::max(radius, MIN_EXTENT);
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(start.x, start.x + translation.x) - r, std::min(start.y, start.y + translation.y) - r);
    box.upperBound = b2Vec2(std::max(start.x, start.x + translation.x) + r, std::max(start.y, start.y + translation.y) + r);
    b2CircleShape circle;
    circle.m_radius = r;
    float best = 1.0f;
    bool found = false;
    QueryBox(world, box, [&](b2Fixture* fixture) {
        Collider* c = ColliderOf(fixture);
        if (c == nullptr || !AcceptsCollider(*c, layerMask, triggers)) return;
        b2ShapeCastInput input;
        input.proxyA.Set(fixture->GetShape(), 0);
        input.transformA = fixture->GetBody()->GetTransform();
        input.proxyB.Set(&circle, 0);
        input.transformB.Set(start, 0.0f);
        input.translationB = translation;
        b2ShapeCastOutput output;
        // Colliders the sphere starts in are not hit.
        if (!b2ShapeCast(&output, &input) || output.lambda <= 0.0f || output.lambda >= best) return;
        best = output.lambda;
        found = true;
        const float t = output.lambda * reach;
        hit = RaycastHit{glm::vec3(output.point.x, origin.y, output.point.y),
                         glm::vec3(output.normal.x, 0.0f, output.normal.y), t, false, Handle<Collider>(c)};
    });
    return found;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Handle<Collider>> results,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    BindPending();
    if (results.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
    overlapScratch.clear();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, MIN_EXTENT);
    b2Transform at;
    at.Set(b2Vec2(center.x, center.z), 0.0f);
    b2AABB box;
    box.lowerBound = b2Vec2(center.x - circle.m_radius, center.z - circle.m_radius);
    box.upperBound = b2Vec2(center.x + circle.m_radius, center.z + circle.m_radius);
    QueryBox(world, box, [&](b2Fixture* fixture) {
        Collider* c = ColliderOf(fixture);
        if (c == nullptr || !AcceptsCollider(*c, layerMask, triggers)) return;
        for (const auto& entry : overlapScratch) if (entry.second == c) return;
        if (!b2TestOverlap(&circle, 0, fixture->GetShape(), 0, at, fixture->GetBody()->GetTransform())) return;
        const glm::vec3 p = c->GetTransform().GetPosition();
        const float dx = p.x - center.x, dz = p.z - center.z;
        overlapScratch.emplace_back(dx * dx + dz * dz, c);
    });
    std::sort(overlapScratch.begin(), overlapScratch.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->sequence < b.second->sequence;
    });
    const int count = static_cast<int>(std::min(overlapScratch.size(), results.size()));
    for (int i = 0; i < count; ++i) results[i] = Handle<Collider>(overlapScratch[i].second);
    return count;
}

}  // namespace engine
