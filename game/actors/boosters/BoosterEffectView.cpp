/*
 * Builds the templates of the booster effects, the banana projectile and the bursts, and animates
 * the picture they carry. A build function adds a child object with an emoji sprite and sets up a
 * view on the root. The view finds that sprite in Awake, restarts its clock in OnEnable, and
 * scales, turns or fades it in Update. An effect ends by its own time or with its booster, and
 * both paths go through Finish, which restores the look before the object goes back to its pool.
 * Pool settings name their templates by string, so RegisterBoosterEffectTemplates has to run
 * before those names are used.
 */
#include "game/actors/boosters/BoosterEffectView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/boosters/BananaProjectile.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolSetting.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace kuvo::BoosterSystem {
namespace {

constexpr int EFFECT_SORTING_ORDER = 210;  // over the character's own effects
constexpr int GROUND_SORTING_ORDER = 8;    // under every character and creature
constexpr float TWO_PI = 6.2831853f;

// One row of the table below. Flat decides both rotation and sorting order in AddPicture; Follows
// decides in BuildUseEffect whether the effect ends with its booster or after 0.6 seconds.
struct EffectLook {
    BoosterItemType Kind;
    const char* Emoji;
    BoosterEffectView::Motion Motion;
    glm::vec3 Place;  // in the character's visual root
    float Size;
    bool Flat;        // laid on the ground rather than facing the camera
    bool Follows;     // stays while the booster runs
};

// Each booster shows a different picture doing a different thing, so a player tells them apart.
constexpr EffectLook LOOKS[] = {
    {BoosterItemType::Speeberry, "💨", BoosterEffectView::Motion::Flicker, {-0.75f, 0.35f, 0.0f}, 0.9f, false, true},
    {BoosterItemType::Mushize, "⭕", BoosterEffectView::Motion::Pulse, {0.0f, 0.05f, 0.0f}, 2.4f, true, true},
    {BoosterItemType::Starmortal, "🛡️", BoosterEffectView::Motion::Pulse, {0.0f, 1.9f, 0.0f}, 0.8f, false, true},
    {BoosterItemType::Manghost, "👻", BoosterEffectView::Motion::Flicker, {0.0f, 1.9f, 0.0f}, 0.8f, false, true},
    {BoosterItemType::Squareberry, "💥", BoosterEffectView::Motion::Burst, {0.0f, 0.6f, 0.0f}, 1.6f, false, false},
    {BoosterItemType::Banamerang, "💫", BoosterEffectView::Motion::Burst, {0.4f, 0.9f, 0.0f}, 0.8f, false, false},
    {BoosterItemType::Pumpshole, "🌀", BoosterEffectView::Motion::Spin, {0.0f, 0.04f, 0.0f}, 3.2f, true, true},
    {BoosterItemType::Sunflow, "🌻", BoosterEffectView::Motion::Spin, {0.0f, 1.9f, 0.0f}, 0.8f, false, true},
    {BoosterItemType::Wooway, "🧭", BoosterEffectView::Motion::Spin, {0.0f, 1.9f, 0.0f}, 0.8f, false, true},
};

// The sprite sits on a child, so the view can scale and turn it without touching the root, which
// carries the body and collider of a projectile.
engine::SpriteRenderer& AddPicture(engine::GameObject& root, const char* emoji, float size, bool flat, glm::vec3 place) {
    engine::GameObject& object = root.GetScene().CreateGameObject("Picture", &root.GetTransform());
    object.GetTransform().SetLocalPosition(place);
    // A quarter turn about X lays the upright picture on the ground. Billboarding is switched off
    // for the same pictures below, since facing the camera would undo this rotation.
    if (flat) object.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& picture = object.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji(emoji));
    picture.SetSize(size);
    picture.SetBillboard(!flat);
    picture.SetSortingOrder(flat ? GROUND_SORTING_ORDER : EFFECT_SORTING_ORDER);
    return picture;
}

void BuildUseEffect(engine::GameObject& root, const EffectLook& look) {
    AddPicture(root, look.Emoji, look.Size, look.Flat, look.Place);
    auto& view = root.AddComponent<BoosterEffectView>();
    view.motion = look.Motion;
    // A following effect gets its booster's kind and a lifeTime of 0, so only the booster's end
    // finishes it. The others get None and 0.6 seconds, so only time does.
    view.followsBooster = look.Follows ? look.Kind : BoosterItemType::None;
    view.lifeTime = look.Follows ? 0.0f : 0.6f;
    view.period = look.Motion == BoosterEffectView::Motion::Spin ? 1.2f : 0.6f;
}

