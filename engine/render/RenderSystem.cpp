/*
 * Keeps the renderer, the world pass and the frame hook together as one state that exists from
 * Start to Stop. At each Render stage the hook checks ShouldRenderFrame and has the renderer draw,
 * which runs the world pass through the callback registered here. Stop undoes this in order: hook,
 * pass, world, then renderer.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/WorldPass.h"

#include <memory>

namespace engine {

namespace {

struct Running {
    std::unique_ptr<WorldPass> world;
    int passId = 0;
    int hookId = 0;
    bool headless = false;
    bool drawHeadless = false;
};

std::unique_ptr<Running>& State() {
    static std::unique_ptr<Running> state;
    return state;
}

}  // namespace

bool RenderSystem::Start(Window* window, bool headless, glm::ivec2 frameSize) {
    if (State()) return true;
    Renderer* renderer = Renderer::Create(window, frameSize);
    if (renderer == nullptr) return false;
    auto state = std::make_unique<Running>();
    state->headless = headless;
    state->world = std::make_unique<WorldPass>();
    // The pass keeps this raw pointer. It stays good when the state moves into State(), since only
    // the owning pointer moves, and Stop removes the pass before freeing the world.
    WorldPass* world = state->world.get();
    state->passId = renderer->AddPass(WORLD_PASS, [world](Renderer& r) { world->Draw(r); });
    state->hookId = Application::AddHook(FrameStage::Render, 0, [] {
        if (!ShouldRenderFrame()) return;
        if (Renderer* r = Renderer::Find()) r->RenderFrame();
    });
    State() = std::move(state);
    return true;
}

void RenderSystem::Stop() {
    auto& state = State();
    if (!state) return;
    Application::RemoveHook(state->hookId);
    if (Renderer* renderer = Renderer::Find()) renderer->RemovePass(state->passId);
    state->world.reset();
    state.reset();
    Renderer::Destroy();
}

bool RenderSystem::IsRunning() { return State() != nullptr; }

bool RenderSystem::ShouldRenderFrame() {
    const auto& state = State();
    if (!state) return false;
    const bool headless = state->headless || Application::IsHeadless();
    return !headless || Screenshot::IsRequested() || state->drawHeadless;
}

void RenderSystem::SetDrawHeadless(bool draw) {
    // The flag is part of the running state, so a call before Start is dropped and Stop forgets
    // it.
    if (auto& state = State()) state->drawHeadless = draw;
}

}  // namespace engine
