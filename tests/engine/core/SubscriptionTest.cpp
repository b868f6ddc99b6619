/*
 * Checks when a listener registered on an Event stops being called: once its token is removed or
 * assigned over, its list is cleared or destroyed, or the object that owns it is destroyed or
 * asked to be. The popup cases press a real button in a test scene, once for each way of closing,
 * while the Event cases raise the event directly. Several of them change the list in the middle of
 * a dispatch. The counts then show that a removal takes effect at once for calls still to come,
 * while an addition waits for the next dispatch.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestScene;

namespace {

// A popup whose close button closes it: the shape every popup of the game takes.
class PopupLike final : public Component {
public:
    enum class Close { Deferred, Immediate };

    // Both listeners name this component as their owner, so they end with the popup and not only
    // with their tokens. The close listener counts before it destroys and touches nothing
    // afterwards, because with Immediate the popup may be gone before the lambda returns.
    void Bind(Button& button, Close how) {
        closeClicked = button.onClick.AddListener(*this, [this, how] {
            ++closes;
            if (how == Close::Deferred)
                Destroy(&GetGameObject());
            else
                DestroyImmediate(&GetGameObject());
        });
        // A second listener of the same popup, after the one that closes it.
        afterCloseClicked = button.onClick.AddListener(*this, [this] { ++heardAfterClose; });
    }

    // Static, so the counts can still be read after the popup is gone. They also carry over
    // between the two parameter runs, which is why SetUp sets them back to zero.
    inline static int closes = 0;
    inline static int heardAfterClose = 0;
    Subscription closeClicked;
    Subscription afterCloseClicked;
};

class SubscriptionPopupTest : public ::testing::TestWithParam<PopupLike::Close> {
protected:
    void SetUp() override {
        PopupLike::closes = 0;
        PopupLike::heardAfterClose = 0;
    }
    TestScene scene;
};

}  // namespace

TEST_P(SubscriptionPopupTest, PopupDestroyedInsideItsOwnButtonsClickIsNeverCalledAgain) {
    // The button hangs below the popup, so destroying the popup takes down the very button whose
    // click is being dispatched.
    GameObject& popupObject = scene.AddObject("Popup");
    Button& close = scene.AddObject("Close", &popupObject.GetTransform()).AddComponent<Button>();
    PopupLike& popup = popupObject.AddComponent<PopupLike>();
    popup.Bind(close, GetParam());
    int outsideHeard = 0;  // someone else listening to the same button (an analytics hook, say)
    Subscription outside = close.onClick.AddListener([&] { ++outsideHeard; });
    // Compares equal to null once the button is gone, so it can still be asked after the frame
    // step, when the plain reference no longer can.
    const Handle<Button> closeHandle(close);

    close.Press();
    EXPECT_EQ(PopupLike::closes, 1);
    EXPECT_EQ(PopupLike::heardAfterClose, 0) << "its owner went during the dispatch";
    EXPECT_EQ(outsideHeard, 1) << "the other listeners of the click still run";
    // Only the deferred case may touch the popup and its button again, since they stay in place
    // until the frame ends. The second press reaches the outside listener alone: closes stays at 1
    // and outsideHeard goes from 1 to 2.
    if (GetParam() == PopupLike::Close::Deferred) {
        EXPECT_FALSE(popup.closeClicked.IsActive());
        ASSERT_NE(closeHandle, nullptr);
        closeHandle->Press();  // the button is still there until the end of the frame
        EXPECT_EQ(PopupLike::closes, 1);
        EXPECT_EQ(outsideHeard, 2);
    }

    scene.StepFrames(1);
    EXPECT_EQ(closeHandle, nullptr);
    EXPECT_FALSE(outside.IsActive()) << "its list went with the button";
    outside.Remove();  // harmless once the list is gone
}

INSTANTIATE_TEST_SUITE_P(Closes, SubscriptionPopupTest,
                         ::testing::Values(PopupLike::Close::Deferred, PopupLike::Close::Immediate),
                         [](const auto& info) {
                             // Becomes the last part of the test's name, where gtest accepts only
                             // letters, digits and underscores and wants each name to be unique.
                             return info.param == PopupLike::Close::Deferred ? "Destroy" : "DestroyImmediate";
                         });

TEST(Event, AListenerThatRemovesAnotherDuringADispatchStopsOnlyCallsStillToCome) {
    Event<int> raised;
    std::vector<std::string> heard;
    Subscription earlier, later, added;
    earlier = raised.AddListener([&](int) { heard.push_back("earlier"); });
    // Registered between the other two, so when it runs one of its targets has been called and the
    // other has not. Only the call with 1 adds a listener; the call with 2 would otherwise assign
    // over that token and remove the listener under test.
    Subscription remover = raised.AddListener([&](int n) {
        heard.push_back("remover");
        earlier.Remove();  // already called in this dispatch
        later.Remove();    // not yet: skipped
        if (n == 1) added = raised.AddListener([&](int) { heard.push_back("added"); });
    });
    later = raised.AddListener([&](int) { heard.push_back("later"); });

    // Invoke returns how many listeners it called: here earlier and remover, in the next round
    // remover and added.
    EXPECT_EQ(raised.Invoke(1), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"earlier", "remover"}));
    EXPECT_FALSE(later.IsActive());
    heard.clear();
    EXPECT_EQ(raised.Invoke(2), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"remover", "added"}))
        << "one added during a dispatch hears the next one";
    EXPECT_EQ(raised.GetListenerCount(), 2);
}

TEST(Event, TokenAssignedOverOrListClearedDuringADispatchStopsTheRest) {
    Event<> raised;
    int first = 0, second = 0, third = 0;
    Subscription secondToken;
    Subscription firstToken = raised.AddListener([&] {
        ++first;
        secondToken = raised.AddListener([&] { ++second; });  // the old one goes, the new one waits
    });
    secondToken = raised.AddListener([&] { ++second; });
    Subscription clearer = raised.AddListener([&] { raised.RemoveAllListeners(); });
    Subscription thirdToken = raised.AddListener([&] { ++third; });

    // The first listener swaps out the second, the clearer then drops the whole list, replacement
    // included, and the third is never reached. That leaves the counts at 1, 0 and 0.
    raised.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(raised.GetListenerCount(), 0);
    EXPECT_FALSE(thirdToken.IsActive());
    Subscription fresh = raised.AddListener([&] { ++third; });
    raised.Invoke();
    EXPECT_EQ(third, 1) << "a cleared list takes listeners again";
}

TEST(Event, OwnedListenersStopWhenTheirOwnerIsDestroyedOrItsDestroyRequested) {
    TestScene scene;
    Event<> raised;
    Component& component = scene.Add<Component>();
    GameObject& object = scene.AddObject("Owner");
    int byComponent = 0, byObject = 0, unowned = 0;
    Subscription a = raised.AddListener(component, [&] { ++byComponent; });
    Subscription b = raised.AddListener(object, [&] { ++byObject; });
    Subscription c = raised.AddListener([&] { ++unowned; });
    raised.Invoke();
    Destroy(&component);  // requested: it goes at the end of the frame
    Destroy(&object);
    // The owners still exist here, yet their listeners are already silent; only the one without an
    // owner counts to 2.
    raised.Invoke();
    EXPECT_EQ(byComponent, 1);
    EXPECT_EQ(byObject, 1);
    EXPECT_EQ(unowned, 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(raised.GetListenerCount(), 1);
    scene.StepFrames(1);
    raised.Invoke();
    EXPECT_EQ(byComponent + byObject, 2);
}

TEST(Event, ListenersOutliveAMoveAndTokensOutliveTheirList) {
    int heard = 0;
    Subscription token;
    {
        Event<> original;
        token = original.AddListener([&] { ++heard; });
        // The token has to follow its listener into the new list. Both lists end with the block,
        // after which the token reports inactive and removing it does nothing.
        Event<> moved = std::move(original);
        moved.Invoke();
        EXPECT_TRUE(token.IsActive());
    }
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(token.IsActive());
    token.Remove();
}

TEST(Event, RemoveListenerOnlyTakesItsOwnListeners) {
    Event<> one, two;
    int heard = 0;
    Subscription onOne = one.AddListener([&] { ++heard; });
    // The token belongs to the other event, so this call must leave it in place and the next raise
    // is still heard.
    two.RemoveListener(onOne);
    one.Invoke();
    EXPECT_EQ(heard, 1);
    one.RemoveListener(onOne);
    one.Invoke();
    EXPECT_EQ(heard, 1);
}
