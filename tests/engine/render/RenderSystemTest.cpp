/*
 * Drives the application step by step in headless mode and checks that the render system's hook
 * draws frames only while a screenshot request is pending, and that stopping the system removes
 * both hook and renderer.
 */
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderSystem, HeadlessFramesAreDrawnOnlyWhenAScreenshotIsWanted) {
    WindowSettings settings;
    settings.Width = 64;
    settings.Height = 64;
    settings.Hidden = true;
    auto window = Window::Create(settings);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here";
    // The headless flag is shared by the whole process, so the old value is kept and restored at
    // the end.
    const bool wasHeadless = Application::IsHeadless();
    Application::SetHeadless(true);
    ASSERT_TRUE(RenderSystem::Start(window.get(), true, {64, 64}));
    Renderer* renderer = Renderer::Find();
    ASSERT_NE(renderer, nullptr);

    Application::Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->GetFramesRendered(), 0) << "headless without a screenshot draws nothing";
    // The request stays pending until it is cleared, so both of the next steps draw and the count
    // reaches 2.
    Screenshot::Request("unused.png");
    Application::Step(1.0f / 60.0f);
    Application::Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->GetFramesRendered(), 2);
    Screenshot::ClearRequest();

    RenderSystem::Stop();
    EXPECT_EQ(Renderer::Find(), nullptr);
    Application::Step(1.0f / 60.0f);   // the hook is gone with it
    Application::SetHeadless(wasHeadless);
}

}  // namespace
}  // namespace engine
