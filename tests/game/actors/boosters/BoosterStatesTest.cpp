// Firing boosters from the panel in a headless level: one at a time, spent everywhere it is
// counted, each state's effect for its time and its undo on the character, also when the level
// ends or is left while it runs.
#include "BoosterFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/boosters/BananaProjectile.h"
#include "game/core/pool/LitePool.h"

namespace kuvo::booster_test {
namespace {

using B = BoosterItemType;

// Adds nothing to the fixture; the derived name only gives these tests a suite of their own.
class BoosterStatesTest : public BoosterFixture {};

// The stock is 3 of each kind while each slot carries one use. One accepted tap therefore has to
// show up in four places: the slot, the factory's in-play list and its selected list each go from
// 1 to 0, and the owned stock goes from 3 to 2. The refused tap must leave both the Sunflow slot
// and its stock as they were.
TEST_F(BoosterStatesTest, FiringSpendsEverywhereAndThePanelTakesOneBoosterAtATime) {
    StartWith({B::Starmortal, B::Sunflow}, 3);
    // Fatal on purpose, because the lines below index into the list. The size is 3 although only
    // two kinds were chosen.
    ASSERT_EQ(panel->ListBoosterItem.size(), 3u);
    BoosterItem& first = *panel->ListBoosterItem[0].Resolve();
    EXPECT_EQ(first.boosterType, B::Starmortal);
    EXPECT_EQ(first.Amount, 1);

    Tap(0);
    Tap(1);  // refused: the first one's fill still runs
    EXPECT_EQ(Running(), B::Starmortal);
    EXPECT_TRUE(panel->IsUsingBooster);
    EXPECT_EQ(first.Amount, 0);
    EXPECT_EQ(panel->ListBoosterItem[1].Resolve()->Amount, 1) << "the second tap fired nothing";
    EXPECT_EQ(BoosterManager::LocalBoosterFactory->ListPlayerBoosters()[0].Amount, 0);
    EXPECT_EQ(BoosterManager::LocalBoosterFactory->GetSelectBoosters()[0].Amount, 0);
    EXPECT_EQ(Owned(B::Starmortal), 2);
    EXPECT_EQ(Owned(B::Sunflow), 3);
    EXPECT_FALSE(first.ZeroSlot.Resolve()->IsActiveSelf()) << "the used-up mark waits for the fill";

    // The extra 0.1 s carries the clock past the end of the fill, which is what frees the panel
    // and brings up the used-up mark.
    StepSeconds(Setting(B::Starmortal).Time + 0.1f);
    EXPECT_FALSE(panel->IsUsingBooster);
    EXPECT_TRUE(first.ZeroSlot.Resolve()->IsActiveSelf());
    EXPECT_EQ(Running(), B::None);
    // The same tap that was refused above is accepted now, which shows that the running fill was
    // the only thing holding it back.
    Tap(1);
    EXPECT_EQ(Running(), B::Sunflow);
}

// A kind already in play gains a use, so Sunflow goes from 1 to 2, and a kind not yet in play is
// appended as a new entry after it. The owned stock of Wooway stays at 0 in both respects: the use
// counts for this level only.
TEST_F(BoosterStatesTest, ATakenBoosterAddsAUseInPlayAndIsAnnounced) {
    StartWith({B::Sunflow});
    std::vector<B> announced;
    // The listener writes into the local vector, so the subscription is declared after it and is
    // destroyed before it.
    engine::Subscription heardTake = engine::Messenger::AddListener(
        MessageKeys::ON_TAKE_BOOSTER, [&announced](const B& kind) { announced.push_back(kind); });
    engine::Messenger::Broadcast(MessageKeys::TAKE_BOOSTER, B::Sunflow);
    engine::Messenger::Broadcast(MessageKeys::TAKE_BOOSTER, B::Wooway);
    EXPECT_EQ(announced, (std::vector<B>{B::Sunflow, B::Wooway}));
    const auto& inPlay = BoosterManager::LocalBoosterFactory->ListPlayerBoosters();
    ASSERT_EQ(inPlay.size(), 2u);
    EXPECT_EQ(inPlay[0].Amount, 2);
    EXPECT_EQ(inPlay[1].boosterType, B::Wooway);
    EXPECT_EQ(Owned(B::Wooway), 0) << "nothing is granted";
}

// One chosen kind with two unlocked slots yields all three looks: slot 0 filled, slot 1 empty but
// open, slot 2 empty and locked. A locked slot counts as empty too, so both of its marks are on.
TEST_F(BoosterStatesTest, ThePanelShowsLockedEmptyAndFilledSlots) {
    // Set before StartWith so that the limit already holds when the panel fills its slots.
    DataManager::boosterDB.BoosterSlotUnlock = 2;
    StartWith({B::Mushize});
    const auto slot = [this](int i) -> BoosterItem& { return *panel->ListBoosterItem[static_cast<size_t>(i)].Resolve(); };
    EXPECT_FALSE(slot(0).EmptySlot.Resolve()->IsActiveSelf());
    EXPECT_TRUE(slot(1).EmptySlot.Resolve()->IsActiveSelf());
    EXPECT_FALSE(slot(1).LockSlot.Resolve()->IsActiveSelf());
    EXPECT_TRUE(slot(2).EmptySlot.Resolve()->IsActiveSelf());
    EXPECT_TRUE(slot(2).LockSlot.Resolve()->IsActiveSelf());
    EXPECT_EQ(panel->GetBoosterItem(B::Wooway), &slot(0)) << "a kind not in the panel finds the first booster";
    // A second call, even with an empty list, must neither add slots nor drop the existing ones.
    panel->InitializeBoosters({});
    EXPECT_EQ(panel->ListBoosterItem.size(), 3u) << "built once";
}

// Each timed booster changes the character while it runs and leaves nothing behind.
TEST_F(BoosterStatesTest, EachTimedBoosterHoldsItsEffectForItsTimeAndUndoesIt) {
    // The check is used both ways: it has to hold in the middle of the run and fail after it, so
    // it must be false for an untouched character.
    struct Case {
        B kind;
        std::function<bool(const PlayerController&)> applied;
    };
    // Manghost is the one kind here whose effect reaches beyond the character: it also switches
    // off collisions with obstacles, so its check reads that shared setting as well.
    const std::vector<Case> cases = {
        {B::Speeberry, [](const PlayerController& p) { return p.additionSpeed > 0.0f; }},
        {B::Mushize, [](const PlayerController& p) { return p.GetTransform().GetLocalScale().x > 1.2f; }},
        {B::Starmortal, [](const PlayerController& p) { return p.immortal; }},
        {B::Manghost,
         [](const PlayerController& p) { return p.currentOpacity < 1.0f && !ObstaclesCollide(); }},
    };
    std::vector<B> kinds;
    for (const Case& c : cases) {
        // All four kinds get the same 2 s, so one set of waits in the loop below fits each of
        // them.
        SetTime(c.kind, 2.0f);
        kinds.push_back(c.kind);
    }
    DataManager::boosterDB.BoosterSlotUnlock = 3;
    PlayerController& p = StartWith(kinds);
    // Taken before any booster has run, as the reference for the exact scale check after each
    // undo.
    const float baseScale = p.GetTransform().GetLocalScale().x;
    // The panel holds three; the fourth kind is fired through the message, as the tutorial could.
    for (size_t i = 0; i < cases.size(); ++i) {
        // Puts the booster's name into any failure message from this pass of the loop.
        SCOPED_TRACE(EnumName(cases[i].kind));
        if (i < 3) Tap(static_cast<int>(i));
        else {
            engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, cases[i].kind);
            Step(1);
        }
        // With 0.7 s of the 2 s gone, 1.3 s should be left; the tolerance of 0.05 absorbs the
        // rounding to whole frames.
        StepSeconds(0.7f);
        EXPECT_EQ(Running(), cases[i].kind);
        EXPECT_TRUE(cases[i].applied(p));
        EXPECT_NEAR(boosters->RunningState()->GetTimeLeft(), 1.3f, 0.05f);
        // This brings the total to 2.7 s, past the 2 s limit. The state is gone by then, but the
        // exact values are checked only after the further wait below.
        StepSeconds(2.0f);
        EXPECT_EQ(Running(), B::None);
        EXPECT_FALSE(cases[i].applied(p));
        StepSeconds(1.1f);  // the character's own undo tweens back
        EXPECT_FLOAT_EQ(p.additionSpeed, 0.0f);
        EXPECT_NEAR(p.GetTransform().GetLocalScale().x, baseScale, 1e-4f);
        EXPECT_FALSE(p.immortal);
        EXPECT_FLOAT_EQ(p.currentOpacity, 1.0f);
        EXPECT_TRUE(ObstaclesCollide());
        StepSeconds(0.2f);
    }
}

// Three endings are tried on one character: the end message, a new setup of the character, and its
// object being switched off. The effects reach the global collision setting, so anything left
// applied would carry over to whatever runs next.
TEST_F(BoosterStatesTest, ALevelThatEndsOrIsLeftWhileABoosterRunsLeavesNothingApplied) {
    PlayerController& p = StartWith({B::Manghost, B::Starmortal}, 3);
    Tap(0);
    StepSeconds(0.6f);
    // Proves that the ghost is really in force; without this the check after the end would pass
    // even if the booster had never started. The later asserts of the same kind do the same job.
    ASSERT_FALSE(ObstaclesCollide());
    engine::Messenger::Broadcast(MessageKeys::END_GAME);
    EXPECT_FALSE(boosters->IsUsingBooster) << "the flag clears at once";
    // The flag is read before any frame runs, the state and the collisions after one frame, and
    // the opacity only after another 1.1 s because it fades back.
    Step(1);
    EXPECT_EQ(Running(), B::None);
    EXPECT_TRUE(ObstaclesCollide());
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(p.currentOpacity, 1.0f);
    EXPECT_EQ(BoosterManager::LocalBoosterFactory->GetSelectBoosters()[0].Amount, 1) << "refilled from the stock";

    // The same character set up again while the ghost runs: the old machine's booster ends.
    engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, B::Manghost);
    Step(2);
    ASSERT_FALSE(ObstaclesCollide());
    // No frame is stepped before the checks, so the setup itself has to end the old booster.
    p.InitializePlayer(Character());
    EXPECT_TRUE(ObstaclesCollide());
    EXPECT_EQ(Running(), B::None);

