// The widget builders on a headless canvas (no GL): what they make, how their objects are
// found by path and by text, and how buttons, bars, stars, chips, the dimmer and the safe area
// behave when pressed, resized or fed odd numbers.
#include "SourcePaths.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/driver/CanvasElements.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ui/theme/ChipView.h"
#include "game/ui/theme/ProgressBarView.h"
#include "game/ui/theme/SafeAreaFitter.h"
#include "game/ui/theme/StarRowView.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kuvo {
namespace {

using engine::EventSystem;
using engine::RectTransform;

// The cast is unchecked, so this is only for components whose object carries a RectTransform, as
// the factory's widgets here do.
RectTransform& RectOf(engine::Component& component) {
    return static_cast<RectTransform&>(component.GetGameObject().GetTransform());
}

class UIFactoryTest : public ::testing::Test {
protected:
    // The theme is loaded before the canvas is made, because the widget builders take sizes and
    // colours from it. If the load fails, the assertion ends SetUp and gtest skips the test body;
    // TearDown still runs, with an empty scene pointer.
    void SetUp() override {
        Theme::Reset();
        ASSERT_TRUE(Theme::Load(GAME_CONTENT_DIR));
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        EventSystem::Reset();
        scene = std::make_unique<testing_support::TestScene>();
        canvas = &UIFactory::ScreenCanvas(scene->GetScene(), "Canvas");
    }
    // The theme, screen, pointer state and time scale are statics that outlive a test, so each is
    // put back here for the next one. The scene goes first, while the statics its objects may use
    // are still set up.
    void TearDown() override {
        scene.reset();
        EventSystem::Reset();
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::Time::SetTimeScale(1.0f);
        Theme::Reset();
    }

    engine::Transform& Root() { return canvas->GetTransform(); }
    // The canvases are updated once more after the last frame, so the rects a test reads next
    // include what that frame changed.
    void Step(int frames = 1) {
        scene->StepFrames(frames);
        engine::UISystem::UpdateCanvases();
    }
    // Down and up are both injected before any frame runs, so the whole tap is handled within the
    // single Step. Tests that need a held button inject the phases themselves.
    void Tap(glm::vec2 at) {
        EventSystem::InjectPointer(0, at, EventSystem::PointerPhase::Down);
        EventSystem::InjectPointer(0, at, EventSystem::PointerPhase::Up);
        Step();
    }
    // The result is passed straight to the pointer, so it is right only once the layout is up to
    // date: call Step after building or moving a widget.
    static glm::vec2 CentreOf(engine::Component& c) { return RectOf(c).GetWorldRect().Center(); }

