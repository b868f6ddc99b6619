/*
 * Moves agents over the navigation mesh, one TickAll per frame. A request only stores the target;
 * the next Tick plans a corridor of polygons, pulls it into a few corners, steers the velocity
 * towards the next one, slides along the mesh surface and trims the corridor by the polygons
 * crossed. Enabled agents share one list of raw pointers. currentPoly, the corridor and
 * lastWritten have to agree with the transform and the mesh version; when either changes from
 * outside, the path is planned anew.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Caps a corridor. A longer path is cut here, so its last polygon is not the target's and
// ComputePath treats it as partial.
constexpr int MAX_PATH_POLYS = 512;
constexpr int MAX_CORNERS = 8;         // only the next few corners steer the agent
constexpr int MAX_VISITED = 16;
constexpr float ARRIVE_EPSILON = 1e-3f;

// Holds agents without owning them, so OnDisable and the destructor must take them out before the
// pointer dies.
std::vector<NavMeshAgent*>& Agents() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

// Detour flags have 16 bits, so the upper half of the mask is dropped: 0xFFFFFFFF becomes 0xFFFF,
// and a mask of 0 matches no polygon.
dtQueryFilter MakeFilter(uint32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    return filter;
}

// Distances are measured on the ground plane, so baseOffset and height differences don't count as
// way to go.
glm::vec3 Flat(const glm::vec3& v) { return glm::vec3(v.x, 0.0f, v.z); }

}  // namespace

NavMeshAgent::~NavMeshAgent() { Agents().erase(std::remove(Agents().begin(), Agents().end(), this), Agents().end()); }

void NavMeshAgent::OnEnable() {
    NavSystem::EnsureInstalled();
    // Listed once at most; a second entry would advance the agent twice per frame.
    if (std::find(Agents().begin(), Agents().end(), this) == Agents().end()) Agents().push_back(this);
}

void NavMeshAgent::OnDisable() {
    Agents().erase(std::remove(Agents().begin(), Agents().end(), this), Agents().end());
    ResetPath();
    currentPoly = 0;
}

void NavMeshAgent::TickAll(float seconds) {
    // Agents may be switched off by others' moves; walk over a copy (kept to spare allocations).
    static std::vector<NavMeshAgent*> agents;
    agents = Agents();
    for (NavMeshAgent* agent : agents) {
        // An earlier Tick may have disabled or even destroyed this agent, so its address is looked
        // up before it is dereferenced. Agents enabled during the walk start next frame. The copy
        // is static, so TickAll must not be called from inside a Tick.
        if (std::find(Agents().begin(), Agents().end(), agent) != Agents().end()) agent->Tick(seconds);
    }
}

void NavMeshAgent::SetSpeed(float value) { speed = std::max(value, 0.0f); }
// Zero, negative or NaN values leave the old acceleration in place, unlike speed, which is clamped
// to 0.
void NavMeshAgent::SetAcceleration(float value) { acceleration = value > 0.0f ? value : acceleration; }
void NavMeshAgent::SetStoppingDistance(float value) { stoppingDistance = std::max(value, 0.0f); }

// Keeps the destination and the corridor, so clearing the flag lets the agent walk on, speeding up
// from rest.
void NavMeshAgent::SetIsStopped(bool value) {
    isStopped = value;
    if (isStopped) velocity = glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsActiveAndEnabled() || !NavMesh::HasMesh()) {
        Debug::LogWarning("NavMeshAgent::SetDestination: the agent is inactive or there is no navigation mesh");
        return false;
    }
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Debug::LogError("NavMeshAgent::SetDestination: the destination is not finite");
        return false;
    }
    // The old corridor stays until the next Tick, so HasPath may still be true while pathPending
    // is set.
    destination = target;
    hasDestination = true;
    pathPending = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination = false;
    pathPending = false;
    pathPartial = false;
    corridor.clear();
    corners.clear();
    remainingDistance = 0.0f;
    velocity = glm::vec3(0.0f);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    const auto hit = NavMesh::SamplePosition(position, NavMesh::LOCATE_REACH, areaMask);
    if (!hit) return false;
    const glm::vec3 at = hit->position + glm::vec3(0.0f, baseOffset, 0.0f);
    GetTransform().SetPosition(at);
    // Recorded as the agent's own write; otherwise the next Tick would take the jump for a move by
    // someone else.
    lastWritten = at;
    currentPoly = 0;
    if (hasDestination) pathPending = true;
    corridor.clear();
    return Locate(at);
}

bool NavMeshAgent::Locate(const glm::vec3& position) {
    dtNavMeshQuery* query = NavMesh::GetQuery();
    currentPoly = 0;
    if (query == nullptr) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float nearest[3];
    currentPoly = NavMesh::FindNearestPolygon(position, filter, nearest);
    return currentPoly != 0;
}

// Clears the old path first, so each early return leaves the agent with none. The destination is
// kept, and a new mesh version makes Tick try again.
void NavMeshAgent::ComputePath() {
    pathPending = false;
    corridor.clear();
    corners.clear();
    remainingDistance = 0.0f;
    pathPartial = false;
    dtNavMeshQuery* query = NavMesh::GetQuery();
    const glm::vec3 position = GetTransform().GetPosition();
    if (query == nullptr || !Locate(position)) return;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float end[3];
    const dtPolyRef endRef = static_cast<dtPolyRef>(NavMesh::FindNearestPolygon(destination, filter, end));
    if (endRef == 0) return;
    float start[3];
    query->closestPointOnPoly(static_cast<dtPolyRef>(currentPoly), &position.x, start, nullptr);
    dtPolyRef path[MAX_PATH_POLYS];
    int count = 0;
    const dtStatus status = query->findPath(static_cast<dtPolyRef>(currentPoly), endRef, start, end, &filter, path, &count, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || count == 0) return;
    // When the target can't be reached, findPath still returns a corridor to the nearest polygon
    // it found; the end point is then pulled onto that polygon.
    pathPartial = path[count - 1] != endRef;
    if (pathPartial) query->closestPointOnPoly(path[count - 1], end, end, nullptr);
    pathEnd = glm::vec3(end[0], end[1], end[2]);
    corridor.assign(path, path + count);
    UpdateCorners(position);
}

// Expects the corridor to begin at the agent's polygon. Remaining distance adds up the flat legs:
// from (0, 0, 0) over (3, 0, 4) to (3, 0, 10) it is 5 + 6 = 11.
void NavMeshAgent::UpdateCorners(const glm::vec3& position) {
    corners.clear();
    remainingDistance = 0.0f;
    dtNavMeshQuery* query = NavMesh::GetQuery();
    if (query == nullptr || corridor.empty()) return;
    dtPolyRef path[MAX_PATH_POLYS];
    const int count = static_cast<int>(std::min<size_t>(corridor.size(), MAX_PATH_POLYS));
    for (int i = 0; i < count; ++i) path[i] = static_cast<dtPolyRef>(corridor[i]);
    float start[3];
    query->closestPointOnPoly(path[0], &position.x, start, nullptr);
    float straight[MAX_CORNERS * 3];
    int cornerCount = 0;
    query->findStraightPath(start, &pathEnd.x, path, count, straight, nullptr, nullptr, &cornerCount, MAX_CORNERS);
    glm::vec3 from = Flat(position);
    for (int i = 0; i < cornerCount; ++i) {
        const glm::vec3 corner(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
        corners.push_back(corner);
        remainingDistance += glm::length(Flat(corner) - from);
        from = Flat(corner);
    }
    // Only the first corners are known; the rest of the way is at least the straight line.
    if (cornerCount == MAX_CORNERS) remainingDistance += glm::length(Flat(pathEnd) - from);
}

void NavMeshAgent::MergeVisited(const uint64_t* visited, int count) {
    // The furthest polygon of the corridor that the move passed through. Ending there, the agent
    // is still on its corridor, which now starts at its polygon. Ending past it, the move left
    // the corridor (through a point where tiles meet only at a corner, say, a link of no width
    // that a corridor must not lead back through): plan again from where the agent stands.
    for (int i = static_cast<int>(corridor.size()) - 1; i >= 0; --i) {
        for (int j = count - 1; j >= 0; --j) {
            if (corridor[i] != visited[j]) continue;
            if (j != count - 1) {
                ComputePath();
                return;
            }
            // With corridor A B C D and visited A B C, the match is C, the last visited, so C D
            // remains. Visited A B X would match B short of the end and plan again above.
            corridor.erase(corridor.begin(), corridor.begin() + i);
            return;
        }
    }
    ComputePath();
}

void NavMeshAgent::Tick(float seconds) {
    dtNavMeshQuery* query = NavMesh::GetQuery();
    // The destination survives a missing mesh; meshVersion isn't updated here, so the next mesh
    // triggers a new plan.
    if (query == nullptr) {
        corridor.clear();
        corners.clear();
        velocity = glm::vec3(0.0f);
        return;
    }
    if (meshVersion != NavMesh::GetVersion()) {
        // A rebuilt mesh invalidates every polygon reference: plan again on the new one.
        meshVersion = NavMesh::GetVersion();
        currentPoly = 0;
        corridor.clear();
        if (hasDestination) pathPending = true;
    }
    // Runs before the stop check, so a stopped agent still gets its path and remaining distance.
    if (pathPending) ComputePath();
    if (corridor.empty() || isStopped || !(seconds > 0.0f)) {
        // A step of zero time alone keeps the velocity, so the agent resumes at its old pace.
        if (isStopped || corridor.empty()) velocity = glm::vec3(0.0f);
        return;
    }

    Transform& transform = GetTransform();
    glm::vec3 position = transform.GetPosition();
    if (currentPoly == 0 || glm::length(Flat(position - lastWritten)) > 1e-4f) {
        // Moved by someone else since the last step: plan from where it stands now.
        ComputePath();
        if (corridor.empty()) { velocity = glm::vec3(0.0f); return; }
    }
    UpdateCorners(position);

    const float toGo = remainingDistance - stoppingDistance;
    if (toGo <= ARRIVE_EPSILON || corners.empty()) {
        velocity = glm::vec3(0.0f);
        return;
    }
    // The first corner is normally the start point under the agent, so corners within
    // ARRIVE_EPSILON are skipped. If all are that near, the last one is kept and the check below
    // stops the agent.
    glm::vec3 next = corners.front();
    for (const glm::vec3& corner : corners) {
        next = corner;
        if (glm::length(Flat(corner - position)) > ARRIVE_EPSILON) break;
    }
    const glm::vec3 toNext = Flat(next - position);
    const float nextDistance = glm::length(toNext);
    if (nextDistance <= ARRIVE_EPSILON) { velocity = glm::vec3(0.0f); return; }

    float wanted = speed;
    // The speed from which `acceleration` can still stop within toGo. At 8 m/s² and 0.25 m left it
    // is sqrt(4) + 0.1 = 2.1 m/s. The extra 0.1 keeps the last stretch from crawling; the step
    // limit below prevents overshoot.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * toGo) + 0.1f);
    const glm::vec3 desired = toNext / nextDistance * wanted;
    const glm::vec3 change = desired - velocity;
    const float maxChange = acceleration * seconds;
    // Limits the change of the whole vector, so turns take time as well: at 8 m/s² a 0.02 s step
    // alters it by at most 0.16 m/s.
    velocity += glm::length(change) > maxChange ? change / glm::length(change) * maxChange : change;

    // Never past the next corner nor past the stopping point in one step.
    glm::vec3 stepMove = velocity * seconds;
    const float limit = std::min(nextDistance, toGo);
    if (glm::length(stepMove) > limit) stepMove = stepMove / glm::length(stepMove) * limit;

    const dtQueryFilter filter = MakeFilter(areaMask);
    float from[3];
    // moveAlongSurface wants a start on the polygon, while the transform may float above it by
    // baseOffset.
    query->closestPointOnPoly(static_cast<dtPolyRef>(currentPoly), &position.x, from, nullptr);
    const glm::vec3 target = glm::vec3(from[0], from[1], from[2]) + stepMove;
    float result[3];
    dtPolyRef visited[MAX_VISITED];
    int visitedCount = 0;
    if (dtStatusFailed(query->moveAlongSurface(static_cast<dtPolyRef>(currentPoly), from, &target.x, &filter, result,
                                               visited, &visitedCount, MAX_VISITED)) || visitedCount == 0) {
        velocity = glm::vec3(0.0f);
        return;
    }
    currentPoly = visited[visitedCount - 1];
    // The corridor stores 64-bit references, whereas dtPolyRef may be 32 bits wide depending on
    // how Detour is built.
    uint64_t visitedWide[MAX_VISITED];
    for (int i = 0; i < visitedCount; ++i) visitedWide[i] = visited[i];
    MergeVisited(visitedWide, visitedCount);
    // moveAlongSurface doesn't project its result onto the surface height; its own y serves only
    // if getPolyHeight fails.
    float height = result[1];
    query->getPolyHeight(static_cast<dtPolyRef>(currentPoly), result, &height);
    const glm::vec3 moved(result[0], height + baseOffset, result[2]);

    if (updatePosition) transform.SetPosition(moved);
    if (updateRotation && glm::length(Flat(velocity)) > 1e-4f) {
        // Yaw that turns +z towards the velocity: (1, 0, 0) gives 90 degrees. Near standstill the
        // direction means nothing, so the old facing stays.
        transform.SetRotation(glm::angleAxis(std::atan2(velocity.x, velocity.z), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    // With updatePosition off the transform hasn't moved, so its unchanged position is remembered;
    // storing `moved` would look like an outside move next Tick.
    lastWritten = updatePosition ? moved : position;
    UpdateCorners(lastWritten);
}

}  // namespace engine
