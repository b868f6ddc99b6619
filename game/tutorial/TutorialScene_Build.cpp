// The intro story's objects: the story group over the theme's background, the drifting slash,
// the two picture panels (emoji and shapes) and the Skip button.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialScene.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <string_view>

namespace kuvo {

namespace {

using engine::GameObject;
using engine::RectTransform;

// The cast is unchecked: pass only UI objects, whose transform is a RectTransform.
RectTransform& RectOf(GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }
RectTransform& RectOf(engine::Component& component) { return RectOf(component.GetGameObject()); }

// The child goes into its parent's own scene, so helpers need no scene argument.
GameObject& Child(engine::Transform& parent, std::string name) {
    return parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
}

constexpr glm::vec2 PANEL_SIZE{640.0f, 520.0f};
constexpr glm::vec2 PICTURE_SIZE{560.0f, 230.0f};

// A rounded shape of the picture (grass, a thought bubble), taking no taps.
engine::Image& Shape(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     float radius, const engine::Color& colour) {
    GameObject& object = Child(parent, std::move(name));
    UIFactory::Place(RectOf(object), anchor, offset, size);
    engine::Image& image = object.AddComponent<engine::Image>();
    ThemeSprites::ApplyRoundedRect(image, radius);
    image.SetColor(colour);
    image.raycastTarget = false;
    return image;
}

// The size serves twice, for the icon and for its square rect, so the two can't drift apart.
void Emoji(RectTransform& parent, std::string name, std::string_view emoji, float size, glm::vec2 anchor,
           glm::vec2 offset = {0.0f, 0.0f}) {
    engine::Image& icon = UIFactory::Icon(parent, std::move(name), emoji, size);
    UIFactory::Place(RectOf(icon), anchor, offset, glm::vec2(size));
}

// One story panel, hidden until the timeline fades it in: a title, a picture well and a line of text.
struct StoryPanel {
    // Both pointers are borrowed: the scene's objects own what they point to. Build gives Group to
    // the controller for the fades and Picture to the function that draws in it.
    engine::CanvasGroup* Group = nullptr;
    RectTransform* Picture = nullptr;
};

// The group sits on an outer object that fills the parent, with the visible panel inside it, so
// one alpha fades title, picture and text together.
StoryPanel MakePanel(RectTransform& parent, std::string name, std::string title, std::string text) {
    const ThemeData& theme = Theme::Get();
    GameObject& groupObject = Child(parent, std::move(name));
    RectOf(groupObject).Stretch();
    engine::CanvasGroup& group = groupObject.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.0f);
    // At alpha 0 the group still covers the whole parent, so it must not catch taps while it is
    // hidden, nor while it shows.
    group.blocksRaycasts = false;

    RectTransform& panel = UIFactory::Panel(RectOf(groupObject), "Panel", PanelStyle::Popup, PANEL_SIZE);
    UIFactory::Place(panel, {0.5f, 0.5f}, {0.0f, -24.0f}, PANEL_SIZE);
    RectTransform& header = UIFactory::Panel(panel, "Header", PanelStyle::Header, {460.0f, 84.0f});
    // The header straddles the panel's top edge. Measured from the anchor to the header's own top,
    // 36 of its 84 units stand above the edge and 48 lie over the panel, which leaves 28 before
    // the picture at 76.
    UIFactory::Place(header, {0.5f, 1.0f}, {0.0f, 36.0f}, {460.0f, 84.0f});
    engine::Text& heading =
        UIFactory::Label(header, "Title", std::move(title), TextSize::Heading, theme.Palette.TextLight);
    // The inset is read from the header's style, so the title stays fitted when the theme changes
    // its shade depth.
    RectOf(heading).Stretch(0.0f, theme.GetPanel(PanelStyle::Header).ShadeDepth, 0.0f, 0.0f);

    RectTransform& picture = UIFactory::Panel(panel, "Picture", PanelStyle::Inset, PICTURE_SIZE);
    UIFactory::Place(picture, {0.5f, 1.0f}, {0.0f, -76.0f}, PICTURE_SIZE);

