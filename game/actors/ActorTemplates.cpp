/*
 * Builds the player character in code and registers that builder as a template. The root carries
 * the physics, the mover and the controller, while everything drawn hangs under a "Visual" child
 * whose height is worked out from the collider settings. Effects are built as hidden objects and
 * listed for the animation controller. Parts find each other through handles, so each one is
 * created before the handle to it is stored, and the controller is wired near the end. The input
 * reader and the animator controller are shared by all characters.
 */
#include "game/actors/ActorTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/WalkerAnimator.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/input/InputReader.h"
#include "game/actors/player/AnimationController.h"
#include "game/actors/player/CharacterLook.h"
#include "game/actors/player/EffectBurst.h"
#include "game/actors/player/PlayerCharacterSettings.h"
#include "game/actors/player/PlayerController.h"
#include "game/actors/player/PlayerMover.h"
#include "game/core/settings/PhysicsSettings.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace kuvo {
namespace {

constexpr int EFFECT_SORTING_ORDER = 200;  // over every character and creature
constexpr int HALO_SORTING_ORDER = 9;      // under every character and creature

// The input asset lives for the whole run and is shared by every character made from the template.
std::shared_ptr<InputReader> SharedInputReader() {
    static const std::shared_ptr<InputReader> reader = std::make_shared<InputReader>();
    return reader;
}

// Idle breathes, walking bobs, dying greys the character with a last puff.
std::shared_ptr<const engine::AnimatorController> CharacterAnimator() {
    static const auto controller = MakeWalkerAnimator({});
    return controller;
}

// The table in BuildPlayerCharacter fills this by position, so reordering or inserting a field
// silently shifts the numbers in each row.
struct EffectShape {
    AnimationType Type;
    glm::vec3 Place;  // the effect's parent, in the visual root (x points the way the character faces)
    float Height;     // of the picture, at the character's scale 1
    float LifeTime;
    float StartScale, EndScale, Rise;
    bool Loop;
    bool Behind;  // drawn behind the character (a halo) rather than over it
};

// Makes two nested objects: the outer one holds the place in the visual root, the inner one
// carries the picture and its burst. The returned entry ties both to the animation type.
AnimationController::AnimationEffectControl MakeEffect(engine::GameObject& visual, const EffectShape& shape,
                                                       const PlayerCharacterSettings& settings) {
    engine::Scene& scene = visual.GetScene();
    engine::GameObject& parent =
        scene.CreateGameObject(std::string(EnumName(shape.Type)) + "Effect", &visual.GetTransform());
    parent.GetTransform().SetLocalPosition(shape.Place);
    engine::GameObject& effect = scene.CreateGameObject("Effect", &parent.GetTransform());
    auto& picture =
        effect.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji(settings.FindEffectSprite(shape.Type)));
    picture.SetSize(shape.Height);
    // Standing on its place, so it grows upwards and never sinks into the ground.
    picture.SetPivot({0.5f, 0.0f});
    picture.SetSortingOrder(shape.Behind ? HALO_SORTING_ORDER : EFFECT_SORTING_ORDER);
    auto& burst = effect.AddComponent<EffectBurst>();
    burst.lifeTime = shape.LifeTime;
    burst.startScale = shape.StartScale;
    burst.endScale = shape.EndScale;
    burst.rise = shape.Rise;
    burst.loop = shape.Loop;
    // Hidden until it is played. Only the inner object is switched off; its parent stays active.
    effect.SetActive(false);
    return {shape.Type, engine::Handle<engine::Transform>(&parent.GetTransform()),
            engine::Handle<engine::GameObject>(&effect)};
}

