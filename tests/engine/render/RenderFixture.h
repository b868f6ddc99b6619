#pragma once
// A hidden window with a GL context and a renderer, for tests that draw and read pixels.
// Skips the test when this machine can make no GL context at all.
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    void SetUp() override {
        WindowSettings settings;
        settings.Title = "render test";
        settings.Width = WIDTH;
        settings.Height = HEIGHT;
        settings.Hidden = true;
        settings.Resizable = false;
        window = Window::Create(settings);
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        renderer = Renderer::Create(nullptr, {WIDTH, HEIGHT});
        ASSERT_NE(renderer, nullptr);
        renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    }

    void TearDown() override {
        Renderer::Destroy();
        window.reset();
    }

    CanvasRenderer& Canvas() { return renderer->GetCanvas(); }
    void Render() { renderer->RenderFrame(); }
    glm::u8vec4 Pixel(int x, int y) const { return renderer->ReadPixel(x, y); }

    // Counts pixels inside [x0, x1) x [y0, y1) that match a predicate.
    template <typename Predicate> int CountPixels(int x0, int y0, int x1, int y1, Predicate matches) const {
        std::vector<uint8_t> rgba;
        glm::ivec2 size{0};
        if (!renderer->ReadFramePixels(rgba, size)) return 0;
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
                if (matches(glm::u8vec4(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]))) ++count;
            }
        }
        return count;
    }

    static bool IsRed(glm::u8vec4 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
    static bool IsGreen(glm::u8vec4 p) { return p.g > 200 && p.r < 60 && p.b < 60; }
    static bool IsBlue(glm::u8vec4 p) { return p.b > 200 && p.r < 60 && p.g < 60; }
    static bool IsBlack(glm::u8vec4 p) { return p.r < 10 && p.g < 10 && p.b < 10; }

    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
};

}  // namespace engine::test