    // Then the level is left by another road: its scene goes.
    engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, B::Manghost);
    Step(2);
    ASSERT_FALSE(ObstaclesCollide());
    // A kind sent by message replaces the running one, whereas a tap on the busy panel is refused.
    engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, B::Starmortal);  // replaces the running one
    Step(1);
    EXPECT_TRUE(ObstaclesCollide()) << "leaving the ghost's state ends it";
    ASSERT_TRUE(p.immortal);
    // Again no frame follows: the undo must happen during the deactivation, since an inactive
    // object cannot be relied on for later updates.
    p.GetGameObject().SetActive(false);
    EXPECT_FALSE(p.immortal);
    EXPECT_TRUE(ObstaclesCollide());
}

// Each creature lies on an axis of its own. The small and the big one are equally far inside the
// range, so only size separates them, and the third is small enough but 1 unit beyond the range.
TEST_F(BoosterStatesTest, ThePullMovesOnlyCreaturesNoBiggerThanTheCharacterWithinItsScaledRange) {
    PlayerController& p = StartWith({B::Pumpshole});
    const float reach = Setting(B::Pumpshole).Range * p.currentSize;
    const glm::vec3 at = PlayerPosition();
    engine::GameObject& near = AddCreature(PlayerController::ENEMY_TAG, 0.5f, at + glm::vec3(reach - 1.5f, 0, 0));
    engine::GameObject& big = AddCreature(PlayerController::ENEMY_TAG, 3.0f, at + glm::vec3(0, 0, reach - 1.5f));
    engine::GameObject& far = AddCreature(PlayerController::ENEMY_TAG, 0.5f, at + glm::vec3(-(reach + 1.0f), 0, 0));
    // Read back from the transforms so that the later comparison can be exact: these two must not
    // move at all.
    const glm::vec3 bigAt = big.GetTransform().GetPosition();
    const glm::vec3 farAt = far.GetTransform().GetPosition();
    Tap(0);
    StepSeconds(1.0f);
    EXPECT_FALSE(near.IsActiveSelf()) << "pulled in and eaten";
    EXPECT_EQ(big.GetTransform().GetPosition(), bigAt);
    EXPECT_EQ(far.GetTransform().GetPosition(), farAt);
    EXPECT_FLOAT_EQ(static_cast<const AutoGrabBoosterState*>(boosters->RunningState())->GetRange(), reach);
}

