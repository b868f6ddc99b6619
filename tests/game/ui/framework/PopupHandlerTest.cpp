// A popup layer's rules: covering and bringing back, shows that wait for a hide to end, the
// force-hide and clear operations, close and show callbacks that run once, the animations of
// each kind, and the registry.
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/framework/PopupFixture.h"
#include "tests/support/ExpectLog.h"

namespace kuvo::test {
namespace {

using testing_support::ExpectLog;

// Drives popup layers through shows and hides and checks the current popup, the queue, visibility
// and the order of callbacks. The recording popups and the callbacks made by Note write into one
// shared log, so a test can count entries or compare the whole sequence. A show or hide starts an
// animation of about six frames, and Step lets it run before the results are read. Several tests
// go through the top layer, others call a popup directly or build their own layer.
constexpr PopupType A = PopupType::SettingPopup;
constexpr PopupType B = PopupType::MissionPopup;
constexpr PopupType C = PopupType::DailyRewardPopup;

class PopupHandlerTest : public PopupFixture {
protected:
    // The base set-up comes first because it clears the registry, which would wipe out kinds
    // registered earlier. The kinds must also be registered before Layer() builds the layer that
    // holds them.
    void SetUp() override {
        PopupFixture::SetUp();
        for (PopupType type : {A, B, C}) RegisterRecording(type, PopupLayerKind::Top);
    }
    // Builds the top layer on first use and keeps the pointer, so later calls in the same test
    // reach the same popups and queue.
    PopupHandler& Layer() {
        if (layer == nullptr) layer = &PopupLayers::CreateTopLayer(GetScene());
        return *layer;
    }
    Popup* Get(PopupType type) { return Layer().GetPopupWithType(type); }
    std::vector<PopupType> Queue() { return Layer().GetQueuedTypes(); }
    // Turns a missing current popup into None, so a test can compare kinds without a null check.
    PopupType Current() {
        const Popup* current = Layer().FindCurrentPopup();
        return current != nullptr ? current->GetPopupType() : PopupType::None;
    }
    // The returned callback holds its own copy of the text but points back to the fixture, so it
    // must not run after the test has ended.
    PopupHandler::Action Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // Matches whole entries: "SettingPopup:show" does not count "SettingPopup:after-hide".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    PopupHandler* layer = nullptr;
};

// The path is A, then B over A, then C over B, which leaves the queue {A, B}. Closing C brings
// back A and leaves {B}; closing A brings back B and leaves it empty. The queue therefore works
// first in, first out, not as a stack.
TEST_F(PopupHandlerTest, CoveredPopupsComeBackOldestFirstWhenTheCoveringOneClosesThroughTheLayer) {
    Layer().ShowPopup(A, Note("A closed"), true);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Current(), A);
    EXPECT_TRUE(Get(A)->IsShowing());

    Layer().ShowPopup(B, Note("B closed"), true);
    EXPECT_EQ(Current(), B) << "the covering popup is current at once";
    EXPECT_EQ(Queue(), std::vector<PopupType>{A});
    EXPECT_EQ(Count("A closed"), 0) << "the covered popup's callback waits for its hide to end";
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("A closed"), 1);
    EXPECT_FALSE(Visible(Get(A)));
    EXPECT_TRUE(Visible(Get(B)));

    Layer().ShowPopup(C, Note("C closed"), true);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Queue(), (std::vector<PopupType>{A, B}));

    // The callback argument is passed to show that it is ignored: C's close callback is the one
    // given when it was shown.
    Layer().HidePopup(C, Note("never"), false);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("C closed"), 1);
    EXPECT_EQ(Current(), A) << "the oldest covered popup comes back";
    EXPECT_TRUE(Visible(Get(A)));
    EXPECT_FALSE(Visible(Get(B)));
    EXPECT_EQ(Queue(), std::vector<PopupType>{B});

    Layer().HidePopup(A, {}, false);
    // Twice the usual wait leaves room for A's hide and B's show even if they run one after the
    // other, about twelve frames.
    Step(ANIM_FRAMES * 2);
    EXPECT_EQ(Count("A closed"), 1) << "a popup brought back has no close callback: its own ran when covered";
    EXPECT_EQ(Current(), B);
    EXPECT_TRUE(Visible(Get(B)));
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Count("B closed"), 1);
    EXPECT_EQ(Count("never"), 0) << "the layer's hide never runs its own callback argument";
}

