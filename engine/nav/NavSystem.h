#pragma once
// The navigation frame hook: runs queued surface rebuilds on the frame after their request,
// then moves the agents by the scaled frame time. Internal to engine/nav.
#include "engine/nav/NavMeshSurface.h"

#include <memory>

namespace engine {

class NavSystem {
public:
    // Hooks into the frame loop on first use.
    static void EnsureInstalled();
    static void Queue(NavMeshSurface& surface, std::shared_ptr<NavMeshBuildOperation::State> state);
    // Runs the queued builds that are due, then ticks the agents (called by the hook).
    static void RunFrame();
    static void RunDueBuilds();
};

}  // namespace engine