// The time of 5 s is far longer than the scan needs, which separates two things that end at
// different moments: the state, gone within 0.3 s, and the panel's fill, which keeps its slot busy
// for the full 5 s.
TEST_F(BoosterStatesTest, TheCrusherBreaksTaggedObstaclesInReachAndReopensTheSurfaceWhenDone) {
    SetTime(B::Squareberry, 5.0f);
    StartWith({B::Squareberry}, 3);
    const float reach = Setting(B::Squareberry).Range;
    engine::GameObject& inReach = AddBlock(PlayerPosition() + glm::vec3(reach - 1.5f, 0, 0), {1, 1});
    engine::GameObject& border = AddBlock(PlayerPosition() + glm::vec3(0, 0, reach - 1.5f), {1, 1});
    // This block is made just like the first and stands as far away, so the tag alone decides that
    // it survives.
    border.SetTag("Untagged");
    engine::GameObject& far = AddBlock(PlayerPosition() + glm::vec3(-(reach + 2.0f), 0, 0), {1, 1});
    Step(1);
    Tap(0);
    StepSeconds(0.3f);
    EXPECT_FALSE(inReach.IsActiveSelf());
    EXPECT_TRUE(border.IsActiveSelf()) << "only obstacles tagged as breakable";
    EXPECT_TRUE(far.IsActiveSelf());
    EXPECT_EQ(Count("NavmeshSurfaceChange"), 1);
    EXPECT_EQ(Count("CameraShake"), 1);
    EXPECT_EQ(Running(), B::None) << "the scan ends it, whatever its time";
    EXPECT_TRUE(panel->IsUsingBooster) << "the panel stays busy for the booster's full time";

    StepSeconds(5.0f);
    Tap(0);  // nothing in reach any more
    StepSeconds(0.3f);
    EXPECT_EQ(Count("NavmeshSurfaceChange"), 1);
    EXPECT_EQ(Running(), B::None);
}

