#pragma once
// A loaded test scene with helpers to build canvases and to press, drag and release pointers.
// Canvas space equals screen pixels unless a test picks a reference resolution.
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::test {

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Width, expected.Width, tolerance);
    EXPECT_NEAR(actual.Height, expected.Height, tolerance);
}

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);
        EventSystem::Reset();
        scene = std::make_unique<testing_support::TestScene>();
    }
    void TearDown() override {
        scene.reset();
        EventSystem::Reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    Scene& GetScene() { return scene->GetScene(); }

    // A root canvas; without a reference resolution it maps one unit to one screen pixel.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& object = GetScene().CreateUIObject(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas.sortingOrder = sortingOrder;
        canvas.FitToScreen(Screen::GetSize());
        return canvas;
    }

    static RectTransform& RectOf(GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }
    static RectTransform& RectOf(Component& component) { return RectOf(component.GetGameObject()); }

    // A child with fixed anchors at the parent's bottom-left corner, placed by its bottom-left corner.
    GameObject& MakeBox(Transform& parent, const std::string& name, const Rect& area) {
        GameObject& object = GetScene().CreateUIObject(name, &parent);
        RectTransform& rect = RectOf(object);
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta(area.Size());
        rect.SetAnchoredPosition(area.Min());
        return object;
    }
    Image& MakeImage(Transform& parent, const std::string& name, const Rect& area) {
        return MakeBox(parent, name, area).AddComponent<Image>();
    }

    void Step(int frames = 1) { scene->StepFrames(frames); }
    void Down(glm::vec2 at, int id = 0) { EventSystem::InjectPointer(id, at, EventSystem::PointerPhase::Down); }
    void Move(glm::vec2 at, int id = 0) { EventSystem::InjectPointer(id, at, EventSystem::PointerPhase::Move); }
    void Up(glm::vec2 at, int id = 0) { EventSystem::InjectPointer(id, at, EventSystem::PointerPhase::Up); }
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
        Step();
    }

    std::unique_ptr<testing_support::TestScene> scene;
};

}  // namespace engine::test