// Both overloads are tried on a popup that is already current: one with a close callback, one with
// a show callback before it. Neither may replace "first", the callback from the real show.
TEST_F(PopupHandlerTest, ShowOfTheCurrentKindDoesNothingAndDropsItsCallbacks) {
    Layer().ShowPopup(A, Note("first"), true);
    Step(ANIM_FRAMES);
    Layer().ShowPopup(A, Note("second"), true);
    Layer().ShowPopup(A, Note("shown"), Note("third"), true);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("SettingPopup:show"), 1);
    EXPECT_EQ(Count("shown"), 0);
    Layer().HidePopup(A, {}, false);
    Step(ANIM_FRAMES);
    // Comparing the whole log also fixes the order, with the after-hide step before the close
    // callback, and proves that "second" and "third" never ran.
    EXPECT_EQ(log, (std::vector<std::string>{"SettingPopup:show", "SettingPopup:after-hide", "first"}));
}

// The kind must be looked up before the current popup is covered. Otherwise a failed show would
// hide A and leave the screen empty.
TEST_F(PopupHandlerTest, AKindTheLayerDoesNotHoldIsLoggedAndChangesNothing) {
    Layer().ShowPopup(A, Note("A closed"), true);
    Step(ANIM_FRAMES);
    {
        // The inner braces end the expectation right after the two calls, so it does not span the
        // frames that follow.
        ExpectLog expect(engine::LogLevel::Warning, "Can't find popup LevelPlayPopup");
        Layer().ShowPopup(PopupType::LevelPlayPopup, Note("never"), true);
        Layer().HidePopup(PopupType::RatePopup, Note("never"), false);
    }
    Step(ANIM_FRAMES);
    EXPECT_EQ(Current(), A) << "the popup on screen stays, and can still be closed and opened again";
    EXPECT_TRUE(Visible(Get(A)));
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Count("never") + Count("A closed"), 0);
}

// A request for a popup that is still hiding must neither cut the hide short nor get lost. B stays
// current in the meantime, and A takes over once its own hide has ended.
TEST_F(PopupHandlerTest, AShowWhileThePopupStillHidesWaitsForTheHideToEnd) {
    Layer().ShowPopup(A, {}, true);
    Step(ANIM_FRAMES);
    Layer().ShowPopup(B, {}, true);  // A starts hiding
    Step(2);
    Layer().ShowPopup(A, Note("A closed"), true);
    EXPECT_EQ(Current(), B) << "A is not current until it is shown";
    EXPECT_EQ(Count("SettingPopup:show"), 1);
    // Two frames before the request and two after it make four, still inside the six-frame hide.
    Step(2);
    EXPECT_EQ(Get(A)->GetPopupState(), PopupState::Hiding);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("SettingPopup:after-hide"), 1);
    EXPECT_EQ(Count("SettingPopup:show"), 2) << "shown again once its hide had ended";
    EXPECT_EQ(Current(), A);
    Step(ANIM_FRAMES);
    EXPECT_TRUE(Visible(Get(A)));
    EXPECT_TRUE(Get(A)->IsShowing());
    // A shown again keeps its place in the queue until it is hidden through the layer.
    EXPECT_EQ(Queue(), (std::vector<PopupType>{A, B}));
    // A's own leftover entry must go with this hide. If it stayed at the front of the queue, A
    // would come back in place of B.
    Layer().HidePopup(A, {}, false);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Current(), B);
    EXPECT_TRUE(Queue().empty());
}

