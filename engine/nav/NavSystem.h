#pragma once
// The navigation frame hooks: queued surface rebuilds run on the frame after their request;
// agents move by the scaled frame time after the updates. Internal to engine/nav.
#include "engine/nav/NavMeshSurface.h"

#include <memory>

namespace engine {

class NavSystem {
public:
    // Hooks into the frame loop on first use.
    static void EnsureInstalled();
    static void Queue(NavMeshSurface& surface, std::shared_ptr<NavMeshBuildOperation::State> state);
    // Runs the queued builds requested before this frame (called by the hook).
    static void RunDueBuilds();
};

}  // namespace engine
