// The movement stick on a real canvas, driven through the canvas's pointer events.
#include "game/actors/input/SingleJoystick.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace {

using engine::EventSystem;

// The pointer goes through the canvas's own hit testing here, so the setup decides which object
// receives it. Each injected event is followed by a frame step, in which it is delivered.
TEST(SingleJoystickOnCanvas, PressDragAndReleaseThroughPointerEvents) {
    engine::Screen::SetSize(800, 600);
    EventSystem::Reset();
    {
        // The inner block destroys the scene before the event system is reset and the screen size
        // put back.
        testing_support::TestScene scene;
        engine::Scene& s = scene.GetScene();
        engine::GameObject& canvasObject = s.CreateUIObject("Canvas");
        engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
        // One canvas unit is one pixel in this mode, so the positions below compare directly with
        // the injected pointer positions.
        canvas.uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        canvas.FitToScreen(engine::Screen::GetSize());

        // The touch area covers the screen; the stick's background sits at its centre.
        engine::GameObject& area = s.CreateUIObject("TouchArea", &canvasObject.GetTransform());
        static_cast<engine::RectTransform&>(area.GetTransform()).Stretch();
        // Fully transparent, but still an image that the pointer can hit; this is what makes the
        // whole area touchable.
        area.AddComponent<engine::Image>().SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        engine::GameObject& background = s.CreateUIObject("Background", &area.GetTransform());
        auto& bgRect = static_cast<engine::RectTransform&>(background.GetTransform());
        bgRect.SetSizeDelta({200.0f, 200.0f});
        engine::Image& bgImage = background.AddComponent<engine::Image>();
        engine::GameObject& knob = s.CreateUIObject("Knob", &background.GetTransform());
        static_cast<engine::RectTransform&>(knob.GetTransform()).SetSizeDelta({60.0f, 60.0f});
        engine::Image& knobImage = knob.AddComponent<engine::Image>();
        // The stick sits on the area, so the images drawn above it must let the pointer through to
        // it.
        bgImage.raycastTarget = false;
        knobImage.raycastTarget = false;

        auto& stick = area.AddComponent<kuvo::SingleJoystick>();
        stick.SetImages(&bgImage, &knobImage);
        int presses = 0;
        engine::Subscription pressed = stick.OnTouchControllerDown.AddListener([&presses] { ++presses; });
        // The stick has to start before the first press, so that it knows the place to return to.
        scene.StepFrames(1);

        EventSystem::InjectPointer(0, {200.0f, 150.0f}, EventSystem::PointerPhase::Down);
        scene.StepFrames(1);
        EXPECT_EQ(presses, 1);
        EXPECT_NEAR(bgRect.GetPosition().x, 200.0f, 1e-3f);   // under the finger
        EXPECT_NEAR(bgRect.GetPosition().y, 150.0f, 1e-3f);
        EXPECT_EQ(stick.GetInputDirection(), glm::vec2(0.0f));

        // The pointer is now 150 px right of the centre. Half the background is 100 px, so the raw
        // input is 1.5, clamped to 1, and the knob stops at 200 / 4 = 50 px.
        EventSystem::InjectPointer(0, {350.0f, 150.0f}, EventSystem::PointerPhase::Move);
        scene.StepFrames(1);
        EXPECT_NEAR(stick.GetInputDirection().x, 1.0f, 1e-4f);
        EXPECT_NEAR(stick.GetInputDirection().y, 0.0f, 1e-4f);
        EXPECT_NEAR(static_cast<engine::RectTransform&>(knob.GetTransform()).GetAnchoredPosition().x, 50.0f, 1e-3f);

        EventSystem::InjectPointer(0, {350.0f, 150.0f}, EventSystem::PointerPhase::Up);
        scene.StepFrames(1);
        EXPECT_EQ(stick.GetInputDirection(), glm::vec2(0.0f));
        EXPECT_NEAR(stick.GetInputDirNotReset().x, 1.0f, 1e-4f);
        // The background was authored at the parent's centre, so its resting offset is 0.
        EXPECT_NEAR(bgRect.GetAnchoredPosition().x, 0.0f, 1e-3f);   // back at its authored place
    }
    EventSystem::Reset();
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

}  // namespace