// Three operations that are easy to mix up: ForceHidePopup hides the current popup and drops the
// given kind from the queue, RemovePopupWithType forgets without hiding, and ClearAllPopups
// empties both the current place and the queue.
TEST_F(PopupHandlerTest, ForceHideRemoveAndClearTouchOnlyWhatTheySay) {
    // A and B queued under C.
    Layer().ShowPopup(A, {}, true);
    Layer().ShowPopup(B, {}, true);
    Layer().ShowPopup(C, {}, true);
    Step(ANIM_FRAMES);
    ASSERT_EQ(Queue(), (std::vector<PopupType>{A, B}));

    // C is current while A is named, so this one call shows both effects: C is hidden, and {A, B}
    // shrinks to {B}.
    Layer().ForceHidePopup(A);
    EXPECT_EQ(Current(), PopupType::None) << "the current popup goes whatever its kind";
    EXPECT_EQ(Queue(), std::vector<PopupType>{B}) << "only queued popups of the kind are dropped";
    Step(ANIM_FRAMES);
    EXPECT_FALSE(Visible(Get(C)));
    EXPECT_FALSE(Visible(Get(B))) << "queued popups are not shown again";

    Layer().RemovePopupWithType(B);
    EXPECT_TRUE(Queue().empty()) << "with no current popup only the queue is cleaned";

    Layer().ShowPopup(A, {}, true);
    Layer().ShowPopup(B, {}, true);
    Step(ANIM_FRAMES);
    // Here B is current and A queued. The layer lets go of B without starting a hide, so B stays
    // visible, and A is not brought back.
    Layer().RemovePopupWithType(B);
    EXPECT_EQ(Current(), PopupType::None);
    EXPECT_TRUE(Visible(Get(B))) << "forgotten, not hidden";
    EXPECT_EQ(Queue(), std::vector<PopupType>{A});

    // With no current popup there is nothing to cover, so the queue is still {A} when the clear
    // comes.
    Layer().ShowPopup(C, {}, true);
    Step(ANIM_FRAMES);
    Layer().ClearAllPopups();
    Step(ANIM_FRAMES);
    EXPECT_EQ(Current(), PopupType::None);
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(Visible(Get(C)));
    EXPECT_FALSE(Visible(Get(A)));
}

// Calls the popup itself, without the layer, to compare its kinds of hide: HidePopupNoCB keeps the
// close callback for later, HidePopup runs it, and HidePopupCallBack runs the callback it is given
// instead.
TEST_F(PopupHandlerTest, CloseCallbacksRunOnceAndOnlyWhenTheirHideSaysSo) {
    Popup& a = *Get(A);
    a.ShowPopup(Note("closed"));
    Step(ANIM_FRAMES);
    a.HidePopupNoCB();
    Step(ANIM_FRAMES);
    EXPECT_FALSE(Visible(&a));
    EXPECT_EQ(Count("closed"), 0) << "a quiet hide keeps the close callback";
    EXPECT_EQ(Count("SettingPopup:after-hide"), 0);
    // The popup is already out of sight, yet this hide must still deliver the callback the quiet
    // one held back.
    a.HidePopup();
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("closed"), 1) << "the next hide runs it";

    a.ShowPopup(Note("closed again"));
    Step(ANIM_FRAMES);
    a.HidePopupCallBack(Note("then"));
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("then"), 1);
    EXPECT_EQ(Count("closed again"), 0);

    // A second hide while the first runs: no new start from full sight, one ending.
    a.ShowPopup(Note("once"));
    Step(ANIM_FRAMES);
    a.HidePopup();
    Step(3);
    // Three frames into a six-frame fade the alpha lies between its ends, so a restart from full
    // sight would change it. The exact comparison works because no frame passes in between.
    const float alpha = a.FindContentGroup()->GetAlpha();
    a.HidePopup();
    a.ForceHidePopup();
    EXPECT_EQ(a.FindContentGroup()->GetAlpha(), alpha);
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("once"), 1);
    EXPECT_EQ(Count("SettingPopup:after-hide"), 2);
    // Another full wait catches a second ending that merely comes late.
    Step(ANIM_FRAMES);
    EXPECT_EQ(Count("SettingPopup:after-hide"), 2);
}

// The show callback and the content's input must both wait for the end of the animation, so a tap
// cannot hit a button that is still moving or fading in.
TEST_F(PopupHandlerTest, ShowCallbackRunsWhenTheShowEndsAndInputOpensOnlyThen) {
    int shownAtFrame = -1;
    bool interactableBefore = true;
    Layer().ShowPopup(
        A, [&] { shownAtFrame = static_cast<int>(engine::Time::FrameCount()); }, Note("closed"), true);
    const engine::CanvasGroup& content = *Get(A)->FindContentGroup();
    // At 1/60 s a frame, 0.1 s takes six frames, hence the lower bound of 6 below. If the callback
    // never runs, shownAtFrame stays −1 and the difference falls short of it.
    const int start = static_cast<int>(engine::Time::FrameCount());
    for (int i = 0; i < ANIM_FRAMES && shownAtFrame < 0; ++i) {
        // Checked before the step, because the step that ends the show also opens the input. Once
        // false, the flag stays false.
        interactableBefore = interactableBefore && !content.interactable && !content.blocksRaycasts;
        Step();
    }
    EXPECT_TRUE(interactableBefore) << "no input while the show animation runs";
    EXPECT_GE(shownAtFrame - start, 6) << "the callback waits for the whole animation";
    EXPECT_TRUE(content.interactable && content.blocksRaycasts);
    EXPECT_FLOAT_EQ(content.GetAlpha(), 1.0f);

    Layer().HidePopup(A, {}, false);
    Step(2);
    EXPECT_TRUE(content.interactable) << "the content keeps its input while it hides";
    Step(ANIM_FRAMES);
    EXPECT_FALSE(content.interactable || content.blocksRaycasts);
    EXPECT_EQ(Count("closed"), 1);
}

