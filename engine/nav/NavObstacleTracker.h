#pragma once
// What the tiled navigation mesh is cut with: one entry per obstacle (a solid collider on the
// surface's layers, or an enabled NavMeshObstacle) holding the footprint it had when read and its
// tile-cache obstacles. A scan reads the obstacles again and lists only what appeared, went or
// changed its footprint; an unchanged obstacle costs a few comparisons. Internal to engine/nav.
#include "engine/nav/NavTileMesh.h"

#include <cstdint>
#include <vector>

namespace engine {

class NavObstacleTracker {
public:
    // Reads the obstacles now and notes the differences from what the tiles hold.
    void Scan(uint32_t obstacleLayers);
    // How many footprint shapes the last scan found new (a full build's room is sized from it).
    size_t GetAddedCount() const { return added.size(); }
    // Removes and adds the scanned differences in the tiles. False when the tiles have no room
    // for the new obstacles; the tracker is then out of step and the tiles must be built anew.
    bool Apply(NavTileMesh& tiles);
    void Clear();

private:
    struct Entry {
        uint64_t order = 0;       // registration order of the collider or obstacle
        uint32_t poseStamp = 0;   // its transform's change count when read
        uint32_t shapeStamp = 0;  // its shape version when read
        uint32_t firstShape = 0;  // into shapes
        uint32_t shapeCount = 0;
    };
    struct Snapshot {
        std::vector<Entry> colliders, obstacles;
        std::vector<WorldFootprintShape> shapes;
        std::vector<NavTileMesh::RefRange> ranges;  // one per shape, into refs
        std::vector<NavObstacleRef> refs;
        void Clear();
    };

    template <typename Source, typename Sources, typename Accept>
    void MergeList(const std::vector<Entry>& before, const Sources& sources, Accept accept, std::vector<Entry>& after);
    bool SameShapes(const Entry& entry, const std::vector<WorldFootprintShape>& shapes) const;
    void Keep(const Entry& entry, uint32_t poseStamp, uint32_t shapeStamp, std::vector<Entry>& after);
    void Drop(const Entry& entry);

    Snapshot current, next;
    bool scanned = false;
    std::vector<NavObstacleRef> removed;     // of the obstacles that went or changed
    std::vector<WorldFootprintShape> added;  // footprints that came or changed
    std::vector<uint32_t> addedAt;           // their places in next.shapes
    std::vector<WorldFootprintShape> scratch;
};

}  // namespace engine
