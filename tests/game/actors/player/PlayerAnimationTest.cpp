/*
 * Drives a spawned character through input, eating, death, level-ups and booster ends, and checks
 * what becomes visible: sprite mirroring, tint, effect objects, animator states and values that
 * fade back. The animation controller and its effects are reached through the fixture's current
 * player, so a test spawns one before it asks for them. Results are read after counted frames of
 * 0.02 s, because many of the changes take time to run out.
 */
#include "PlayerFixture.h"

#include "engine/render/Animator.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/player/AnimationController.h"
#include "game/actors/player/CharacterLook.h"
#include "game/actors/player/PlayerStates.h"
#include "game/core/events/MessageKeys.h"

namespace kuvo::player_test {
namespace {

class PlayerAnimationTest : public PlayerFixture {
protected:
    // Follows the fixture's player pointer, which is null until SpawnPlayer has run.
    AnimationController& Animation() { return *player->animationController; }
    // The lookup throws for a type that has no entry, while an entry whose object is gone resolves
    // to null.
    engine::GameObject* Effect(AnimationType type) { return Animation().AnimationEffectDict.at(type).effect.Resolve(); }
};

TEST_F(PlayerAnimationTest, TheCharacterLooksLikeItselfAndFacesWhereItGoes) {
    for (CharacterItemType type : {CharacterItemType::Vorla, CharacterItemType::Grindle3, CharacterItemType::Kappo4}) {
        PlayerController& p = SpawnPlayer(type);
        const CharacterLook& look = *p.characterLook;
        EXPECT_EQ(look.body->GetSprite(), engine::Sprite::FromEmoji(Character(type).Icon));
        EXPECT_NE(look.familyMark->GetColor(), engine::Colors::WHITE) << "tinted for its family";
        input->direction = {1.0f, 0.0f};
        scene->StepFrames(1);
        EXPECT_TRUE(look.body->GetFlipX()) << "the left-looking emoji is mirrored to go right";
        input->direction = {-1.0f, 0.0f};
        scene->StepFrames(1);
        EXPECT_FALSE(look.body->GetFlipX());
        // Every spawned character shares this one input object, and SpawnPlayer itself steps two
        // frames. Without the zero, the next character would already be walking while it settles.
        input->direction = {0.0f, 0.0f};
        engine::Destroy(&p.GetGameObject());
        scene->StepFrames(1);
    }
}

TEST_F(PlayerAnimationTest, WalkingShowsTheDustAndTheWalkStateInTheSameFrame) {
    PlayerController& p = SpawnPlayer();
    engine::Animator& animator = *Animation().animator;
    engine::GameObject* dust = Effect(AnimationType::Walk);
    ASSERT_NE(dust, nullptr);
    input->direction = {0.0f, 1.0f};
    scene->StepFrames(1);
    EXPECT_TRUE(dust->IsActiveSelf());
    EXPECT_TRUE(animator.GetBool(AnimationController::walkHash));
    scene->StepFrames(30);
    EXPECT_TRUE(dust->IsActiveSelf()) << "the dust loops while walking";
    input->direction = {0.0f, 0.0f};
    scene->StepFrames(1);
    EXPECT_FALSE(dust->IsActiveSelf());
    EXPECT_FALSE(animator.GetBool(AnimationController::walkHash));
    // Dying while walking leaves the walk as it was; the die state plays.
    input->direction = {0.0f, 1.0f};
    // One frame makes the walk state real before the death, so the flag read afterwards is a
    // leftover and not a new value.
    scene->StepFrames(1);
    p.Death();
    scene->StepFrames(5);  // after the walk's short cross-fade
    EXPECT_TRUE(animator.GetBool(AnimationController::walkHash));
    // Die counts as playing whether the cross-fade has finished, which makes it the current state,
    // or is still running, which makes it the next one.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Die") ||
                animator.GetNextAnimatorStateInfo().IsName("Die"));
    EXPECT_TRUE(Effect(AnimationType::Die)->IsActiveSelf());
}

TEST_F(PlayerAnimationTest, EatAndGrowthEffectsShowAndHideThemselves) {
    PlayerController& p = SpawnPlayer();
    engine::GameObject* eat = Effect(AnimationType::Eat);
    engine::GameObject* grow = Effect(AnimationType::Scale);
    // The effect hangs under the point that the controller hands out, so whatever is sent to that
    // point arrives where the effect plays.
    EXPECT_EQ(p.GetEatEffectPoint(), eat->GetTransform().GetParent());
    engine::Transform& thing = scene->AddObject("Thing").GetTransform();
    p.EatItem(thing);
    EXPECT_TRUE(eat->IsActiveSelf());
    scene->StepFrames(10);
    p.EatItem(thing);  // still showing from the first eat: it plays on, it doesn't restart
    // The effect has now had 10 + 15 frames, or 0.5 s, since the first eat but only 0.3 s since
    // the second. Being hidden here shows that the second eat did not extend it.
    scene->StepFrames(15);
    EXPECT_FALSE(eat->IsActiveSelf()) << "gone after its own time";
    // The message alone starts the growth effect; the character has gained no points and no level.
    engine::Messenger::Broadcast(MessageKeys::ON_LEVEL_UP, 44.0f);
    EXPECT_TRUE(grow->IsActiveSelf());
    scene->StepFrames(40);
    EXPECT_FALSE(grow->IsActiveSelf());
}

TEST_F(PlayerAnimationTest, ABoosterEndUndoesWhatTheCharacterHolds) {
    PlayerController& p = SpawnPlayer();
    BoosterSystem::BoosterController& boosters = *p.boosterController;
    EXPECT_TRUE(p.IsBoosterInitialized());
    // The traces of boosters are set by hand, with no booster started, so the test covers the
    // ending alone: extra speed, faded opacity and a scale of 4.
    p.additionSpeed = 3.5f;
    p.currentOpacity = 0.3f;
    GamePlayManager::SetScaleCharacterEffect(p.GetTransform(), 4.0f, 0.0f, 0.0f);
    boosters.IsUsingBooster = true;
    for (BoosterItemType type : {BoosterItemType::Speeberry, BoosterItemType::Manghost, BoosterItemType::Mushize})
        boosters.OnEndUseBooster(type);
    EXPECT_FALSE(boosters.IsUsingBooster);
    // After 0.2 s the extra speed must lie strictly between 0 and 3.5, which proves it runs down
    // gradually. After 65 frames, 1.3 s in all, it must be exactly 0.
    scene->StepFrames(10);
    EXPECT_GT(p.additionSpeed, 0.0f);
    EXPECT_LT(p.additionSpeed, 3.5f);
    scene->StepFrames(55);
    EXPECT_FLOAT_EQ(p.additionSpeed, 0.0f);
    EXPECT_FLOAT_EQ(p.currentOpacity, 1.0f);
    engine::Color colour;
    ASSERT_TRUE(p.skeletonMesh->TryGetMaterialColor(engine::RenderComponent::MAIN_COLOR, colour));
    EXPECT_EQ(colour, engine::Colors::WHITE);
    EXPECT_FLOAT_EQ(p.GetTransform().GetLocalScale().x, 1.0f) << "back to the level's size";

    // The level's end ends the booster used last.
    boosters.currentBoosterItemType = BoosterItemType::Speeberry;
    boosters.IsUsingBooster = true;
    p.additionSpeed = 2.0f;
    // The message carries no booster type, so the one to end comes from the current type set
    // above.
    engine::Messenger::Broadcast(MessageKeys::END_GAME);
    EXPECT_FALSE(boosters.IsUsingBooster);
    scene->StepFrames(30);
    EXPECT_FLOAT_EQ(p.additionSpeed, 0.0f);
}

TEST_F(PlayerAnimationTest, TheAnimatorStatesCrossFadeIntoTheirClipWhenEntered) {
    PlayerController& p = SpawnPlayer();
    engine::Animator& animator = *Animation().animator;
    // A bare controller with just the four state names replaces the template's, so each state
    // class must find its target by name.
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"Locomotion", "Jump", "Dash", "Attack"}) controller->States.push_back({name});
    animator.SetController(controller);
    LocomotionState locomotion(p, &animator);
    JumpState jump(p, &animator);
    DashState dash(p, &animator);
    AttackState attack(p, &animator);
    for (auto [state, name] : {std::pair<IState*, const char*>{&jump, "Jump"},
                               {&dash, "Dash"},
                               {&attack, "Attack"},
                               {&locomotion, "Locomotion"}}) {
        // The animator is first put in a state other than the one under test: Locomotion for Jump,
        // Jump for Locomotion. No frame is stepped after OnEnter, so the fade is still open and
        // its target shows as the next state.
        animator.Play(name == std::string("Locomotion") ? "Jump" : "Locomotion");
        state->OnEnter();
        EXPECT_TRUE(animator.GetNextAnimatorStateInfo().IsName(name)) << name;
    }
}

}  // namespace
}  // namespace kuvo::player_test