    engine::Text& line = UIFactory::Label(panel, "Text", std::move(text), TextSize::Body, theme.Palette.TextDark);
    // Measured from the bottom edge, the text reaches up to 44 + 140 = 184. The picture ends 76 +
    // 230 = 306 below the top of a 520 panel, which is 214 from the bottom, so 30 units stay free
    // between them.
    UIFactory::Place(RectOf(line), {0.5f, 0.0f}, {0.0f, 44.0f}, {560.0f, 140.0f});
    line.SetWrap(true);
    return {&group, &picture};
}

// Panel one: the little hero wakes up hungry, dreaming of the fruit that walks about the garden.
// The hero looks to the left, towards the fruit.
void DrawHungryHero(RectTransform& picture) {
    const engine::Color grass{0.45f, 0.78f, 0.36f, 1.0f};
    const engine::Color bubble{1.0f, 1.0f, 1.0f, 0.95f};
    Emoji(picture, "Sun", "☀️", 56.0f, {0.0f, 1.0f}, {26.0f, -20.0f});
    Emoji(picture, "Cloud", "☁️", 60.0f, {0.5f, 1.0f}, {-40.0f, -16.0f});
    // Siblings made later are drawn over earlier ones, so the grass must come before the food and
    // the hero that stand on it. Its radius is half its height (30 of 60), which rounds the ends
    // fully.
    Shape(picture, "Grass", {0.5f, 0.0f}, {0.0f, 14.0f}, {528.0f, 60.0f}, 30.0f, grass);
    Emoji(picture, "Apple", "🍎", 66.0f, {0.0f, 0.0f}, {40.0f, 44.0f});
    Emoji(picture, "Strawberry", "🍓", 60.0f, {0.0f, 0.0f}, {130.0f, 52.0f});
    Emoji(picture, "Carrot", "🥕", 72.0f, {0.0f, 0.0f}, {210.0f, 40.0f});
    Emoji(picture, "Hero", "🐲", 110.0f, {1.0f, 0.0f}, {-36.0f, 32.0f});
    Shape(picture, "BubbleDot", {1.0f, 0.0f}, {-150.0f, 134.0f}, {18.0f, 18.0f}, 9.0f, bubble);
    // Bubble and face share a centre when offsets run to the matching corner: -168 - 60 = -228 and
    // 148 + 35 = 183 here, -202 - 26 = -228 and 157 + 26 = 183 for "Dream". Move or resize one and
    // the other must follow.
    Shape(picture, "Bubble", {1.0f, 0.0f}, {-168.0f, 148.0f}, {120.0f, 70.0f}, 35.0f, bubble);
    Emoji(picture, "Dream", "😋", 52.0f, {1.0f, 0.0f}, {-202.0f, 157.0f});
}

// Panel two: eating what is smaller makes the hero bigger.
void DrawEatAndGrow(RectTransform& picture) {
    // The picture reads from left to right: snack and small hero, arrow, big hero. The growth is
    // shown by size alone, 70 against 150, so keep that gap wide when changing either.
    const engine::Color grass{0.45f, 0.78f, 0.36f, 1.0f};
    Shape(picture, "Grass", {0.5f, 0.0f}, {0.0f, 14.0f}, {528.0f, 60.0f}, 30.0f, grass);
    Emoji(picture, "Snack", "🥕", 44.0f, {0.0f, 0.0f}, {36.0f, 44.0f});
    Emoji(picture, "SmallHero", "🐲", 70.0f, {0.0f, 0.0f}, {88.0f, 40.0f});
    Emoji(picture, "Arrow", "➡️", 64.0f, {0.5f, 0.0f}, {-30.0f, 70.0f});
    Emoji(picture, "BigHero", "🐉", 150.0f, {1.0f, 0.0f}, {-60.0f, 30.0f});
    Emoji(picture, "Sparkle", "✨", 48.0f, {1.0f, 1.0f}, {-36.0f, -20.0f});
}

}  // namespace

// Makes the objects from back to front and fills the controller's handles on the way. Awake and
// StepOne read those handles, so each must be set before EndBatch lets the objects wake.
TutorialScene& TutorialScene::Build(engine::Scene& scene) {
    const ThemeData& theme = Theme::Get();
    const float margin = theme.Spacing.ScreenMargin;
    // Built whole before anything wakes, also in a scene that is already running.
    scene.BeginBatch();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "Canvas");
    UIFactory::Background(canvas.GetTransform());

    GameObject& storyObject = Child(canvas.GetTransform(), "Story");
    RectOf(storyObject).Stretch();
    engine::CanvasGroup& story = storyObject.AddComponent<engine::CanvasGroup>();
    // The controller shares the object of the group it fades, so disabling the story also runs its
    // OnDisable.
    TutorialScene& controller = storyObject.AddComponent<TutorialScene>();
    controller.canvasGroup = &story;

    // A soft band of light that drifts from the left part of the screen to the right.
    GameObject& slashObject = Child(storyObject.GetTransform(), "SlashRect");
    RectTransform& slash = RectOf(slashObject);
    // With both anchors at x 0.2 the width comes from the size delta alone, 240; in y they span 0
    // to 1, so a delta of 0 means full height. These are the start values of the tweens in
    // StepOne, which end at 0.8.
    slash.SetAnchors({0.2f, 0.0f}, {0.2f, 1.0f});
    slash.SetPivot({0.2f, 0.5f});
    slash.SetSizeDelta({240.0f, 0.0f});
    engine::Image& light = slashObject.AddComponent<engine::Image>();
    light.SetColor({1.0f, 1.0f, 1.0f, 0.18f});
    // The band spans the full height of the screen and would otherwise take taps on its way
    // across.
    light.raycastTarget = false;
    controller.SlashRect = &slash;

    RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    // The safe area moves under the story object so that the story group's fades reach the panels
    // and Skip too. Coming after the slash, it is drawn over it, while the slash itself may run
    // outside the safe area.
    safe.SetParent(&storyObject.GetTransform(), false);
    StoryPanel one = MakePanel(safe, "GroupContent1", "A hungry little hero",
                               "Vorla wakes up starving, and the garden is full of walking fruit and veggies!");
    DrawHungryHero(*one.Picture);
    StoryPanel two =
        MakePanel(safe, "GroupContent2", "Eat, grow, repeat!",
                  "Eat what is smaller than you to grow bigger. Grow enough, and even the bosses are food!");
    DrawEatAndGrow(*two.Picture);
    controller.GroupContent1 = one.Group;
    controller.GroupContent2 = two.Group;

    ButtonOptions options;
    options.Icon = "⏩";
    // The click is wired in TutorialScene::Awake, through the SkipButton handle set below. The
    // button is made after the panels, so it lies on top of them.
    ThemedButton& skip = UIFactory::Button(safe, "SkipButton", "Skip", ButtonStyle::Light, nullptr, options);
    RectTransform& skipRect = RectOf(skip);
    // The button keeps the size it was made with; only its corner and margin are set here.
    UIFactory::Place(skipRect, {1.0f, 1.0f}, {-margin, -margin}, skipRect.GetSizeDelta());
    controller.SkipButton = skip.FindButton();
    // Hidden until StepOne turns it on, at the end of the fade-in.
    skip.GetGameObject().SetActive(false);
    scene.EndBatch();
    return controller;
}

}  // namespace kuvo
