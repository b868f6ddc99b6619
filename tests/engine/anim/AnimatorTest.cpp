/*
 * Pins down the animator's rules: when transitions start and end, how triggers are used up, what
 * Play and CrossFade do, how bad input is reported, and when events fire. The fixture gives its
 * tests an animator in a scene with the shared character controller, and they step it by hand with
 * Tick, so the times in each test add up exactly as written. Tests that need other states or
 * transitions edit a controller of their own and pass it to SetController before stepping. The
 * sprite test runs whole scene frames instead, to see the pose arrive on a renderer.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

// A hash depends on the name alone, so WALK serves both for the state "Walk" and for the bool
// parameter of the same name.
const int IDLE = Animator::StringToHash("Idle");
const int WALK = Animator::StringToHash("Walk");
const int DIE = Animator::StringToHash("Die");

// The characters' machine: Idle <-> Walk on the "Walk" bool, any state -> Die on the "Die" trigger.
std::shared_ptr<engine::AnimatorController> CharacterController(float walkFade = 0.1f) {
    // A new controller on each call, so a test can change its states and transitions without
    // touching another's.
    auto c = std::make_shared<engine::AnimatorController>();
    c->Parameters = {{"Walk", AnimatorParameterType::Bool}, {"Die", AnimatorParameterType::Trigger},
                     {"Speed", AnimatorParameterType::Float}, {"Combo", AnimatorParameterType::Int, 2.0f}};
    // Idle comes first and is the state the animator starts in. Idle and Die have no Picture, so
    // the sprite shows its own while they play.
    c->States = {{.Name = "Idle", .Length = 1.0f},
                 {.Name = "Walk", .Picture = engine::Sprite::FromEmoji("🏃"), .Length = 0.5f, .Bob = 0.2f},
                 {.Name = "Die", .Length = 0.8f, .Loop = false, .Pulse = 0.5f, .Tint = {0.5f, 0.5f, 0.5f, 1.0f}}};
    // The transition without From leaves from whatever state is playing. It sets no Duration, so
    // it switches within one tick, while the Walk pair fades for walkFade seconds.
    c->Transitions = {
        {.From = "Idle", .To = "Walk", .Conditions = {{"Walk", AnimatorConditionMode::If}}, .Duration = walkFade},
        {.From = "Walk", .To = "Idle", .Conditions = {{"Walk", AnimatorConditionMode::IfNot}}, .Duration = walkFade},
        {.To = "Die", .Conditions = {{"Die", AnimatorConditionMode::If}}},
    };
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = &scene.Add<Animator>();
        animator->SetController(CharacterController());
    }
    // During a cross-fade this is still the state being left; the target becomes current when the
    // fade ends.
    int Current() const { return animator->GetCurrentAnimatorStateInfo().ShortNameHash; }

    testing_support::TestScene scene;
    Animator* animator = nullptr;
};

}  // namespace

TEST(AnimatorHash, IsStableAcrossRunsAndTellsNamesApart) {
    // FNV-1a: these values are fixed forever, so keys computed once stay valid.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(0x811C9DC5u));
    // One step of the hash: (0x811C9DC5 ^ 0x61) * 0x01000193, kept to 32 bits, is 0xE40C292C. The
    // cast is needed because the value is above the largest int.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
    // A name put together at run time must hash like the literal, which shows that the characters
    // count and not their address.
    EXPECT_EQ(Animator::StringToHash("Walk"), Animator::StringToHash(std::string("Wa") + "lk"));
    EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
    EXPECT_NE(WALK, DIE);
}

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(Current(), IDLE);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FALSE(animator->GetBool(WALK));
    // The default is written as the float 2.0 in the controller and read back as a whole number.
    EXPECT_EQ(animator->GetInteger("Combo"), 2);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, BoolDrivesTransitionsBothWaysThroughTheirCrossFade) {
    animator->SetBool("Walk", true);
    // Half of the 0.1 s fade: Walk is already the next state, but Idle is still the current one.
    animator->Tick(0.05f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(Current(), IDLE);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().ShortNameHash, WALK);
    animator->Tick(0.05f);   // the fade's 0.1 s are over
    animator->Tick(0.05f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(Current(), WALK);

    animator->SetBool(WALK, false);
    // Four ticks make 0.2 s, twice the fade back to Idle.
    for (int i = 0; i < 4; ++i) animator->Tick(0.05f);
    EXPECT_EQ(Current(), IDLE);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    animator->SetTrigger("Die");
    EXPECT_TRUE(animator->IsTriggerSet(DIE));
    // A tiny step is enough, since the switch to Die has no fade to wait for.
    animator->Tick(0.01f);
    EXPECT_EQ(Current(), DIE);
    EXPECT_FALSE(animator->IsTriggerSet(DIE));

    // In Die no transition tests the trigger (no self-transition), so a new one stays set.
    animator->SetTrigger(DIE);
    animator->Tick(0.01f);
    EXPECT_EQ(Current(), DIE);
    EXPECT_TRUE(animator->IsTriggerSet(DIE));
    // A trigger that no transition takes stays set until it is reset by hand.
    animator->ResetTrigger(DIE);
    EXPECT_FALSE(animator->IsTriggerSet(DIE));
}

TEST_F(AnimatorTest, TriggerSetDuringACrossFadeFiresWhenTheFadeEnds) {
    animator->SetBool(WALK, true);
    animator->Tick(0.01f);
    ASSERT_TRUE(animator->IsInTransition());
    animator->SetTrigger(DIE);
    // At most 0.06 s of the 0.1 s fade have passed, and no new transition starts before it ends,
    // not even one from any state.
    animator->Tick(0.05f);
    EXPECT_TRUE(animator->IsTriggerSet(DIE));   // still fading
    // This one tick both ends the fade and takes the waiting trigger, so Walk is left as soon as
    // it is reached.
    animator->Tick(0.05f);
    EXPECT_EQ(Current(), DIE);
    EXPECT_FALSE(animator->IsTriggerSet(DIE));
}

TEST_F(AnimatorTest, CrossFadeBlendsForItsDurationWhilePlaySwitchesAtOnce) {
    auto scripted = CharacterController();
    scripted->Transitions.clear();   // states switched by code only, as the bosses do
    animator->SetController(scripted);
    animator->CrossFade(WALK, 0.5f);
    // A fade started from code counts the whole next tick: 0.25 s of 0.5 s is a progress of 0.5.
    animator->Tick(0.25f);
    EXPECT_EQ(Current(), IDLE);
    EXPECT_FLOAT_EQ(animator->GetTransitionProgress(), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo().NormalizedTime, 0.5f);   // 0.25 s of a 0.5 s cycle
    animator->CrossFade(WALK, 0.5f);   // already fading there: not restarted
    animator->Tick(0.2f);
    EXPECT_TRUE(animator->IsInTransition());
    // The fade has now run 0.25 + 0.2 + 0.1 = 0.55 s and is over. Had the second CrossFade
    // restarted it, only 0.3 s would have passed and it would still be running.
    animator->Tick(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(Current(), WALK);
    // 0.55 s over a 0.5 s cycle is 1.1: the normalized time of a looping state goes on past 1
    // instead of wrapping.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().NormalizedTime, 1.1f, 1e-5f);   // played from the fade's start

    animator->CrossFade(WALK, 0.3f);   // the state already playing: nothing happens
    EXPECT_FALSE(animator->IsInTransition());

    animator->CrossFade("Idle", 1.0f);
    // Play drops the fade to Idle that has just begun, and like the zero-length fade below it
    // takes effect without a tick.
    animator->Play("Die");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(Current(), DIE);
    animator->CrossFade(IDLE, 0.0f);   // no time: a plain switch
    EXPECT_EQ(Current(), IDLE);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheStateToPlayOut) {
    auto c = CharacterController();
    c->States.push_back({.Name = "Eat", .Length = 0.4f, .Loop = false});
    c->Transitions.push_back({.From = "Eat", .To = "Idle"});   // no conditions: at its exit time
    animator->SetController(c);
    // No transition leads into Eat, so it has to be entered by code. After 0.3 s of its 0.4 s it
    // still plays; the tick that completes the 0.4 s moves on to Idle.
    animator->Play("Eat");
    animator->Tick(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Eat"));
    animator->Tick(0.1f);
    EXPECT_EQ(Current(), IDLE);
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirThreshold) {
    // The value is a float for both parameter types and is cast for the Int rows; fires tells
    // whether Run is expected after one tick.
    struct Case { AnimatorParameterType type; AnimatorConditionMode mode; float value; bool fires; };
    // Float rows are compared with 0.5 and Int rows with 3. The rows that sit exactly on 0.5 show
    // that Greater and Less are strict: 0.6 passes Greater, 0.5 passes neither.
    const Case cases[] = {
        {AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.6f, true},
        {AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, false},
        {AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.4f, true},
        {AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, false},
        {AnimatorParameterType::Int, AnimatorConditionMode::Equals, 3.0f, true},
        {AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2.0f, false},
        {AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 2.0f, true},
        {AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 3.0f, false},
    };
    for (const Case& k : cases) {
        auto c = std::make_shared<engine::AnimatorController>();
        c->Parameters = {{"P", k.type}};
        c->States = {{.Name = "Idle"}, {.Name = "Run"}};
        c->Transitions = {{.From = "Idle", .To = "Run", .Conditions = {{"P", k.mode, k.type == AnimatorParameterType::Float ? 0.5f : 3.0f}}}};
        // A new controller starts again in Idle; otherwise a row that expects no switch would fail
        // after one that ended in Run.
        animator->SetController(c);
        if (k.type == AnimatorParameterType::Float) animator->SetFloat("P", k.value);
        else animator->SetInteger("P", static_cast<int>(k.value));
        animator->Tick(0.01f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().IsName("Run"), k.fires)
            << "mode " << static_cast<int>(k.mode) << " value " << k.value;
    }
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    testing_support::ExpectLog log;
    animator->SetBool("Jump", true);
    animator->SetBool("Jump", true);
    EXPECT_FALSE(animator->GetBool("Jump"));
    // Two writes and a read of the same unknown name give one warning between them, and the read
    // falls back to false.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "does not exist"), 1);

    // The name exists but with another type, so the write is refused and the bool keeps its value.
    animator->SetFloat("Walk", 1.0f);   // a bool
    EXPECT_FALSE(animator->GetBool(WALK));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "another type"), 1);

    // An unknown state leaves the current one playing.
    animator->Play("Fly");
    EXPECT_EQ(Current(), IDLE);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Play of state"));
}

TEST_F(AnimatorTest, BrokenTransitionsAreSkippedWithAnError) {
    auto c = CharacterController();
    // Both broken transitions go in front of the good Idle to Walk one, so they are met first.
    // This one's condition will be true, so only its missing target can rule it out.
    c->Transitions.insert(c->Transitions.begin(), {.From = "Idle", .To = "Nowhere", .Conditions = {{"Walk", AnimatorConditionMode::If}}});
    c->Transitions.insert(c->Transitions.begin(), {.From = "Idle", .To = "Die", .Conditions = {{"Missing", AnimatorConditionMode::If}}});
    // Set up before SetController, so that an error raised from there on is caught.
    testing_support::ExpectLog expect(engine::LogLevel::Error, "skipped");
    animator->SetController(c);
    animator->SetBool(WALK, true);
    // Two steps of 0.2 s leave ample time for the 0.1 s fade into Walk.
    animator->Tick(0.2f);
    animator->Tick(0.2f);
    EXPECT_EQ(Current(), WALK);
}

TEST(AnimatorSprite, ShowsEachStateOnTheSpriteEveryFrameAndLeavesAlphaToFades) {
    testing_support::TestScene scene;
    engine::GameObject& character = scene.AddObject("Character");
    // The renderer sits on a child of the object that holds the animator, so FindSpriteTarget has
    // to look below its own object.
    engine::GameObject& body = scene.AddObject("Body", &character.GetTransform());
    auto& renderer = body.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji("🍎"));
    renderer.SetSize(2.0f);
    // Not plain white, so that the check of Die's tint can tell multiplying the colour from
    // replacing it.
    renderer.SetColor({1.0f, 0.8f, 0.6f, 1.0f});
    auto& animator = character.AddComponent<Animator>();
    // Without a fade, Walk's picture is due on the very first frame.
    animator.SetController(CharacterController(0.0f));
    int poses = 0;
    engine::Subscription posed = animator.OnPose.AddListener([&poses](const engine::AnimatorPose&) { ++poses; });
    ASSERT_EQ(animator.FindSpriteTarget(), &renderer);

    renderer.SetAlpha(0.5f);   // a fade in progress
    animator.SetBool(WALK, true);
    scene.StepFrames(1);       // the animator steps after Update, in the same frame
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🏃");
    EXPECT_GT(poses, 0);
    scene.StepFrames(14);      // 0.23 s: near the top of the 0.5 s bob
    EXPECT_LT(renderer.GetPivot().y, 0.5f);   // raised: the pivot drops below the centre
    // The bob of 0.2 bounds how far the pivot may drop: from 0.5 to 0.3, with a little room for
    // rounding.
    EXPECT_GE(renderer.GetPivot().y, 0.5f - 0.2f - 1e-4f);
    // The bob moves the pivot only; Walk has no pulse, so the size stays.
    EXPECT_FLOAT_EQ(renderer.GetSize(), 2.0f);

    animator.SetTrigger(DIE);
    scene.StepFrames(24);      // 0.4 s: mid-cycle of the 0.8 s death
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🍎");   // back to its own picture
    // At its middle the pulse of 0.5 gives 2.0 * 1.5 = 3.0.
    EXPECT_NEAR(renderer.GetSize(), 3.0f, 0.05f);          // pulse of 50 %
    // The tint multiplies the renderer's own colour: red 1.0 * 0.5 = 0.5, green 0.8 * 0.5 = 0.4.
    // Alpha keeps the 0.5 set above, although the tint's is 1.
    EXPECT_FLOAT_EQ(renderer.GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(renderer.GetColor().g, 0.4f);
    EXPECT_FLOAT_EQ(renderer.GetAlpha(), 0.5f);
    // 54 frames since the trigger are 0.9 s, past Die's 0.8 s. The pulse is back at zero there, so
    // the size is 2.0 again.
    scene.StepFrames(30);      // done, holding the end pose
    EXPECT_NEAR(renderer.GetSize(), 2.0f, 1e-4f);

    animator.SetEnabled(false);
    // The second argument is the normalized time to start from. Play still works on a disabled
    // animator, but the five frames after it don't move that time.
    animator.Play(WALK, 0.25f);
    scene.StepFrames(5);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().NormalizedTime, 0.25f);   // a disabled animator doesn't step
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderAndMayChangeTheState) {
    auto c = CharacterController();
    c->Transitions.clear();
    // The events are listed out of order on purpose: the one at 0.0 must be heard before the one
    // at 0.6.
    c->States.push_back({.Name = "OpenChest", .Length = 1.0f, .Loop = false,
                         .Events = {{0.6f, "OnPlayShowCardAnimation"}, {0.0f, "OnOpenStart"}}});
    c->States[0].Events = {{0.5f, "Blink"}};   // Idle loops: once per cycle
    animator->SetController(c);
    std::vector<std::string> heard;
    // The listener switches state while events are being sent, which the animator has to allow.
    engine::Subscription events = animator->OnAnimationEvent.AddListener([this, &heard](const std::string& name) {
        heard.push_back(name);
        if (name == "OnPlayShowCardAnimation") animator->Play("Idle");
    });

    // Idle lasts 1 s, so its event at 0.5 is passed at 0.5, 1.5 and 2.5 s: three times within this
    // one tick.
    animator->Tick(2.6f);   // two and a bit cycles of Idle in one step
    EXPECT_EQ(heard, (std::vector<std::string>{"Blink", "Blink", "Blink"}));

    heard.clear();
    animator->Play("OpenChest");
    // An event at time 0 fires on the first tick after Play; the one at 0.6 is not reached yet.
    animator->Tick(0.5f);
    EXPECT_EQ(heard, std::vector<std::string>{"OnOpenStart"});
    // The total of 0.7 s passes 0.6, so only the second event is added and the first isn't
    // repeated.
    animator->Tick(0.2f);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnOpenStart", "OnPlayShowCardAnimation"}));
    EXPECT_EQ(Current(), IDLE);   // the listener's Play took effect
    // Back in Idle, and still short of its event at 0.5, so nothing more is heard.
    animator->Tick(0.1f);
    EXPECT_EQ(heard.size(), 2u);
}
