/*
 * Keeps the tiles' obstacles in step with the scene in two phases. Scan compares the live
 * obstacles with `current`, writes the new state to `next` and collects the differences in
 * `removed` and `added`; the tiles stay untouched. Apply then passes those differences to the
 * tiles, fills in the references of the new shapes and makes `next` the current snapshot.
 */
#include "engine/nav/NavObstacleTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool SameShape(const WorldFootprintShape& a, const WorldFootprintShape& b) {
    // Floats are compared exactly, so even the smallest move counts as a change.
    return a.kind == b.kind && a.center == b.center && a.radius == b.radius && a.halfExtents == b.halfExtents &&
           a.angle == b.angle;
}

}  // namespace

void NavObstacleTracker::Snapshot::Clear() {
    colliders.clear();
    obstacles.clear();
    shapes.clear();
    ranges.clear();
    refs.clear();
}

void NavObstacleTracker::Clear() {
    // With no entries left, the next scan lists every obstacle's footprint as added.
    current.Clear();
    next.Clear();
    removed.clear();
    added.clear();
    addedAt.clear();
    scanned = false;
}

bool NavObstacleTracker::SameShapes(const Entry& entry, const std::vector<WorldFootprintShape>& shapes) const {
    if (shapes.size() != entry.shapeCount) return false;
    // Shapes are paired by position, so the same shapes in another order count as changed.
    for (uint32_t i = 0; i < entry.shapeCount; ++i)
        if (!SameShape(current.shapes[entry.firstShape + i], shapes[i])) return false;
    return true;
}

void NavObstacleTracker::Keep(const Entry& entry, uint32_t poseStamp, uint32_t shapeStamp, std::vector<Entry>& after) {
    // Indices are only valid within one snapshot, so the shapes and references are copied and
    // renumbered: a range {5, 2} becomes {3, 2} when next.refs already holds three.
    Entry kept = entry;
    kept.poseStamp = poseStamp;
    kept.shapeStamp = shapeStamp;
    kept.firstShape = static_cast<uint32_t>(next.shapes.size());
    for (uint32_t i = entry.firstShape; i < entry.firstShape + entry.shapeCount; ++i) {
        const NavTileMesh::RefRange& range = current.ranges[i];
        next.shapes.push_back(current.shapes[i]);
        next.ranges.push_back({static_cast<uint32_t>(next.refs.size()), range.Count});
        next.refs.insert(next.refs.end(), current.refs.begin() + range.First,
                         current.refs.begin() + range.First + range.Count);
    }
    after.push_back(kept);
}

void NavObstacleTracker::Drop(const Entry& entry) {
    // Only collects the references; the tiles lose these obstacles in Apply.
    for (uint32_t i = entry.firstShape; i < entry.firstShape + entry.shapeCount; ++i) {
        const NavTileMesh::RefRange& range = current.ranges[i];
        removed.insert(removed.end(), current.refs.begin() + range.First,
                       current.refs.begin() + range.First + range.Count);
    }
}

// Both the entries and the sources are in registration order, so one walk pairs them: an entry
// passed over belongs to an obstacle that went, a source without an entry is new.
template <typename Source, typename Sources, typename Accept>
void NavObstacleTracker::MergeList(const std::vector<Entry>& before, const Sources& sources, Accept accept,
                                   std::vector<Entry>& after) {
    size_t e = 0;
    for (const Source* source : sources) {
        // A source that is no longer accepted is skipped without consuming its entry, which a
        // later source or the final loop then drops.
        if (source == nullptr || !accept(*source)) continue;
        // With entries 2, 5, 9 and sources 5, 7: source 5 drops entry 2 and matches 5, source 7 is
        // new, and the loop at the end drops 9.
        const uint64_t order = source->GetRegistrationOrder();
        while (e < before.size() && before[e].order < order) Drop(before[e++]);
        const Entry* known = e < before.size() && before[e].order == order ? &before[e++] : nullptr;
        const uint32_t poseStamp = source->GetTransform().GetChangeCount();
        const uint32_t shapeStamp = source->GetShapeVersion();
        if (known != nullptr && known->poseStamp == poseStamp && known->shapeStamp == shapeStamp) {
            Keep(*known, poseStamp, shapeStamp, after);
            continue;
        }
        scratch.clear();
        source->GetWorldFootprintShapes(scratch);
        // A stamp can change while the footprint stays equal. The tile obstacles are then kept,
        // and the new stamps let the next scan skip reading the shapes.
        if (known != nullptr && SameShapes(*known, scratch)) {
            Keep(*known, poseStamp, shapeStamp, after);
            continue;
        }
        if (known != nullptr) Drop(*known);
        Entry entry{order, poseStamp, shapeStamp, static_cast<uint32_t>(next.shapes.size()),
                    static_cast<uint32_t>(scratch.size())};
        for (const WorldFootprintShape& shape : scratch) {
            // The shape gets an empty range for now, and its index is noted so that Apply can fill
            // the range in.
            addedAt.push_back(static_cast<uint32_t>(next.shapes.size()));
            added.push_back(shape);
            next.shapes.push_back(shape);
            next.ranges.push_back({});
        }
        after.push_back(entry);
    }
    while (e < before.size()) Drop(before[e++]);
}

void NavObstacleTracker::Scan(uint32_t obstacleLayers) {
    next.Clear();
    removed.clear();
    added.clear();
    addedAt.clear();
    const LayerMask layers{obstacleLayers};
    static const std::vector<Collider*> noColliders;
    // Colliders in the physics world are exactly the enabled ones on active objects.
    const PhysicsWorld* world = PhysicsWorld::Find();
    // Each list is merged with its own entries because the walk needs a single ascending order;
    // both share the shapes, ranges and references of `next`.
    MergeList<Collider>(
        current.colliders, world != nullptr ? world->GetColliders() : noColliders,
        [&](const Collider& c) { return !c.IsTrigger() && layers.Contains(c.GetGameObject().GetLayer()); },
        next.colliders);
    MergeList<NavMeshObstacle>(
        current.obstacles, NavMeshObstacle::GetActiveObstacles(), [](const NavMeshObstacle&) { return true; },
        next.obstacles);
    scanned = true;
}

bool NavObstacleTracker::Apply(NavTileMesh& tiles) {
    if (!scanned) return true;
    // Cleared first, so a second Apply without a new scan changes nothing.
    scanned = false;
    tiles.RemoveObstacles(removed);
    std::vector<NavTileMesh::RefRange> ranges;
    const bool fitted = tiles.AddShapes(added, ranges, next.refs);
    // AddShapes returns one range per added shape, in order, even when it runs out of room. Its
    // references go after the kept ones in next.refs, so the ranges fit `next` as they are.
    for (size_t i = 0; i < ranges.size(); ++i) next.ranges[addedAt[i]] = ranges[i];
    std::swap(current, next);
    // After the swap this empties the old snapshot, whose vectors keep their memory for the next
    // scan.
    next.Clear();
    return fitted;
}

}  // namespace engine
