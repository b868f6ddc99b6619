#include "engine/nav/NavSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

#include <vector>

namespace engine {

namespace {

struct QueuedBuild {
    Handle<NavMeshSurface> surface;
    std::shared_ptr<NavMeshBuildOperation::State> state;
};

std::vector<QueuedBuild>& Builds() {
    static std::vector<QueuedBuild> queue;
    return queue;
}

}  // namespace

void NavSystem::EnsureInstalled() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Builds run before the frame's updates and routines, so a routine polling a rebuild it asked
    // for sees it done on the next frame; agents move after the updates have steered them.
    Application::AddHook(FrameStage::Input, 100, [] { NavSystem::RunDueBuilds(); });
    Application::AddHook(FrameStage::AfterUpdate, 0, [] { NavMeshAgent::TickAll(Time::DeltaTime()); });
}

void NavSystem::Queue(NavMeshSurface& surface, std::shared_ptr<NavMeshBuildOperation::State> state) {
    EnsureInstalled();
    Builds().push_back(QueuedBuild{Handle<NavMeshSurface>(surface), std::move(state)});
}

void NavSystem::RunDueBuilds() {
    auto& queue = Builds();
    const int64_t frame = Time::FrameCount();
    size_t ran = 0;
    // Requests of this frame wait for the next one; the rest run in the order they came, and a
    // surface's requests in a row are one update: they would all read the same obstacles.
    while (ran < queue.size() && queue[ran].state->requestFrame < frame) {
        size_t last = ran;
        while (last + 1 < queue.size() && queue[last + 1].state->requestFrame < frame &&
               queue[last + 1].surface == queue[ran].surface)
            ++last;
        NavMeshSurface* surface = queue[ran].surface.Resolve();
        const bool succeeded = surface != nullptr && surface->UpdateNavMesh();
        for (; ran <= last; ++ran) {
            queue[ran].state->succeeded = succeeded;
            queue[ran].state->done = true;
        }
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(ran));
}


}  // namespace engine
