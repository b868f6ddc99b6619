/*
 * Checks two helpers for UI elements: setting the alpha of a group, an image or a text, and
 * keeping a rectangle inside the screen. Each test builds its elements in its own TestScene and
 * compares the results with exact expected values. The clamp test also changes the static screen
 * size, so it puts the default size back at the end.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/extensions/FadeExtensions.h"
#include "game/core/extensions/Helpers.h"

#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace {

const engine::Color SOME_COLOR{0.2f, 0.4f, 0.6f, 0.9f};

}  // namespace

TEST(CanvasFade, EachKindTakesTheAlphaAndKeepsItsColour) {
    testing_support::TestScene scene;
    engine::GameObject& panel = scene.GetScene().CreateUIObject("Panel");
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& image = scene.GetScene().CreateUIObject("Icon", &panel.GetTransform()).AddComponent<engine::Image>();
    auto& label = scene.GetScene().CreateUIObject("Label", &panel.GetTransform()).AddComponent<engine::Text>();
    image.SetColor(SOME_COLOR);
    label.SetColor(SOME_COLOR);

    // The alpha is replaced, not multiplied: the image goes from 0.9 to 0.5, where a product would
    // give 0.45. Red, green and blue must come through unchanged.
    kuvo::FadeExtensions::Fade(group, 0.25f);
    kuvo::FadeExtensions::Fade(image, 0.5f);
    kuvo::FadeExtensions::Fade(label, 0.0f);
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.25f);
    EXPECT_EQ(image.GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(label.GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));

    // Fading one element leaves the others alone (the group's alpha is not its children's).
    kuvo::FadeExtensions::Fade(image, 1.0f);
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(label.GetColor().a, 0.0f);
}

TEST(ClampToScreen, KeepsTheElementOnScreenTestingTheLowerBoundFirst) {
    testing_support::TestScene scene;
    engine::Screen::SetSize(800, 600);
    auto& rect = static_cast<engine::RectTransform&>(scene.GetScene().CreateUIObject("Tooltip").GetTransform());
    struct Case { glm::vec2 size; glm::vec2 target; glm::vec2 expected; };
    // The far bound is screen size minus element size: 800 - 100 = 700 and 600 - 50 = 550. For the
    // 900x700 element it is -100 on both axes, so a target of 10 is pulled to -100, while -10
    // fails the lower test first and becomes 0.
    const Case cases[] = {
        {{100.0f, 50.0f}, {300.0f, 200.0f}, {300.0f, 200.0f}},    // inside: unchanged
        {{100.0f, 50.0f}, {-20.0f, -1.0f}, {0.0f, 0.0f}},         // below 0
        {{100.0f, 50.0f}, {750.0f, 590.0f}, {700.0f, 550.0f}},    // past the far edges
        {{100.0f, 50.0f}, {700.0f, 550.0f}, {700.0f, 550.0f}},    // exactly on them
        {{900.0f, 700.0f}, {10.0f, 10.0f}, {-100.0f, -100.0f}},   // larger than the screen: the upper bound
        {{900.0f, 700.0f}, {-10.0f, -10.0f}, {0.0f, 0.0f}},       // ... unless below 0, tested first
    };
    for (const Case& c : cases) {
        rect.SetSizeDelta(c.size);
        const glm::vec2 clamped = kuvo::Helpers::ClampToScreen(rect, c.target);
        EXPECT_EQ(clamped, c.expected) << "size " << c.size.x << "x" << c.size.y << " target " << c.target.x << "," << c.target.y;
    }
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}
