// The notification and the confirmation on their layer, tapped as a player taps them: their texts,
// which buttons show, which callback runs (once) for each way out, and the layer under them left
// alone.
#include "game/ui/popups/ConfirmPopup.h"
#include "game/ui/popups/NotificationPopup.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/popups/RegisterPopups.h"
#include "tests/game/ui/framework/PopupFixture.h"

namespace kuvo::test {
namespace {

class NotificationPopupsTest : public PopupFixture {
protected:
    // Kinds are registered before the layers are created: a layer made from an empty registry
    // shows nothing, as the test with the cleared registry proves.
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterRecording(PopupType::LevelPlayPopup, PopupLayerKind::Top);
        RegisterPopups();
        top = &PopupLayers::CreateTopLayer(GetScene());
        notifications = &PopupLayers::CreateNotificationLayer(GetScene());
        Step();
    }
    // Dereferences the lookup without a check, so it is only for tests whose layer has the kind
    // registered. The same goes for Confirm.
    NotificationPopup& Notification() {
        return *notifications->FindPopup<NotificationPopup>(PopupType::NotificationPopup);
    }
    ConfirmPopup& Confirm() { return *notifications->FindPopup<ConfirmPopup>(PopupType::ConfirmPopup); }
    static bool Shown(const engine::Button* button) {
        return button != nullptr && button->GetGameObject().IsActiveInHierarchy();
    }
    // Waits for a popup's animations to end.
    void Settle() { Step(30); }

    TopPopupHandler* top = nullptr;
    NotificationPopupHandler* notifications = nullptr;
};

TEST_F(NotificationPopupsTest, NotificationOverAPopupLeavesItInPlaceAndRunsItsActionOnceClosed) {
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    Settle();
    int closed = 0;
    NotificationPopupHandler::ShowNotification("You dont have enough 60 GEMs", [&] { ++closed; });
    Settle();
    EXPECT_EQ(Notification().FindContentText()->GetText(), "You dont have enough 60 GEMs");
    EXPECT_EQ(top->FindCurrentPopup(), top->GetPopupWithType(PopupType::LevelPlayPopup));
    EXPECT_TRUE(Visible(top->FindCurrentPopup())) << "the popup underneath stays current and on screen";
    EXPECT_EQ(notifications->FindCurrentPopup(), nullptr) << "shown past the layer's bookkeeping";

    // The notification's OK is the one a tap reaches: the level popup's is under the dimming.
    const auto ok = Reach("\"OK\"");
    ASSERT_TRUE(ok.has_value());
    // Both popups have a button reading "OK", so the full path is compared to prove which one the
    // text found.
    EXPECT_EQ(ok->Path, "NotificationPopupHandler/NotificationPopup/Content/SafeArea/Panel/Buttons/BtnClose");
    ASSERT_TRUE(Tap("\"OK\""));
    EXPECT_EQ(closed, 0) << "the action waits for the hide to end";
    // A second tap during the hide, by path so that it can't land on another button. The count has
    // to end at 1, not 2.
    ASSERT_TRUE(Tap(ok->Path)) << "still reachable while it hides";
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Visible(&Notification()));
    EXPECT_EQ(clicks["LevelPlayPopup"], 0);
    // The same text now finds the level popup's button, and its click count goes from 0 to 1.
    EXPECT_TRUE(Tap("\"OK\""));
    EXPECT_EQ(clicks["LevelPlayPopup"], 1) << "and the popup underneath takes taps again";
}

TEST_F(NotificationPopupsTest, ConfirmationRunsTheCallbackOfTheWayOutOnce) {
    // One way of leaving the question, with how often each callback should run: a tap outside
    // expects neither.
    struct Case {
        const char* Way;
        int Yes, No;
    };
    // All three ways use the same popup object in turn, so each pass also shows that it can be
    // opened again after the previous way out.
    for (const Case c : {Case{"accept", 1, 0}, Case{"cancel", 0, 1}, Case{"outside", 0, 0}}) {
        SCOPED_TRACE(c.Way);
        int yes = 0, no = 0;
        bool noBeforeHideEnded = false;
        NotificationPopupHandler::ShowConfirmNotification(
            "DO YOU WANT TO CARFT ALL ITEM?", [&] { ++yes; },
            [&] {
                ++no;
                // Records whether the popup was still active when the cancel callback ran. It has
                // to stay false: cancelling reports only after the hide has ended. For the other
                // two ways the callback never runs, so the initial false stands.
                noBeforeHideEnded = Confirm().GetGameObject().IsActiveSelf();
            },
            "CRAFT ALL", "CRAFT X1");
        Settle();
        EXPECT_EQ(Confirm().FindContentText()->GetText(), "DO YOU WANT TO CARFT ALL ITEM?");
        const std::string way = c.Way;
        if (way == "accept") {
            ASSERT_TRUE(Tap("\"CRAFT ALL\""));
            // Checked before Settle on purpose, since after it a callback delayed until the hide's
            // end would pass too.
            EXPECT_EQ(yes, 1) << "accepting runs its callback at once";
        } else if (way == "cancel") {
            ASSERT_TRUE(Tap("\"CRAFT X1\""));
        } else {
            TapAt({20.0f, 20.0f});
        }
        Settle();
        EXPECT_EQ(yes, c.Yes);
        EXPECT_EQ(no, c.No);
        EXPECT_FALSE(noBeforeHideEnded);
        EXPECT_FALSE(Visible(&Confirm()));
    }
}