// Two throws are followed. The first hits an obstacle and its object returns to the pool while the
// booster runs on to its 8 s; the second hits nothing and ends the booster as soon as it passes
// the maximum distance.
TEST_F(BoosterStatesTest, TheProjectileBreaksTheObstacleOnItsPathReturnsToItsOwnPoolAndEndsOffTheMap) {
    SetTime(B::Banamerang, 8.0f);
    PlayerController& p = StartWith({B::Banamerang}, 3);
    p.isFlip = true;  // facing left: the throw flies along -x
    engine::GameObject& ahead = AddBlock(PlayerPosition() + glm::vec3(-4.0f, 0, 0), {1, 1});
    engine::GameObject& behind = AddBlock(PlayerPosition() + glm::vec3(4.0f, 0, 0), {1, 1});
    Step(1);
    Tap(0);
    StepSeconds(1.0f);
    EXPECT_FALSE(ahead.IsActiveSelf());
    EXPECT_TRUE(behind.IsActiveSelf());
    const auto* state = static_cast<const BananaBoosterState*>(boosters->RunningState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->HitCount, 1);
    // The object is kept past the end of this state because the second throw must lend out the
    // very same one.
    BananaProjectile* projectile = state->projectile.Resolve();
    ASSERT_NE(projectile, nullptr);
    engine::GameObject* thrown = &projectile->GetGameObject();
    LitePool* pooled = thrown->GetComponent<LitePool>();
    EXPECT_FALSE(pooled->IsLent()) << "back in its own pool after the hit";
    // Together with the first second this makes 8.2 s, just past the booster's time.
    StepSeconds(7.2f);
    EXPECT_EQ(Running(), B::None);
    EXPECT_EQ(Count("NavmeshSurfaceChange"), 1);

    // Only up: along +z, a little faster, with nothing in its way until it is off the map.
    input->direction = {0.0f, 1.0f};
    engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, B::Banamerang);  // the panel's one use is gone
    Step(1);
    EXPECT_TRUE(pooled->IsLent()) << "the next throw takes the same object";
    EXPECT_TRUE(thrown->GetComponent<BananaProjectile>()->IsFlying());
    EXPECT_GT(thrown->GetComponent<BananaProjectile>()->direction.z, 0.9f);
    // Time to cover the maximum distance at the raised vertical speed, that is distance / (rate *
    // factor). The extra 0.3 s lets the projectile cross the limit.
    const float flight = BananaProjectile::MAX_FLIGHT_DISTANCE /
                         (Setting(B::Banamerang).Rate * BananaProjectile::VERTICAL_SPEED_FACTOR);
    StepSeconds(flight + 0.3f);
    EXPECT_FALSE(pooled->IsLent());
    EXPECT_EQ(Running(), B::None) << "leaving the map ended the booster before its time";
    // This block stands to the side of the upward path, so it also outlives the second throw.
    EXPECT_TRUE(behind.IsActiveSelf());
}