void BuildPlayerCharacter(engine::GameObject& root) {
    const PlayerCharacterSettings& settings = PlayerCharacterSettings::Shipped();
    const PlayerMoverSetting& moverSetting = settings.PlayerMover;
    engine::Scene& scene = root.GetScene();
    root.SetTag(PlayerController::PLAYER_TAG);
    // A negative index means the layer name isn't known, and the root then keeps the layer it has.
    // PhysicsSettings::ApplyShipped therefore has to run before a character is built.
    if (const int layer = engine::LayerMask::NameToLayer(PhysicsSettings::PLAYER_LAYER); layer >= 0)
        root.SetLayer(layer);

    // ---- Body: blocked by obstacles, eats through its trigger ----
    auto& body = root.AddComponent<engine::Rigidbody>();
    root.AddComponent<engine::CapsuleCollider>();
    // The collider gives up its lowest part so that the body can pass over steps. With a height of
    // 2 and a step ratio of 0.25, the capsule is 2 * 0.75 = 1.5 high.
    const float capsuleHeight = moverSetting.colliderHeight * (1.0f - moverSetting.stepHeightRatio);
    // Height of the capsule's centre above the root, raised a little for the step gap. With the
    // same numbers and an offset of 0.5 it is 0.5 * 2 + 0.25 * 1.5 * 0.5 = 1.1875. The eating
    // range and the visual root are both placed from it, so a change to how the mover sizes its
    // capsule must be repeated here.
    const float centreY = moverSetting.colliderOffset.y * moverSetting.colliderHeight +
                          moverSetting.stepHeightRatio * capsuleHeight * 0.5f;
    auto& eatRange = root.AddComponent<engine::SphereCollider>();
    // As a trigger the sphere reports overlaps without pushing anything; the capsule does the
    // blocking.
    eatRange.SetIsTrigger(true);
    eatRange.SetRadius(settings.EatTriggerRadius);
    eatRange.SetCenter({0.0f, centreY, 0.0f});
    auto& mover = root.AddComponent<PlayerMover>();
    mover.stepHeightRatio = moverSetting.stepHeightRatio;
    mover.colliderHeight = moverSetting.colliderHeight;
    mover.colliderThickness = moverSetting.colliderThickness;
    mover.colliderOffset = moverSetting.colliderOffset;
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    // Starts switched off, so that the agent doesn't steer the body alongside the mover.
    agent.SetEnabled(false);

    // ---- Looks: the visual root stands on the ground the mover holds the body above ----
    const float footY = centreY - mover.GetTargetDistance(1.0f);
    engine::GameObject& visual = scene.CreateGameObject("Visual", &root.GetTransform());
    visual.GetTransform().SetLocalPosition({0.0f, footY, 0.0f});
    auto& look = visual.AddComponent<CharacterLook>();

    engine::GameObject& markObject = scene.CreateGameObject("FamilyMark", &visual.GetTransform());
    // Lifted slightly off the ground so that the flat ring doesn't lie in the same plane as the
    // floor.
    markObject.GetTransform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    markObject.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& mark = markObject.AddComponent<engine::SpriteRenderer>(CharacterLook::FamilyRingSprite());
    // The quarter turn above lays the ring flat, and a billboard would turn it back towards the
    // camera.
    mark.SetBillboard(false);
    // Wider than the body, so the ring shows around it: a thickness of 1 gives a ring of 1.35.
    mark.SetSize(moverSetting.colliderThickness * 1.35f);

    engine::GameObject& bodyObject = scene.CreateGameObject("Body", &visual.GetTransform());
    // Made without a sprite; the look component gets a handle to this renderer below.
    auto& picture = bodyObject.AddComponent<engine::SpriteRenderer>();
    picture.SetSize(settings.BodyHeight);
    // The pivot is at the bottom middle, so the picture's feet stand at the visual root and a
    // change of size grows it upwards.
    picture.SetPivot({0.5f, 0.0f});
    auto& animator = bodyObject.AddComponent<engine::Animator>();
    animator.SetController(CharacterAnimator());
    look.body = engine::Handle<engine::SpriteRenderer>(&picture);
    look.familyMark = engine::Handle<engine::SpriteRenderer>(&mark);
    look.animator = engine::Handle<engine::Animator>(&animator);

    // ---- Effects ----
    const float h = settings.BodyHeight;
    auto& animation = root.AddComponent<AnimationController>();
    animation.animator = engine::Handle<engine::Animator>(&animator);
    // Places and sizes that depend on h follow the body height. For a body 2 high, the eating
    // effect sits at 1.1, the scale halo is 3 high and starts 0.2 below the feet, and the dying
    // puff is 2.2 high. Walking is the only effect that loops, and the halo is the only one drawn
    // behind the character.
    for (const EffectShape& shape : {
             EffectShape{AnimationType::Walk, {-0.5f, 0.0f, 0.0f}, 0.5f, 0.4f, 0.6f, 1.1f, 0.15f, true, false},
             EffectShape{AnimationType::Eat, {0.35f, h * 0.55f, 0.0f}, 1.0f, 0.45f, 0.5f, 1.3f, 0.35f, false, false},
             EffectShape{AnimationType::Scale, {0.0f, -0.1f * h, 0.0f}, h * 1.5f, 0.6f, 0.5f, 1.35f, 0.0f, false, true},
             EffectShape{AnimationType::Die, {0.0f, 0.1f * h, 0.0f}, h * 1.1f, 0.7f, 0.5f, 1.3f, 0.1f, false, false},
         })
        animation.ListAnimEffectControl.push_back(MakeEffect(visual, shape, settings));

    auto& boosters = root.AddComponent<BoosterSystem::BoosterController>();
    // Booster effects hang under the visual root, so they move with the drawn character.
    boosters.BoosterEffectParent = engine::Handle<engine::Transform>(&visual.GetTransform());

    // ---- The controller and its parts ----
    auto& controller = root.AddComponent<PlayerController>();
    controller.navMeshAgent = engine::Handle<engine::NavMeshAgent>(&agent);
    controller.PlayerRoot = engine::Handle<engine::Transform>(&visual.GetTransform());
    controller.input = SharedInputReader();
    controller.PlayerRigidbody = engine::Handle<engine::Rigidbody>(&body);
    controller.boosterController = engine::Handle<BoosterSystem::BoosterController>(&boosters);
    // Receives the sprite renderer of the body picture, the same one that the look component
    // holds.
    controller.skeletonMesh = engine::Handle<engine::RenderComponent>(&picture);
    controller.animationController = engine::Handle<AnimationController>(&animation);
    controller.characterLook = engine::Handle<CharacterLook>(&look);
    controller.movementSpeed = settings.Motion.movementSpeed;
    controller.gravity = settings.Motion.gravity;
    controller.groundFriction = settings.Motion.groundFriction;
    controller.useLocalMomentum = settings.Motion.useLocalMomentum;
    // The two components refer to each other, so this half of the link has to wait until the
    // controller exists.
    animation.controller = engine::Handle<PlayerController>(&controller);
}

}  // namespace

// Hands over the function itself; the name is what ties later requests for the template to this
// builder.
void RegisterActorTemplates() { engine::Templates::Register(PLAYER_CHARACTER_TEMPLATE, BuildPlayerCharacter); }

}  // namespace kuvo