void BuildProjectile(engine::GameObject& root) {
    AddPicture(root, "🍌", 0.9f, false, {0.0f, 0.5f, 0.0f});
    auto& spin = root.AddComponent<BoosterEffectView>();
    // With lifeTime 0 and no booster to follow, neither ending in Update can apply, so the view
    // just keeps pulsing and leaves the end of the flight to other code.
    spin.motion = BoosterEffectView::Motion::Pulse;
    spin.period = 0.25f;
    spin.amplitude = 0.2f;
    spin.lifeTime = 0.0f;  // lives as long as it flies
    spin.followsBooster = BoosterItemType::None;
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetFreezeRotation(true);
    auto& trigger = root.AddComponent<engine::SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetRadius(0.45f);
    auto& projectile = root.AddComponent<BananaProjectile>();
    projectile.body = engine::Handle<engine::Rigidbody>(&body);
    projectile.ImpactPrefab = std::make_shared<EffectPool>();
    projectile.ImpactPrefab->Name = "BananaImpact";
    projectile.ImpactPrefab->type = PoolType::Effect;
    projectile.ImpactPrefab->prefab = BANANA_IMPACT_TEMPLATE;
    // The same 0.6 seconds as the lifeTime BuildBurst gives the view; keep the two equal, or the
    // burst is cut short or outlasts its fade.
    projectile.ImpactPrefab->Lifetime = 0.6f;
}

void BuildBurst(engine::GameObject& root, const char* emoji, float size) {
    AddPicture(root, emoji, size, false, {0.0f, 0.5f, 0.0f});
    auto& view = root.AddComponent<BoosterEffectView>();
    view.motion = BoosterEffectView::Motion::Burst;
    // A burst takes its pace from lifeTime through GetProgress and not from period. With lifeTime
    // 0 it would stay at its starting size.
    view.lifeTime = 0.6f;
    view.burstScale = 2.0f;
}

}  // namespace

float BoosterEffectView::GetProgress() const {
    return lifeTime > 0.0f ? std::clamp(elapsed / lifeTime, 0.0f, 1.0f) : 0.0f;
}

void BoosterEffectView::Awake() {
    engine::SpriteRenderer* sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    picture = engine::Handle<engine::SpriteRenderer>(sprite);
    if (sprite != nullptr) {
        // The resting look is read once, before Update changes it, and every motion is computed
        // from it, so changes do not add up from frame to frame. Only x is kept, so the picture's
        // scale has to be uniform.
        baseScale = sprite->GetTransform().GetLocalScale().x;
        baseAlpha = sprite->GetAlpha();
    }
}

// A pooled object is used again with its old fields. Without this reset, a timed effect would
// finish in the first Update of its second use.
void BoosterEffectView::OnEnable() { elapsed = 0.0f; }

// Looks up the parents for the controller, so a following effect must hang below its character;
// without one it counts as ended. A different booster taking over ends it too. Update asks only
// once 0.1 seconds have passed.
bool BoosterEffectView::BoosterStillRuns() const {
    const BoosterController* controller = GetGameObject().GetComponentInParent<BoosterController>();
    return controller != nullptr && controller->IsUsingBooster && controller->currentBoosterItemType == followsBooster;
}

