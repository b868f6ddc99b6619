/*
 * Builds the objects the tutorial shows on the canvas and registers a builder for each under its
 * template name. RegisterTutorialTemplates hands the builders to the engine's template registry.
 * Each builder takes a root object, stretches it over its parent, adds the tutorial component and
 * then creates the child widgets. The component's fields are pointed at the widgets it works with,
 * so a widget replaced here has to be wired up again as well. Colours, spacing and paddings come
 * from the theme, mostly through UIFactory.
 */
#include "game/tutorial/TutorialTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialContentBox.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialInfoPopup.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

namespace {

using engine::GameObject;
using engine::RectTransform;

// The cast is unchecked: the object must have a RectTransform, as the objects made by Child and
// the roots registered as CanvasObject are expected to.
RectTransform& RectOf(GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }
GameObject& Child(GameObject& parent, std::string name) {
    return parent.GetScene().CreateUIObject(std::move(name), &parent.GetTransform());
}

// A hand: its root covers the hand layer, the button (a clear hit area, taps only while it has
// a callback) and the cut-out go to the point shown.
void BuildHand(GameObject& root, bool joystick) {
    constexpr float TAP_HOLE = 170.0f;    // a fingertip's room round the point, until fitted to an element
    constexpr float STICK_HOLE = 300.0f;  // the movement stick and the room it drags in
    RectTransform& rect = RectOf(root);
    rect.Stretch();
    auto& hand = root.AddComponent<TutorialHand>();
    hand.rectTransform = &rect;
    hand.IsJoystickHand = joystick;

    GameObject& click = Child(root, "HandClick");
    RectOf(click).SetSizeDelta(glm::vec2(TAP_HOLE));
    auto& area = click.AddComponent<engine::Image>();
    area.SetColor(engine::Colors::CLEAR);
    // Starts off, so a hand without a callback doesn't catch presses meant for what lies under it;
    // the button needs it on to be tapped.
    area.raycastTarget = false;
    auto& button = click.AddComponent<engine::Button>();
    button.transition = engine::Selectable::Transition::None;
    hand.handClick = &button;
    UIFactory::Icon(click.GetTransform(), "Icon", "👆", 104.0f);

    GameObject& cut = Child(root, "UnMask");
    // The joystick hand gets the wider hole of 300, while its hit area above stays at 170.
    RectOf(cut).SetSizeDelta(glm::vec2(joystick ? STICK_HOLE : TAP_HOLE));
    cut.AddComponent<engine::CutOut>();
    hand.unMaskUI = &cut;
}

constexpr float BOX_MAX_WIDTH = TutorialContentBox::MAX_PANEL_WIDTH;

void BuildContentBox(GameObject& root) {
    const ThemeData& theme = Theme::Get();
    RectTransform& rect = RectOf(root);
    rect.Stretch();
    auto& box = root.AddComponent<TutorialContentBox>();
    box.rectTransform = &rect;

    RectTransform& panel = UIFactory::Panel(rect, "Panel", PanelStyle::Card, {BOX_MAX_WIDTH, 180.0f});
    // With anchors on both the bottom and the top edge, the height in the size delta is a
    // difference from the root's height. The 0 set next makes the panel exactly as tall as the
    // root; the 180 it was created with would make it 180 units taller.
    panel.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    panel.SetSizeDelta({BOX_MAX_WIDTH, 0.0f});
    box.panel = &panel;
    const engine::RectOffset pad = UIFactory::PanelPadding(PanelStyle::Card);
    constexpr float AVATAR = 96.0f;
    engine::Image& avatar = UIFactory::Icon(panel, "Avatar", "🐲", AVATAR);
    // Half the difference of the paddings moves the avatar to the middle of the padded area
    // instead of the panel's own middle: with 30 below and 20 above, it sits 5 units higher.
    UIFactory::Place(
        RectOf(avatar.GetGameObject()), {0.0f, 0.5f},
        {static_cast<float>(pad.left), (static_cast<float>(pad.bottom) - static_cast<float>(pad.top)) * 0.5f},
        glm::vec2(AVATAR));
    engine::Text& text = UIFactory::Label(panel, "ContentText", "", TextSize::Body, theme.Palette.TextDark,
                                          engine::TextAnchor::MiddleLeft);
    // The left inset keeps the text clear of the avatar: a padding of 24 and a gap of 16 would
    // start it 24 + 96 + 16 = 136 units in.
    RectOf(text.GetGameObject())
        .Stretch(static_cast<float>(pad.left) + AVATAR + theme.Spacing.Gap, static_cast<float>(pad.bottom),
                 static_cast<float>(pad.right), static_cast<float>(pad.top));
    text.SetWrap(true);
    box.ContentText = &text;
}

// The story popup about the first boss: a picture of the boss and the player, a few words, and
// a button that closes it (and so advances the step).
void BuildInfoPopup(GameObject& root) {
    const ThemeData& theme = Theme::Get();
    RectTransform& rect = RectOf(root);
    rect.Stretch();
    auto& popup = root.AddComponent<TutorialInfoPopup>();
    popup.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
    UIFactory::Dimmer(rect);

    constexpr glm::vec2 SIZE{620.0f, 600.0f};
    RectTransform& panel = UIFactory::Panel(rect, "Panel", PanelStyle::Popup, SIZE);
    RectTransform& header = UIFactory::Panel(panel, "Header", PanelStyle::Header, {420.0f, 80.0f});
    UIFactory::Place(header, {0.5f, 1.0f}, {0.0f, 34.0f}, {420.0f, 80.0f});
    engine::Text& title = UIFactory::Label(header, "Title", "Watch out!", TextSize::Heading, theme.Palette.TextLight);
    // Lifting the lower edge by the header's ShadeDepth lays the title out in the part above the
    // shade.
    RectOf(title.GetGameObject()).Stretch(0.0f, theme.GetPanel(PanelStyle::Header).ShadeDepth, 0.0f, 0.0f);

    RectTransform& scene = UIFactory::Panel(panel, "Picture", PanelStyle::Inset, {520.0f, 190.0f});
    UIFactory::Place(scene, {0.5f, 1.0f}, {0.0f, -70.0f}, {520.0f, 190.0f});
    engine::Image& boss = UIFactory::Icon(scene, "TutorialImage", "🐢", 150.0f);
    // The anchors are fractions of the 520 wide picture: 0.68 puts the boss about 354 units from
    // the left, and 0.26 puts the hero and the alarm about 135. Sharing that 0.26 keeps the alarm
    // above the hero.
    UIFactory::Place(RectOf(boss.GetGameObject()), {0.68f, 0.5f}, {0.0f, 0.0f}, glm::vec2(150.0f));
    engine::Image& hero = UIFactory::Icon(scene, "Hero", "🐲", 76.0f);
    UIFactory::Place(RectOf(hero.GetGameObject()), {0.26f, 0.4f}, {0.0f, 0.0f}, glm::vec2(76.0f));
    engine::Image& alarm = UIFactory::Icon(scene, "Alarm", "❗", 56.0f);
    UIFactory::Place(RectOf(alarm.GetGameObject()), {0.26f, 0.78f}, {0.0f, 0.0f}, glm::vec2(56.0f));
    popup.TutorialImage = &boss;

    engine::Text& text = UIFactory::Label(panel, "ContentText",
                                          "A boss bigger than you will catch you! Eat the small ones first to grow, "
                                          "then the boss is your dinner.",
                                          TextSize::Body, theme.Palette.TextDark);
    // Centred 80 units under the panel's middle and 130 high, the text takes up the band from 15
    // to 145 units below it.
    UIFactory::Place(RectOf(text.GetGameObject()), {0.5f, 0.5f}, {0.0f, -80.0f}, {520.0f, 130.0f});
    text.SetWrap(true);
    popup.ContentText = &text;

    ButtonOptions options;
    options.Icon = "👍";
    // The button's callback runs long after this function has returned. A handle resolves to null
    // once the popup is gone, where a captured raw pointer would dangle.
    const engine::Handle<TutorialInfoPopup> handle(&popup);
    ThemedButton& close = UIFactory::Button(
        panel, "BtnClose", "Got it!", ButtonStyle::Primary,
        [handle] {
            if (TutorialInfoPopup* p = handle.Resolve()) p->ClosePopup();
        },
        options);
    RectTransform& closeRect = RectOf(close.GetGameObject());
    // Place sets the size too, so the button's own size is passed back in to keep what the factory
    // gave it.
    UIFactory::Place(closeRect, {0.5f, 0.0f}, {0.0f, 40.0f}, closeRect.GetSizeDelta());
}

}  // namespace

void RegisterTutorialTemplates() {
    using engine::TemplateRoot;
    // The lambdas fix the joystick flag, because a registered builder receives just the root. The
    // root must be a CanvasObject, since the builders treat its transform as a RectTransform.
    engine::Templates::Register(
        TUTORIAL_HAND_TEMPLATE, [](GameObject& root) { BuildHand(root, false); }, TemplateRoot::CanvasObject);
    engine::Templates::Register(
        TUTORIAL_JOYSTICK_HAND_TEMPLATE, [](GameObject& root) { BuildHand(root, true); }, TemplateRoot::CanvasObject);
    engine::Templates::Register(TUTORIAL_CONTENT_BOX_TEMPLATE, BuildContentBox, TemplateRoot::CanvasObject);
    engine::Templates::Register(TUTORIAL_INFO_POPUP_TEMPLATE, BuildInfoPopup, TemplateRoot::CanvasObject);
}

}  // namespace kuvo