// Sunflow runs for 3 s with a use each second and one end message. Wooway is cut off by its
// countdown while its own loop still has time to run, and that leftover loop must neither announce
// a second end nor stop a booster started later.
TEST_F(BoosterStatesTest, ThePointingBoostersTellTheArrowsEachPeriodAndEndOnce) {
    SetTime(B::Sunflow, 3.0f);
    SetTime(B::Wooway, 5.0f);
    StartWith({B::Sunflow, B::Wooway, B::Starmortal});
    const float tapAt = frameTime;
    Tap(0);
    StepSeconds(3.5f);
    std::vector<float> uses;
    for (const auto& [name, at] : messages)
        if (name == "OnUseNavigationBooster") uses.push_back(at - tapAt);
    // Must stop the test on a mismatch, since the next lines read the third entry.
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_NEAR(uses[1] - uses[0], 1.0f, 0.05f);
    EXPECT_NEAR(uses[2] - uses[0], 2.0f, 0.05f);
    EXPECT_EQ(Count("OnEndNavigationBooster"), 1);

    Tap(1);
    StepSeconds(5.1f);  // the countdown ends the Wooway at 5 s, its loop runs to 6 s
    // The counts run on from the first booster: 3 uses and 1 end from Sunflow, then 3 and 1 more
    // from Wooway.
    EXPECT_EQ(Count("OnUseNavigationBooster"), 6);
    EXPECT_EQ(Count("OnEndNavigationBooster"), 2);
    engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, B::Starmortal);
    // 5.1 s plus 1.2 s is 6.3 s after the tap, so the old loop reaches its end at 6 s while
    // Starmortal is running.
    StepSeconds(1.2f);
    EXPECT_EQ(Running(), B::Starmortal) << "the loop's end does not end the next booster";
    EXPECT_EQ(Count("OnEndNavigationBooster"), 2);
}

}  // namespace
}  // namespace kuvo::booster_test