TEST_F(NotificationPopupsTest, QuestionWithoutAcceptShowsOnlyCancelAndAMessageOnlyOk) {
    int no = 0;
    // An empty accept callback is what hides the accept button; no labels are passed, so the
    // defaults show.
    NotificationPopupHandler::ShowConfirmNotification("Comming Soon", {}, [&] { ++no; });
    Settle();
    EXPECT_FALSE(Shown(Confirm().FindAcceptButton()));
    EXPECT_TRUE(Shown(Confirm().FindCancelButton()));
    EXPECT_FALSE(Shown(Confirm().FindOKButton()));
    EXPECT_EQ(Confirm().FindCancelButton()->GetGameObject().GetComponent<ThemedButton>()->GetLabel(), "No")
        << "the plain form keeps the labels";
    ASSERT_TRUE(Tap("\"No\""));
    Settle();
    EXPECT_EQ(no, 1);

    int ok = 0;
    // Called on the popup itself, not through the handler, and reuses the object that just asked a
    // question, so its cancel button has to go.
    Confirm().ShowPopupOK("YOU ALREADY OWN THE ITEM!", [&] { ++ok; });
    Settle();
    EXPECT_FALSE(Shown(Confirm().FindAcceptButton()));
    EXPECT_FALSE(Shown(Confirm().FindCancelButton()));
    EXPECT_TRUE(Shown(Confirm().FindOKButton()));
    ASSERT_TRUE(Tap("\"OK\""));
    Settle();
    EXPECT_EQ(ok, 1);

    // A question after a message shows no OK button left over from it.
    NotificationPopupHandler::ShowConfirmNotification("Sure?", [] {}, {});
    Settle();
    EXPECT_TRUE(Shown(Confirm().FindAcceptButton()));
    EXPECT_FALSE(Shown(Confirm().FindOKButton()));
}

TEST_F(NotificationPopupsTest, DuringATutorialStepATapOutsideThePanelDoesNothing) {
    // This first question is the control: it proves that the point at 20, 20 lies outside the
    // panel and closes the popup when no tutorial runs.
    NotificationPopupHandler::ShowConfirmNotification(
        "First", [] {}, {}, "Yes", "No");
    Settle();
    TapAt({20.0f, 20.0f});
    Settle();
    ASSERT_FALSE(Visible(&Confirm())) << "outside a tutorial a tap outside closes it";

    // Set between the two questions, so only the second one is asked during a tutorial.
    PopupServices::Get().IsTutorial = [] { return true; };
    int yes = 0;
    NotificationPopupHandler::ShowConfirmNotification(
        "Craft?", [&] { ++yes; }, {}, "Yes", "No");
    Settle();
    TapAt({20.0f, 20.0f});
    Settle();
    EXPECT_TRUE(Visible(&Confirm())) << "the wiring the earlier question left there is gone";
    // The ignored tap must leave the question working: accepting it still runs its callback once.
    ASSERT_TRUE(Tap("\"Yes\""));
    EXPECT_EQ(yes, 1);
}

TEST_F(NotificationPopupsTest, ALayerWithoutTheKindShowsNothingAndRunsNoCallback) {
    // The layer from SetUp already holds its popups, so it is destroyed and given a frame to go
    // before an empty one takes its place. The fixture's pointer belongs to the old layer, so the
    // check below asks Instance instead.
    engine::Destroy(&notifications->GetGameObject());
    Step();
    PopupRegistry::Clear();
    PopupLayers::CreateNotificationLayer(GetScene());
    Step();
    int calls = 0;
    NotificationPopupHandler::ShowNotification("Hello", [&] { ++calls; });
    NotificationPopupHandler::ShowConfirmNotification(
        "Sure?", [&] { ++calls; }, [&] { ++calls; });
    Settle();
    EXPECT_FALSE(NotificationPopupHandler::Instance()->IsHasPopupShowing());
    // One counter serves all three callbacks, so 0 rules out each of them.
    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationPopupsTest, ThePlayDriverWaitsForTheNotificationByKindAndTapsItByText) {
    int closed = 0;
    NotificationPopupHandler::ShowNotification("Comming Soon", [&] { ++closed; });
    EXPECT_EQ(RunScript("wait-popup NotificationPopup 2\n"
                        "tap \"OK\"\n"
                        "wait-gone NotificationPopup 2\n"),
              0);
    // Read after the script's wait-gone, because the callback runs only once the hide has ended.
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace kuvo::test
