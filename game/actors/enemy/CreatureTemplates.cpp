#include "game/actors/enemy/CreatureTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/driver/StateDump.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/PixelImage.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/WalkerAnimator.h"
#include "game/actors/enemy/Enemy.h"
#include "game/actors/enemy/PlayerDetector.h"
#include "game/actors/player/CharacterLook.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/settings/PhysicsSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace kuvo {
namespace {

constexpr float BODY_HEIGHT = 1.0f;      // of the picture at scale 1
constexpr float CONTACT_RADIUS = 0.45f;  // of the trigger at scale 1, as wide as the picture
constexpr float SHADOW_SIZE = 0.9f;
constexpr int GROUND_SORTING_ORDER = 9;  // under every character and creature
constexpr glm::vec4 SHADOW_TINT{0.0f, 0.0f, 0.0f, 0.3f};
constexpr glm::vec4 RANGE_TINT{1.0f, 0.22f, 0.16f, 0.6f};

// Idle breathes, walking bobs, dying greys the creature with a last puff.
std::shared_ptr<const engine::AnimatorController> BossAnimator() {
    static const auto controller = MakeWalkerAnimator(
        {.IdleLength = 1.2f, .IdlePulse = 0.04f, .WalkLength = 0.36f, .WalkBob = 0.12f, .WalkPulse = 0.03f});
    return controller;
}

void SetLayer(engine::GameObject& object, const char* name) {
    if (const int layer = engine::LayerMask::NameToLayer(name); layer >= 0) object.SetLayer(layer);
}

// A soft dark disc, densest in the middle: the creature's shadow.
engine::Sprite ShadowSprite() {
    static const engine::Sprite shadow = [] {
        constexpr int pixels = 48;
        const float half = pixels * 0.5f;
        std::vector<uint8_t> rgba(static_cast<size_t>(pixels) * pixels * 4, 0);
        for (int y = 0; y < pixels; ++y)
            for (int x = 0; x < pixels; ++x) {
                const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r * r, 0.0f, 1.0f);
                rgba[(static_cast<size_t>(y) * pixels + static_cast<size_t>(x)) * 4 + 3] =
                    static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
        return engine::Sprite::FromPixels(engine::PixelImage::Create(pixels, pixels, std::move(rgba)));
    }();
    return shadow;
}

// A flat picture lying on the ground under the creature.
engine::SpriteRenderer& AddGroundMark(engine::GameObject& parent, const char* name, engine::Sprite sprite, float size,
                                      const glm::vec4& tint) {
    engine::GameObject& mark = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    mark.GetTransform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    mark.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& picture = mark.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    picture.SetBillboard(false);
    picture.SetSize(size);
    picture.SetColor(tint);
    picture.SetSortingOrder(GROUND_SORTING_ORDER);
    return picture;
}

// The picture stands on the ground (the map puts its emoji and drawing order on it).
engine::SpriteRenderer& AddBody(engine::GameObject& parent) {
    engine::GameObject& body = parent.GetScene().CreateGameObject("Body", &parent.GetTransform());
    auto& picture = body.AddComponent<engine::SpriteRenderer>();
    picture.SetSize(BODY_HEIGHT);
    picture.SetPivot({0.5f, 0.0f});
    return picture;
}

void AddContact(engine::GameObject& root) {
    auto& contact = root.AddComponent<engine::SphereCollider>();
    contact.SetIsTrigger(true);
    contact.SetRadius(CONTACT_RADIUS);
    contact.SetCenter({0.0f, 0.5f, 0.0f});
}

void BuildEnemyCharacter(engine::GameObject& root) {
    root.SetTag(PlayerController::ENEMY_TAG);
    SetLayer(root, PhysicsSettings::ENEMY_LAYER);
    AddContact(root);
    // The body comes first: the map dresses the first picture it finds.
    AddBody(root);
    AddGroundMark(root, "Shadow", ShadowSprite(), SHADOW_SIZE, SHADOW_TINT);
}

void BuildBossCharacter(engine::GameObject& root) {
    engine::Scene& scene = root.GetScene();
    root.SetTag(Enemy::BOSS_TAG);
    SetLayer(root, PhysicsSettings::BOSS_LAYER);
    // No physics body: the agent moves it, nothing pushes it, and its trigger follows its
    // transform (a trigger on a body of its own met no player in our physics).
    AddContact(root);
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(Enemy::FREE_AGENT_RADIUS);
    agent.SetAcceleration(12.0f);
    agent.SetUpdateRotation(false);

    // The body comes first: a search for the boss's picture finds it before the ground marks.
    engine::GameObject& visual = scene.CreateGameObject("Visual", &root.GetTransform());
    engine::SpriteRenderer& picture = AddBody(visual);
    AddGroundMark(root, "Shadow", ShadowSprite(), SHADOW_SIZE, SHADOW_TINT);
    engine::SpriteRenderer& range =
        AddGroundMark(root, "DetectionRange", CharacterLook::FamilyRingSprite(), 1.0f, RANGE_TINT);
    range.GetGameObject().SetActive(false);
    auto& animator = picture.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(BossAnimator());
    animator.SetSpriteTarget(&picture);
    auto& look = visual.AddComponent<CharacterLook>();
    look.body = engine::Handle<engine::SpriteRenderer>(&picture);
    look.animator = engine::Handle<engine::Animator>(&animator);
    // The body is mirrored (x scale -1) while the boss goes right, so the picture, drawn looking
    // left, turns with it.
    look.pictureFacesLeft = false;

    auto& detector = root.AddComponent<PlayerDetector>();
    auto& enemy = root.AddComponent<Enemy>();
    enemy.agent = engine::Handle<engine::NavMeshAgent>(&agent);
    enemy.playerDetector = engine::Handle<PlayerDetector>(&detector);
    enemy.animator = engine::Handle<engine::Animator>(&animator);
    enemy.BodyRoot = engine::Handle<engine::Transform>(&visual.GetTransform());
    enemy.skeletonMesh = engine::Handle<engine::RenderComponent>(&picture);
    enemy.rangeRing = engine::Handle<engine::SpriteRenderer>(&range);
    enemy.look = engine::Handle<CharacterLook>(&look);
}

}  // namespace

void RegisterCreatureTemplates() {
    engine::Templates::Register(ENEMY_CHARACTER_TEMPLATE, BuildEnemyCharacter);
    engine::Templates::Register(BOSS_CHARACTER_TEMPLATE, BuildBossCharacter);
    // Every boss of the level, alive or eaten, in the order they were placed.
    // Kept for the whole run (never destroyed, so it outlives the dump's own registry).
    static auto* bosses = new engine::DriverRegistration();
    *bosses = engine::StateDump::AddSection("bosses", [](engine::StateDump::Json& out) {
        out = engine::StateDump::Json::array();
        for (const Enemy* boss : Enemy::All()) {
            engine::StateDump::Json entry;
            const CharacterSetting* character = boss->GetCharacter();
            entry["kind"] = character != nullptr ? std::string(EnumName(character->GetBossType())) : "";
            const glm::vec3 p = boss->GetTransform().GetPosition();
            entry["position"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
            entry["state"] = std::string(boss->GetStateName());
            entry["alive"] = !boss->Death();
            entry["shown"] = boss->GetGameObject().IsActiveInHierarchy();
            entry["scale"] = boss->GetTransform().GetLocalScale().x;
            // How near a smaller player may come before it gives chase, and how fast it goes.
            entry["range"] = boss->GetSetting().Range * 0.5f;
            entry["speed"] = boss->GetSpeed();
            out.push_back(std::move(entry));
        }
    });
}

}  // namespace kuvo