void BoosterEffectView::Update() {
    elapsed += engine::Time::DeltaTime();
    // A booster's effect stays while it runs; give it a frame, as the machine enters on the next one.
    if (followsBooster != BoosterItemType::None && elapsed > 0.1f && !BoosterStillRuns()) {
        Finish();
        return;
    }
    if (lifeTime > 0.0f && elapsed >= lifeTime) {
        Finish();
        return;
    }
    engine::SpriteRenderer* sprite = picture.Resolve();
    // Only the animation needs the picture. The two endings above come first, so an effect without
    // one still goes back on time.
    if (sprite == nullptr) return;
    engine::Transform& t = sprite->GetTransform();
    // Position within the current period, from 0 up to but not including 1. With a period of 0.6,
    // an elapsed time of 1.5 leaves 0.3, so the phase is 0.5. A period of 0 holds the phase at 0.
    const float phase = period > 0.0f ? std::fmod(elapsed, period) / period : 0.0f;
    switch (motion) {
        case Motion::Pulse:
            // Swings evenly around the resting size: an amplitude of 0.15 goes from 0.85 to 1.15
            // times.
            t.SetLocalScale(baseScale * (1.0f + amplitude * std::sin(phase * TWO_PI)));
            break;
        case Motion::Spin: {
            // Flat pictures turn about the ground's normal, standing ones rock from side to side.
            const glm::quat lay = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
            const glm::quat turn = glm::angleAxis(phase * TWO_PI, glm::vec3(0.0f, 0.0f, 1.0f));
            // Setting the rotation replaces the one from AddPicture, so a flat picture has to be
            // laid down again each frame. The product turns it in its own plane first and lays it
            // down second; the other order would tip it off the ground.
            t.SetLocalRotation(sprite->IsBillboard() ? turn : lay * turn);
            // Half the amplitude, twice per turn: 0.15 gives 7.5 percent up and down.
            t.SetLocalScale(baseScale * (1.0f + 0.5f * amplitude * std::sin(phase * TWO_PI * 2.0f)));
            break;
        }
        case Motion::Flicker:
            // The alpha moves between 0.1 and 1.0 of its resting value, so the picture never
            // vanishes completely.
            sprite->SetAlpha(baseAlpha * (0.55f + 0.45f * std::sin(phase * TWO_PI)));
            // The size grows steadily through the period and jumps back when the next one starts,
            // as phase falls to 0.
            t.SetLocalScale(baseScale * (1.0f + amplitude * phase));
            break;
        case Motion::Burst: {
            const float p = GetProgress();
            // Fast at first, then slowing: halfway through its life (p 0.5) the burst has done
            // 0.75 of its growth.
            const float grown = 1.0f - (1.0f - p) * (1.0f - p);
            // Runs from half the resting size to burstScale times it. With burstScale 2.0 and
            // grown 0.75 that is 0.5 + 1.5 * 0.75 = 1.625 times.
            t.SetLocalScale(baseScale * (0.5f + (burstScale - 0.5f) * grown));
            // Full alpha for the first half, then a straight fade: p 0.75 gives 0.5, and p 1 gives
            // 0.
            sprite->SetAlpha(baseAlpha * std::clamp(2.0f - 2.0f * p, 0.0f, 1.0f));
            break;
        }
    }
}

// Puts alpha and scale back so the next use does not start faded or swollen. The rotation can
// stay, because Spin sets it anew in each Update. An object without a LitePool is just switched
// off.
void BoosterEffectView::Finish() {
    if (engine::SpriteRenderer* sprite = picture.Resolve()) {
        sprite->SetAlpha(baseAlpha);
        sprite->GetTransform().SetLocalScale(baseScale);
    }
    if (LitePool* pooled = GetGameObject().GetComponent<LitePool>()) pooled->ReturnToPool();
    else GetGameObject().SetActive(false);
}

const std::shared_ptr<PoolSetting>& ObstacleBreakPool() {
    // Built on the first call and shared from then on, so callers all get the same setting object.
    static const std::shared_ptr<PoolSetting> pool = [] {
        auto p = std::make_shared<EffectPool>();
        p->Name = "BoosterObstacleBreak";
        p->type = PoolType::Effect;
        p->prefab = OBSTACLE_BREAK_TEMPLATE;
        p->Lifetime = 0.6f;
        return p;
    }();
    return pool;
}

void RegisterBoosterEffectTemplates() {
    // The lambda copies its row, so the builder does not depend on the loop variable. A new row in
    // LOOKS is registered here without further code, under a name made from EnumName of its kind.
    for (const EffectLook& look : LOOKS)
        engine::Templates::Register("Booster" + std::string(EnumName(look.Kind)) + "Effect",
                                    [look](engine::GameObject& root) { BuildUseEffect(root, look); });
    engine::Templates::Register(BANANA_PROJECTILE_TEMPLATE, BuildProjectile);
    engine::Templates::Register(BANANA_IMPACT_TEMPLATE, [](engine::GameObject& root) { BuildBurst(root, "💥", 1.2f); });
    engine::Templates::Register(OBSTACLE_BREAK_TEMPLATE, [](engine::GameObject& root) { BuildBurst(root, "💢", 1.0f); });
}

}  // namespace kuvo::BoosterSystem