    std::unique_ptr<testing_support::TestScene> scene;
    engine::Canvas* canvas = nullptr;
};

TEST_F(UIFactoryTest, ObjectsAreFoundByTheirPathAndTheirText) {
    engine::RectTransform& popup = UIFactory::Panel(Root(), "Popup", PanelStyle::Popup, {600.0f, 400.0f});
    int clicks = 0;
    UIFactory::Button(popup, "BtnPlay", "Play", ButtonStyle::Primary, [&] { ++clicks; });
    ChipView& chip = UIFactory::Chip(Root(), "ChipGem", "💎", "120", [] {});
    // The chip's own size is passed back in, so only its anchor (top middle) and its offset (16
    // down) are chosen here.
    UIFactory::Place(RectOf(chip), {0.5f, 1.0f}, {0.0f, -16.0f}, RectOf(chip).GetSizeDelta());
    Step();
    engine::Scene& s = scene->GetScene();
    ASSERT_NE(s.FindGameObject("Canvas/Popup/BtnPlay"), nullptr);
    // The label lies three levels below its button. Renaming Face or Content inside the button
    // breaks this lookup and any script that uses such a path.
    engine::GameObject* label = s.FindGameObject("Canvas/Popup/BtnPlay/Face/Content/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "Play");
    EXPECT_NE(s.FindGameObject("Canvas/ChipGem/Value"), nullptr);
    EXPECT_NE(s.FindGameObject("Canvas/ChipGem/BtnPlus"), nullptr);
    // A tap on the label (the driver taps by the text shown) presses the button under it.
    Tap(CentreOf(*label->GetComponent<engine::Text>()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFactoryTest, ButtonsAreNeverSmallerThanAFingertip) {
    ButtonOptions tiny;
    // Far below the theme's touch minimum on both axes, so the factory has to enlarge the button
    // for the checks below to hold.
    tiny.Size = {20.0f, 20.0f};
    tiny.Icon = "✖️";
    ThemedButton& close = UIFactory::Button(
        Root(), "BtnClose", "", ButtonStyle::Danger, [] {}, tiny);
    ThemedButton& plain = UIFactory::Button(Root(), "BtnOk", "OK", ButtonStyle::Primary, [] {});
    Step();
    const float floor = Theme::Get().MinTouchSize;
    for (ThemedButton* b : {&close, &plain}) {
        const engine::Rect r = RectOf(*b).GetWorldRect();
        EXPECT_GE(r.Width, floor) << b->GetGameObject().GetName();
        EXPECT_GE(r.Height, floor) << b->GetGameObject().GetName();
    }
    // The height is exactly the style's, while the width is only bounded from below, since a
    // longer label may widen the button.
    EXPECT_EQ(RectOf(plain).GetSize().y, Theme::Get().GetButton(ButtonStyle::Primary).Height);
    EXPECT_GE(RectOf(plain).GetSize().x, Theme::Get().GetButton(ButtonStyle::Primary).MinWidth);
}

TEST_F(UIFactoryTest, PressedFaceSinksAndDarkensEvenWhileTheGameIsPaused) {
    ThemedButton& button = UIFactory::Button(Root(), "BtnPlay", "Play", ButtonStyle::Primary, [] {});
    Step();
    // A copy taken at rest, so it can be compared after the press has changed the face's colour.
    const engine::Color normal = button.FindFace()->GetColor();
    const float faceTop = RectOf(*button.FindFace()).GetWorldRect().YMax();
    engine::Time::SetTimeScale(0.0f);  // a pause popup stops game time; its buttons still answer

    EventSystem::InjectPointer(0, CentreOf(button), EventSystem::PointerPhase::Down);
    // Ten frames let the sink reach its full offset, which is compared for equality below. They
    // run at time scale 0, so an animation driven by scaled time would stay at its start and fail.
    Step(10);
    const ButtonStatesData& states = Theme::Get().ButtonStates;
    EXPECT_FLOAT_EQ(button.GetSink(), states.PressedOffset);
    // World y grows upwards, so a face that sinks by PressedOffset has its top edge lower by that
    // amount.
    EXPECT_NEAR(RectOf(*button.FindFace()).GetWorldRect().YMax(), faceTop - states.PressedOffset, 0.01f);
    EXPECT_LT(button.FindFace()->GetColor().g, normal.g);

    EventSystem::InjectPointer(0, CentreOf(button), EventSystem::PointerPhase::Up);
    Step(10);
    EXPECT_FLOAT_EQ(button.GetSink(), 0.0f);
    EXPECT_EQ(button.FindFace()->GetColor(), normal);

    // Hidden while held down (a popup closing under the finger), it comes back at rest.
    EventSystem::InjectPointer(0, CentreOf(button), EventSystem::PointerPhase::Down);
    Step(10);
    // No frame runs between switching off and on, so the rest state has to be restored by the
    // switch itself and not by the release animation.
    button.GetGameObject().SetActive(false);
    button.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(button.GetSink(), 0.0f);
    EXPECT_EQ(button.FindFace()->GetColor(), normal);
}

TEST_F(UIFactoryTest, DisabledButtonTurnsGreyAndIgnoresTaps) {
    int clicks = 0;
    ThemedButton& button = UIFactory::Button(Root(), "BtnBuy", "Buy", ButtonStyle::Primary, [&] { ++clicks; });
    button.SetInteractable(false);
    // Checked before any Step: SetInteractable has to recolour the face itself.
    EXPECT_EQ(button.FindFace()->GetColor(), Theme::Get().ButtonStates.DisabledFill) << "at once, not a frame later";
    Step();
    Tap(CentreOf(button));
    // This goes round the pointer and calls the button directly, so the disabled state has to be
    // honoured in Press as well as in tap handling. Neither way may raise the count.
    button.FindButton()->Press();  // as the tutorial presses
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.FindLabel()->GetColor(), Theme::Get().ButtonStates.DisabledLabel);

    button.SetInteractable(true);
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
    // The press and the release fell in the same frame, so the face is already back at its plain
    // fill after the Tap.
    EXPECT_EQ(button.FindFace()->GetColor(), Theme::Get().GetButton(ButtonStyle::Primary).Fill);
}

TEST_F(UIFactoryTest, LongLabelShrinksToFitItsButtonAndWrapsWhenItCantShrinkFurther) {
    ButtonOptions narrow;
    narrow.Size = {160.0f, 0.0f};
    ThemedButton& button = UIFactory::Button(
        Root(), "BtnWatch", "Watch an ad", ButtonStyle::Secondary, [] {}, narrow);
    Step();
    engine::Text* label = button.FindLabel();
    const ButtonStyleData& style = Theme::Get().GetButton(ButtonStyle::Secondary);
    // PaddingX is taken off once, not once for each side, so it stands for the horizontal padding
    // as a whole.
    const float room = RectOf(*button.FindFace()).GetSize().x - style.PaddingX;
    // First stage of fitting: the font gets smaller and the label stays on one line. In
    // GetPreferredSize, axis 0 is the width and axis 1 the height; the half unit allows for
    // rounding.
    EXPECT_LT(label->GetFontSize(), style.FontSize);
    EXPECT_FALSE(label->GetWrap());
    EXPECT_LE(label->GetPreferredSize(0), room + 0.5f);
    EXPECT_LE(RectOf(*label).GetSize().x, room + 0.5f);

    button.SetLabel("Watch an ad for five more gems");
    Step();
    EXPECT_TRUE(label->GetWrap()) << "too long for one readable line";
    // Shrinking stops at 12. From there the text wraps, and the wrapped lines must still fit the
    // face's height, checked below.
    EXPECT_GE(label->GetFontSize(), 12.0f);
    EXPECT_LE(RectOf(*label).GetSize().x, room + 0.5f);
    EXPECT_LE(label->GetPreferredSize(1), RectOf(*button.FindFace()).GetSize().y);

    // Fitting has to start again from the style's font size for each new text. If it went on from
    // the last shrunken size, "Go" would stay small and wrapped.
    button.SetLabel("Go");
    Step();
    EXPECT_EQ(label->GetFontSize(), style.FontSize) << "a short label gets the style's size back";
    EXPECT_FALSE(label->GetWrap());
}

TEST_F(UIFactoryTest, ProgressNeverDividesByZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A total that is zero, negative or NaN gives 0, and so does a current that is negative or
    // NaN. Otherwise the quotient is held to 0..1: 7/5 = 1.4 becomes 1, infinity over 5 becomes 1,
    // and 1 over infinity is 0.
    const struct {
        float Current, Total, Expected;
    } cases[] = {
        {3.0f, 5.0f, 0.6f}, {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {5.0f, -1.0f, 0.0f}, {-2.0f, 5.0f, 0.0f},
        {7.0f, 5.0f, 1.0f}, {nan, 5.0f, 0.0f},  {1.0f, nan, 0.0f},  {1.0f, inf, 0.0f},   {inf, 5.0f, 1.0f},
    };
    for (const auto& c : cases) {
        const float f = ProgressBarView::Fraction(c.Current, c.Total);
        EXPECT_FALSE(std::isnan(f)) << c.Current << "/" << c.Total;
        EXPECT_NEAR(f, c.Expected, 1e-6f) << c.Current << "/" << c.Total;
    }
    ProgressBarView& bar = UIFactory::ProgressBar(Root(), "Bar", 400.0f);
    bar.SetProgress(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(bar.FindFill()->GetFillAmount(), 0.75f);
    EXPECT_TRUE(bar.FindFill()->slicedWhenFilled) << "the fill keeps its rounded end";
    bar.SetProgress(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(bar.FindFill()->GetFillAmount(), 0.0f);
    // SetProgress alone leaves the label hidden; only giving it a text, as below, switches it on.
    EXPECT_FALSE(bar.FindLabel()->GetGameObject().IsActiveSelf());
    bar.SetLabel("1/4");
    EXPECT_TRUE(bar.FindLabel()->GetGameObject().IsActiveSelf());
}

TEST_F(UIFactoryTest, StarRowColoursEarnedStarsGoldAndTheRestGrey) {
    // Two earned out of three: indices 0 and 1 are gold, 2 is grey, and index 3 is past the end
    // and gives null.
    StarRowView& stars = UIFactory::StarRow(Root(), "Stars", 2);
    const StarsData& look = Theme::Get().Stars;
    EXPECT_EQ(stars.FindStar(0)->GetColor(), look.Earned);
    EXPECT_EQ(stars.FindStar(1)->GetColor(), look.Earned);
    EXPECT_EQ(stars.FindStar(2)->GetColor(), look.Unearned);
    EXPECT_EQ(stars.FindStar(3), nullptr);
    // Out-of-range counts are clamped to the row, so 7 becomes 3 and -1 becomes 0, and GetEarned
    // returns the clamped number.
    stars.SetEarned(7);
    EXPECT_EQ(stars.GetEarned(), 3);
    stars.SetEarned(-1);
    EXPECT_EQ(stars.GetEarned(), 0);
    EXPECT_EQ(stars.FindStar(0)->GetColor(), look.Unearned);
    EXPECT_GT(RectOf(*stars.FindStar(1)).GetSize().x, RectOf(*stars.FindStar(0)).GetSize().x)
        << "the middle star stands out";
}

TEST_F(UIFactoryTest, ChipWidensForLargeAmountsAndKeepsItsMinimumForSmallOnes) {
    ChipView& chip = UIFactory::Chip(Root(), "ChipGem", "💎", "5", [] {});
    const float minimum = Theme::Get().Chip.MinWidth;
    // Read without a Step, so the chip has its minimum width as soon as it is built.
    EXPECT_EQ(RectOf(chip).GetSize().x, minimum);
    chip.SetText("1,234,567,890");
    Step();
    engine::Text* value = chip.FindValue();
    EXPECT_GT(RectOf(chip).GetSize().x, minimum);
    EXPECT_LE(value->GetPreferredSize(0), RectOf(*value).GetSize().x + 0.5f)
        << "the amount has room between icon and +";
    ASSERT_NE(chip.FindPlus(), nullptr);
    EXPECT_GE(RectOf(*chip.FindPlus()).GetSize().y, Theme::Get().MinTouchSize);
    // Built without a click handler, a chip gets no plus button, so FindPlus may return null and
    // callers have to check it.
    EXPECT_EQ(UIFactory::Chip(Root(), "ChipStar", "⭐", "3").FindPlus(), nullptr);
}

TEST_F(UIFactoryTest, DimmerTakesTheTapsMeantForWhatIsBehindIt) {
    int clicks = 0;
    ThemedButton& behind = UIFactory::Button(Root(), "BtnHome", "Home", ButtonStyle::Light, [&] { ++clicks; });
    Step();
    const glm::vec2 at = CentreOf(behind);
    // The order 10 puts this canvas above the one from SetUp; the dimmer only blocks what is drawn
    // below it.
    engine::Canvas& popups = UIFactory::ScreenCanvas(scene->GetScene(), "PopupCanvas", 10);
    engine::DimmingLayer& dim = UIFactory::Dimmer(popups.GetTransform());
    Step();
    EXPECT_EQ(dim.GetColor(), Theme::Get().Palette.Dim);
    const engine::Rect covered = RectOf(dim).GetWorldRect();
    EXPECT_NEAR(covered.Width, 1280.0f, 0.01f);
    EXPECT_NEAR(covered.Height, 720.0f, 0.01f);
    Tap(at);
    EXPECT_EQ(clicks, 0);
    // The same point now reaches the button. This shows that the earlier tap was stopped by the
    // dimmer and did not simply miss.
    popups.GetGameObject().SetActive(false);
    Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFactoryTest, ThePlayDriverReachesButtonsByPathAndTextButNotBehindADimmer) {
    engine::RectTransform& popup = UIFactory::Panel(Root(), "Popup", PanelStyle::Popup, {600.0f, 400.0f});
    UIFactory::Button(popup, "BtnPlay", "Play", ButtonStyle::Primary, [] {});
    Step();
    std::string why;
    // The flag chooses how the string is read: false for an object path, true for the text shown.
    const auto byPath = engine::CanvasElements::TryResolve({false, "Canvas/Popup/BtnPlay"}, why);
    ASSERT_TRUE(byPath.has_value()) << why;
    const auto byText = engine::CanvasElements::TryResolve({true, "Play"}, why);
    ASSERT_TRUE(byText.has_value()) << why;
    EXPECT_EQ(byText->Path, "Canvas/Popup/BtnPlay") << "the label's text names its button";

    engine::Canvas& over = UIFactory::ScreenCanvas(scene->GetScene(), "TopCanvas", 20);
    UIFactory::Dimmer(over.GetTransform());
    Step();
    EXPECT_FALSE(engine::CanvasElements::TryResolve({true, "Play"}, why).has_value());
    // The refusal names the object in the way, so a failed script tells what covered its target.
    EXPECT_NE(why.find("Dimmer"), std::string::npos) << why;
}

TEST_F(UIFactoryTest, SafeAreaRootFollowsTheInsetsAndTheScreen) {
    RectTransform& safe = UIFactory::SafeAreaRoot(*canvas);
    Step();
    EXPECT_EQ(safe.GetWorldRect().Width, 1280.0f);
    engine::Screen::SetSize(720, 1280);
    // The second number is the bottom inset and the fourth the top one. The safe rect then runs
    // from y = 34 to 1280 - 88 = 1192.
    engine::Screen::SetSafeAreaInsets({0.0f, 34.0f, 0.0f, 88.0f});
    Step(2);
    const engine::Rect r = safe.GetWorldRect();
    EXPECT_NEAR(r.X, 0.0f, 0.01f);
    EXPECT_NEAR(r.Y, 34.0f, 0.01f);
    EXPECT_NEAR(r.Width, 720.0f, 0.01f);
    EXPECT_NEAR(r.YMax(), 1280.0f - 88.0f, 0.01f);
    // A screen of size zero can't be divided by, so the anchors fall back to the full parent, from
    // (0, 0) to (1, 1).
    EXPECT_EQ(SafeAreaFitter::AnchorsFor({0.0f, 0.0f, 0.0f, 0.0f}, {0, 0}), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(UIFactoryTest, CanvasScaleIsTheSameHeldEitherWay) {
    Step();
    const float landscape = canvas->GetScaleFactor();
    engine::Screen::SetSize(720, 1280);
    Step();
    EXPECT_NEAR(canvas->GetScaleFactor(), landscape, 1e-4f);
    engine::Screen::SetSize(1080, 1920);
    Step();
    // Both sides grow by the same factor, 1080 / 720 = 1920 / 1280 = 1.5, so the scale is 1 at 720
    // by 1280 and, by the check above, at 1280 by 720.
    EXPECT_NEAR(canvas->GetScaleFactor(), 1.5f, 1e-4f);
}

}  // namespace
}  // namespace kuvo