// Runs a show and a hide for eight animation kinds and compares the content's pose at the start,
// under way, at rest and at the end. None is expected to fade just as FadeIn does.
TEST_F(PopupHandlerTest, EachAnimationStartsAndEndsWhereItsKindSays) {
    struct Case {
        AnimPopupType Kind;
        glm::vec3 ShowStart;  // position x, y and uniform scale at the show's start
        glm::vec3 HideEnd;    // and where the hide leaves them
        bool Fades;
    };
    // RegisterRecording leaves the offsets of its setting untouched, so a default setting gives
    // the same distances as the popup under test.
    const PopupSettingSO defaults;
    const float x = defaults.OffsetX, y = defaults.OffsetY;
    const Case CASES[] = {
        {AnimPopupType::MoveToTop, {0, y, 1}, {0, y, 1}, false},
        {AnimPopupType::MoveToBottom, {0, -y, 1}, {0, -y, 1}, false},
        {AnimPopupType::MoveToLeft, {-x, 0, 1}, {-x, 0, 1}, false},
        {AnimPopupType::MoveToRight, {x, 0, 1}, {x, 0, 1}, false},
        {AnimPopupType::ZoomIn, {0, 0, 1.2f}, {0, 0, 1.2f}, false},
        {AnimPopupType::ZoomOut, {0, 0, 0.8f}, {0, 0, 0.8f}, false},
        {AnimPopupType::FadeIn, {0, 0, 1}, {0, 0, 1}, true},
        {AnimPopupType::None, {0, 0, 1}, {0, 0, 1}, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(EnumName(c.Kind)));
        // The animation kind is fixed when the popup is registered, so each case clears the
        // registry, registers A anew and builds a fresh layer.
        PopupRegistry::Clear();
        RegisterRecording(A, PopupLayerKind::Gameplay, c.Kind, c.Kind);
        PopupHandler& gameplay = PopupLayers::CreateGameplayLayer(GetScene());
        Popup& popup = *gameplay.GetPopupWithType(A);
        engine::CanvasGroup& content = *popup.FindContentGroup();
        engine::Transform& t = content.GetTransform();
        // Position and scale are packed into one vector so a single distance covers both. For
        // ZoomIn the start (0, 0, 1.2) lies 0.2 from rest (0, 0, 1).
        const auto pose = [&t] {
            return glm::vec3(t.GetLocalPosition().x, t.GetLocalPosition().y, t.GetLocalScale().x);
        };

        gameplay.ShowPopup(A, {}, true);
        // Read before a frame passes: the show must put the content at its start at once, or it
        // would flash at rest first.
        EXPECT_NEAR(glm::distance(pose(), c.ShowStart), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(content.GetAlpha(), c.Fades ? 0.0f : 1.0f);
        Step(3);
        // Movement and change of alpha are added up, so the same check serves kinds that move and
        // kinds that fade.
        EXPECT_GT(glm::distance(pose(), c.ShowStart) + std::abs(content.GetAlpha() - (c.Fades ? 0.0f : 1.0f)), 0.01f)
            << "under way";
        Step(ANIM_FRAMES);
        EXPECT_NEAR(glm::distance(pose(), glm::vec3(0, 0, 1)), 0.0f, 1e-3f) << "at rest";
        EXPECT_FLOAT_EQ(content.GetAlpha(), 1.0f);

        gameplay.HidePopup(A, {}, false);
        EXPECT_FLOAT_EQ(content.GetAlpha(), 1.0f) << "a hide starts from full sight";
        Step(ANIM_FRAMES);
        EXPECT_NEAR(glm::distance(pose(), c.HideEnd), 0.0f, 1e-3f);
        EXPECT_FALSE(Visible(&popup));
        engine::Destroy(&gameplay.GetGameObject());
        // The helper object is built along with the gameplay layer and has to be removed
        // separately, or the next case would start with an old one in the scene.
        engine::Destroy(GetScene().FindGameObject("GameplayHelper"));
        Step();
    }
}

// Builds a handler by hand from four objects: one without a popup, two popups of the same kind,
// and one popup without content. It checks which get registered and which are logged.
TEST_F(PopupHandlerTest, RegistryKeepsTheFirstOfAKindAndLogsWhatItCannotRegister) {
    engine::Scene& s = GetScene();
    engine::GameObject& canvasObject = UIFactory::ScreenCanvas(s, "Layer").GetGameObject();
    // The batch holds the scene's start-up back until the objects have been handed to the handler.
    s.BeginBatch();
    PopupHandler& handler = canvasObject.AddComponent<PopupHandler>();
    engine::GameObject& plain = s.CreateUIObject("JustAnObject", &canvasObject.GetTransform());
    std::vector<Popup*> popups;
    // Both get kind A, and different names tell them apart. The first one added must win.
    for (const char* name : {"First", "Second"}) {
        PopupFrame frame = PopupFrame::Build(canvasObject.GetTransform(), A, {});
        frame.Root->SetName(name);
        popups.push_back(&frame.AddPopup<RecordingPopup>());
    }
    engine::GameObject& bare = s.CreateUIObject("NoContent", &canvasObject.GetTransform());
    Popup& noContent = bare.AddComponent<RecordingPopup>();
    // This popup is not built by PopupFrame, which takes the kind as an argument, so its kind is
    // set by hand.
    noContent.SetPopupType(B);
    for (engine::GameObject* object : {&plain, &popups[0]->GetGameObject(), &popups[1]->GetGameObject(), &bare}) {
        object->SetActive(object == &plain);
        handler.AddPopupObject(*object);
    }
    // Created before the batch ends, since ending it is what brings out the messages.
    ExpectLog logs;
    s.EndBatch();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Can't find Popup in GameObject JustAnObject"));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Popup NoContent missing reference cgContentPopup"));
    EXPECT_EQ(handler.GetPopupWithType(A), popups[0]);
    EXPECT_EQ(handler.GetPopupWithType(B), &noContent) << "still registered without its content";
    // The duplicate can't be reached through the handler, but it must still be set up: alpha 0 and
    // no input keep it from covering the screen or catching taps.
    EXPECT_EQ(popups[1]->GetPopupState(), PopupState::Initializing) << "a later one is initialized all the same";
    EXPECT_FLOAT_EQ(popups[1]->FindContentGroup()->GetAlpha(), 0.0f);
    EXPECT_FALSE(popups[1]->FindContentGroup()->interactable);
}

// The new show comes from inside the end of the hide, so the rest of that ending must not switch
// the popup off again or wipe out its new state.
TEST_F(PopupHandlerTest, ACloseCallbackThatShowsThePopupAgainKeepsItOnScreen) {
    Popup& a = *Get(A);
    int shows = 0;
    std::function<void()> again = [&] {
        // Counts runs of the callback and shows again on the first one alone, so a callback that
        // wrongly ran twice would give 2 rather than loop forever.
        if (++shows == 1) a.ShowPopup({});
    };
    a.ShowPopup(again);
    Step(ANIM_FRAMES);
    a.HidePopup();
    Step(ANIM_FRAMES * 2);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(Visible(&a));
    EXPECT_TRUE(a.IsShowing());
    // Sixteen frames outlast the hide and the new show, about six each, so a true value here does
    // not mean that something is still moving.
    EXPECT_TRUE(a.isAnimating());
}

// IsHasPopupShowing must look at the popups themselves. If it asked for the current popup alone,
// it would miss B, which was shown without the layer's knowledge.
TEST_F(PopupHandlerTest, APopupShownDirectlyCountsAsShowingThoughTheLayerHasNoCurrentOne) {
    EXPECT_FALSE(Layer().IsHasPopupShowing());
    Get(B)->ShowPopup({});
    EXPECT_EQ(Current(), PopupType::None);
    EXPECT_TRUE(Layer().IsHasPopupShowing());
    Get(B)->HidePopup();
    Step(ANIM_FRAMES);
    EXPECT_FALSE(Layer().IsHasPopupShowing());
}

}  // namespace
}  // namespace kuvo::test
