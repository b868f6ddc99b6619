/*
 * Builds the HUD goal slots and tracks how much of each goal is left. InitializeTarget binds a
 * slot to a catalogue character, AddTargetTransform lists matching spawned creatures, and
 * TakeTarget removes an eaten one from that list and lowers the count. FlyToGoalRoutine then sends
 * an icon from the player to the slot and refreshes the display on arrival. So TargetCount is the
 * truth for game logic, while the text and tick can lag behind it by the length of the flight.
 */
#include "game/level/LevelTargetItem.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/CameraGroupController.h"
#include "game/level/EatEffectItem.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/LevelController.h"
#include "game/level/ObjectAutoDisable.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <fmt/format.h>

namespace kuvo {

namespace {

constexpr float SLOT_ICON_SIZE = 56.0f;

// Prefers the current settings and falls back to the game manager's. Either may be absent, so
// callers check for null.
const GameSettings* Settings() {
    if (const GameSettings* current = GameSettings::Current()) return current;
    return GameManager::gameSettings();
}

}  // namespace

void LevelTargetItem::RegisterTemplates() {
    engine::Templates::Register(TEMPLATE, [](engine::GameObject& root) {
        const ThemeData& theme = Theme::Get();
        auto& column = UIFactory::Column(root.GetTransform(), "Slot", 2.0f);
        engine::Image& picture = UIFactory::Icon(column.GetTransform(), "Icon", "❓", SLOT_ICON_SIZE);
        engine::Text& count =
            UIFactory::Label(column.GetTransform(), "Count", "x0", TextSize::Heading, theme.Palette.TextLight);
        UIFactory::SetPreferredSize(count.GetGameObject(), {SLOT_ICON_SIZE + 24.0f, -1.0f});
        engine::Image& tick = UIFactory::Icon(picture.GetTransform(), "Check", "✅", 30.0f);
        UIFactory::Place(*tick.GetRectTransform(), {1.0f, 0.0f}, {4.0f, -4.0f}, {30.0f, 30.0f});
        // Tick and burst start hidden; UpdateTargetUI shows the first when the count reaches zero,
        // FlyToGoalRoutine the second when an icon lands.
        tick.GetGameObject().SetActive(false);
        engine::Image& burst = UIFactory::Icon(picture.GetTransform(), "Burst", "✨", SLOT_ICON_SIZE);
        UIFactory::Place(*burst.GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {SLOT_ICON_SIZE, SLOT_ICON_SIZE});
        auto& fade = burst.GetGameObject().AddComponent<ObjectAutoDisable>();
        // The burst carries its own lifetime component, so FlyToGoalRoutine only has to activate
        // it and never schedules the hiding.
        fade.lifeTime = 0.4f;
        burst.GetGameObject().SetActive(false);
        UIFactory::SetPreferredSize(root, {SLOT_ICON_SIZE + 24.0f, SLOT_ICON_SIZE + 40.0f});
        auto& slot = static_cast<engine::RectTransform&>(column.GetTransform());
        // Anchors at opposite corners with zero offsets stretch the column over the whole root, so
        // the slot follows whatever size a layout gives the root.
        slot.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        slot.SetOffsetMin({0.0f, 0.0f});
        slot.SetOffsetMax({0.0f, 0.0f});

        auto& item = root.AddComponent<LevelTargetItem>();
        item.icon = engine::Handle<engine::Image>(&picture);
        item.targetText = engine::Handle<engine::Text>(&count);
        item.CheckIcon = engine::Handle<engine::GameObject>(&tick.GetGameObject());
        item.CollectEffect = engine::Handle<engine::GameObject>(&burst.GetGameObject());
        // Built when the first goal is made and then shared by every goal, so all slots hand the
        // pool factory the same setting object instead of one each.
        static const std::shared_ptr<PoolSetting> effect = [] {
            auto setting = std::make_shared<UIItemPool>();
            setting->type = PoolType::UI;
            setting->prefab = EFFECT_TEMPLATE;
            setting->Name = EFFECT_TEMPLATE;
            return setting;
        }();
        item.ItemSettingPrefab = effect;
    }, engine::TemplateRoot::CanvasObject);
    // The flying icon is only a placeholder picture here; EatEffectItem receives the character
    // when the flight starts.
    engine::Templates::Register(EFFECT_TEMPLATE, [](engine::GameObject& root) {
        engine::Image& picture = UIFactory::Icon(root.GetTransform(), "Icon", "❓", SLOT_ICON_SIZE);
        auto& item = root.AddComponent<EatEffectItem>();
        item.Icon = engine::Handle<engine::Image>(&picture);
    }, engine::TemplateRoot::CanvasObject);
}

void LevelTargetItem::InitializeTarget(const ITarget& mapTarget) {
    target = mapTarget;
    // AmountTarget keeps the amount asked for, while TargetCount counts down from it.
    AmountTarget = TargetCount = mapTarget.Amount;
    const GameSettings* settings = Settings();
    // Cleared before the lookup, so a slot that is set up again can't keep the previous goal's
    // character when the new one isn't found.
    characterSetting = nullptr;
    if (mapTarget.targetType == TargetType::Boss) {
        bossType = mapTarget.GetBossType();
        if (settings != nullptr) characterSetting = settings->GetBossSetting(bossType);
    } else {
        enemyType = mapTarget.GetEnemyType();
        if (settings != nullptr) characterSetting = settings->GetEnemySetting(enemyType);
    }
    if (characterSetting != nullptr) {
        characterType = characterSetting->GetCharacterType();
        if (engine::Image* picture = icon.Resolve()) picture->SetEmoji(characterSetting->Icon);
    } else {
        // No character to match: the goal can never be filled, which the content checks report;
        // keep the kind of the target so the HUD still says what was asked.
        characterType = GetCharacterType(mapTarget.targetType);
        engine::Debug::LogErrorFormat("The level's goal \"{}\" names no character of the catalogue",
                                      engine::Debug::Excerpt(mapTarget.Type));
    }
    UpdateTargetUI();
}

bool LevelTargetItem::IsListed(const engine::Transform& t) const {
    return std::any_of(ListTargetTransform.begin(), ListTargetTransform.end(),
                       [&t](const engine::Handle<engine::Transform>& h) { return h.Resolve() == &t; });
}

bool LevelTargetItem::AddTargetTransform(const CharacterSetting& setting, engine::Transform& spawned) {
    if (characterSetting == nullptr || setting.GetCharacterType() != characterType) return false;
    // Only the id belonging to the goal's kind is compared: a boss goal checks bossType, an enemy
    // goal enemyType. The other field isn't set by InitializeTarget for this goal and says nothing
    // about it.
    if (characterType == CharacterType::Boss ? setting.GetBossType() != bossType : setting.GetEnemyType() != enemyType)
        return false;
    // Refusing a creature already listed keeps one spawned object from filling the goal twice.
    if (spawned.GetGameObject().IsDestroyed() || IsListed(spawned)) return false;
    ListTargetTransform.emplace_back(&spawned);
    return true;
}

// Matches by object identity, not by kind, so only creatures registered through AddTargetTransform
// count. Once the goal is full, further ones are refused and no icon flies.
bool LevelTargetItem::TakeTarget(const engine::Transform& eaten) {
    if (TargetCount <= 0) return false;
    auto found = std::find_if(ListTargetTransform.begin(), ListTargetTransform.end(),
                              [&eaten](const engine::Handle<engine::Transform>& h) { return h.Resolve() == &eaten; });
    if (found == ListTargetTransform.end()) return false;
    // Copied out because the erase below destroys the list entry that the iterator points to.
    const engine::Handle<engine::Transform> handle = *found;
    ListTargetTransform.erase(found);
    StartRoutine(FlyToGoalRoutine(handle));
    // Lowered at once rather than on landing, so IsCompleted and IsTargetCompleted are right in
    // the same frame. The text keeps the old number until the routine refreshes it.
    --TargetCount;
    return true;
}

// Shared end of the by-kind overloads. No icon flies for these, so the display is refreshed
// immediately.
bool LevelTargetItem::TakeOne() {
    if (TargetCount <= 0) return false;
    --TargetCount;
    UpdateTargetUI();
    return true;
}

bool LevelTargetItem::TakeTarget(const CharacterSetting& setting) {
    if (setting.isBoss()) return TakeTarget(setting.GetBossType());
    return TakeTarget(setting.GetEnemyType());
}

// The kind is compared first, so a mismatch short-circuits and leaves the count untouched.
bool LevelTargetItem::TakeTarget(BossType type) { return type == bossType && TakeOne(); }

bool LevelTargetItem::TakeTarget(EnemyType type) { return type == enemyType && TakeOne(); }

bool LevelTargetItem::IsTargetCompleted(const ITarget& mapTarget) const {
    // An unfinished goal answers false whatever the target. Past this, the goal must match in both
    // character type and id, so a finished goal of another kind doesn't count.
    if (TargetCount > 0) return false;
    if (mapTarget.targetType == TargetType::Boss)
        return characterType == CharacterType::Boss && bossType == mapTarget.GetBossType();
    return characterType == CharacterType::Enemy && enemyType == mapTarget.GetEnemyType();
}

// At zero the number is hidden and the tick takes its place; with 2 left the slot reads "x2"
// without a tick.
void LevelTargetItem::UpdateTargetUI() {
    if (engine::Text* text = targetText.Resolve()) {
        text->SetText(fmt::format("x{}", TargetCount));
        text->GetGameObject().SetActive(TargetCount > 0);
    }
    if (engine::GameObject* tick = CheckIcon.Resolve()) tick->SetActive(TargetCount <= 0);
}

// The handle is taken by value because the coroutine outlives its caller; a reference would dangle
// after the first suspension.
engine::Routine LevelTargetItem::FlyToGoalRoutine(engine::Handle<engine::Transform> eaten) {
    if (eaten.Resolve() == nullptr) co_return;
    LevelController* goals = LevelController::Instance();
    engine::Transform* parent = goals != nullptr ? goals->TargetEffectParent.Resolve() : nullptr;
    // The effect is optional. Without a setting, a character or a pooled object, the routine still
    // waits, plays the sound and updates the slot, so the display can't get stuck on an old count.
    LitePool* pooled = ItemSettingPrefab && characterSetting != nullptr
                           ? PoolFactoryManager::Spawn(ItemSettingPrefab, parent, false)
                           : nullptr;
    if (pooled != nullptr)
        if (auto* effect = pooled->GetGameObject().GetComponent<EatEffectItem>()) {
            // Fallback start: without a player or camera the icon begins at the slot itself, so
            // there is no distance to cover.
            glm::vec3 from = GetTransform().GetPosition();
            ILevelPlayer* player = GamePlayManager::playerController();
            const CameraGroupController* cameras = CameraGroupController::Instance();
            const engine::Camera* camera = cameras != nullptr ? cameras->mainCamera.Resolve() : nullptr;
            if (player != nullptr && camera != nullptr) {
                engine::Transform* point = player->GetEatEffectPoint();
                const glm::vec3 world = point != nullptr ? point->GetPosition() : player->GetPlayerTransform().GetPosition();
                // The player lives in the world and the slot on the canvas, so the start is
                // projected to screen coordinates before the flight.
                from = camera->WorldToScreenPoint(world);
            }
            effect->Initialize(*characterSetting, from, GetTransform().GetPosition(), pooled);
        }
    // Paces the sound, burst and new count to the icon's arrival; a change to the flight time in
    // EatEffectItem has to be matched here.
    co_await engine::WaitForSeconds(EFFECT_FLIGHT_SECONDS);
    AudioController::PlaySFX(SFXAudioType::CollectFruit);
    if (engine::GameObject* burst = CollectEffect.Resolve()) burst->SetActive(true);
    // Reads the current count, not the one at take-off: with 3 needed and two eaten in quick
    // succession, the first landing already shows "x1".
    UpdateTargetUI();
}

}  // namespace kuvo
