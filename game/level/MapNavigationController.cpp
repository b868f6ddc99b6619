/*
 * Gives registered creatures arrows on the screen edges and keeps those arrows placed.
 * SetNavigationTarget files each creature under boss or enemy; a detection message then looks it
 * up, applies that kind's cap, and adds, refreshes or removes its entry in the matching shown
 * list. An arrow picks its side from the player's and target's positions, then calls back into the
 * controller, which puts it on that side's bar. Arrow objects are pooled, and being inactive is
 * what marks one as free, so dropping an entry must also hide its arrow. Detection of an
 * unregistered creature does nothing.
 */
#include "game/level/MapNavigationController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/driver/StateDump.h"
#include "engine/messaging/Messenger.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"
#include "game/level/ILevelBoss.h"
#include "game/level/MapController.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace kuvo {
namespace {

// Null while there is no player; callers must check.
engine::Transform* PlayerTransform() {
    if (ILevelPlayer* player = GamePlayManager::playerController()) return &player->GetPlayerTransform();
    return nullptr;
}

// Straight-line distance, height included. Without a player every target is at 0, so none counts
// as farther than another.
float DistanceToPlayer(const engine::Transform& target) {
    const engine::Transform* player = PlayerTransform();
    return player != nullptr ? glm::distance(target.GetPosition(), player->GetPosition()) : 0.0f;
}

bool IsLive(const engine::Transform* target) {
    return target != nullptr && target->GetGameObject().IsActiveInHierarchy();
}

// Indexed by MapArrowIndicator::Side, so the order must match that enum.
constexpr const char* SIDE_NAMES[4] = {"left", "top", "right", "bottom"};

}  // namespace

// ---- The arrow ----

void MapArrowIndicator::Initialize(MapNavigationController& controller, engine::Transform& target,
                                   const CharacterSetting* setting) {
    navigationController = &controller;
    TargetTransform = engine::Handle<engine::Transform>(&target);
    characterSetting = setting;
    // setting may be null; the icon is then given an empty text, which also replaces the icon of a
    // reused arrow's former target.
    if (engine::Image* icon = Icon.Resolve()) icon->SetEmoji(setting != nullptr ? setting->Icon : "");
    meshRenderer = engine::Handle<engine::RenderComponent>(target.GetGameObject().GetComponentInChildren<engine::RenderComponent>(true));
    // The arrow comes from TakeArrow hidden; this call places it and makes it visible.
    OnUpdate();
}

// Also called by AddTargetIndicator when a target that already has an arrow is detected again.
// Without a target or player it returns early and leaves the arrow as it was.
void MapArrowIndicator::OnUpdate() {
    const engine::Transform* target = TargetTransform.Resolve();
    const engine::Transform* player = PlayerTransform();
    if (navigationController == nullptr || target == nullptr || player == nullptr) return;
    const glm::vec3 p = player->GetPosition();
    const glm::vec3 t = target->GetPosition();
    // Both include the player's height, as the side test always has.
    const float dx = glm::distance(p, glm::vec3(t.x, 0.0f, p.z));
    // With the player at (0, 3, 0) and the target at x = 4, z = 1, dx is 5 and dz about 3.16. The
    // height enters both alike, so it doesn't change which is larger, though it does lengthen the
    // distances passed on for placement.
    const float dz = glm::distance(p, glm::vec3(p.x, 0.0f, t.z));
    // A tie goes to the top or bottom, and a target level with the player in z then goes to the
    // bottom.
    if (dx > dz)
        side = t.x < p.x ? LEFT : RIGHT;
    else
        side = t.z > p.z ? TOP : BOTTOM;
    SetArrow(side);
    // Both axes are passed: the side was chosen by the larger distance, but the position along a
    // bar comes from the other one.
    navigationController->SetArrowIndicatorBar(side, *this, dx, t.x < p.x, dz, t.z > p.z);
    // Done last, after the arrow has been given its bar and position. Being active also stops
    // TakeArrow from handing it to another target.
    GetGameObject().SetActive(true);
}

// Sets all four pointers, so the one for the previous side goes off when the side changes.
void MapArrowIndicator::SetArrow(int shownSide) {
    for (int i = 0; i < 4; ++i)
        if (engine::Image* pointer = Arrows[static_cast<size_t>(i)].Resolve()) pointer->GetGameObject().SetActive(i == shownSide);
}

// Returns 0 once the target is gone, so GetCompareClosestTarget, which looks for a greater
// distance, won't pick that entry.
float MapArrowIndicator::GetDistanceToPlayer() const {
    const engine::Transform* target = TargetTransform.Resolve();
    return target != nullptr ? DistanceToPlayer(*target) : 0.0f;
}

// A target without a render component counts as not visible.
bool MapArrowIndicator::IsVisible() const {
    const engine::RenderComponent* mesh = meshRenderer.Resolve();
    return mesh != nullptr && CameraGroupController::IsVisibleFrom(*mesh);
}

// ---- The controller ----

uint64_t MapNavigationController::KeyOf(const engine::Transform& target) {
    // Slot in the upper 32 bits, generation in the lower: slot 2 with generation 5 gives
    // 8589934597. The generation keeps a new object in a reused slot from matching an old entry.
    return static_cast<uint64_t>(target.GetInstanceSlot()) << 32 | target.GetInstanceGeneration();
}

void MapNavigationController::OnSingletonAwake() {
    // The callback holds a handle rather than this, so if it runs after the controller has gone it
    // writes an empty array.
    dumpSection = engine::StateDump::AddSection(
        "arrows", [self = engine::Handle<MapNavigationController>(this)](engine::StateDump::Json& out) {
            out = engine::StateDump::Json::array();
            const MapNavigationController* c = self.Resolve();
            if (c == nullptr) return;
            auto write = [&out](const std::vector<Shown>& shown, const char* kind) {
                for (const Shown& s : shown) {
                    const MapArrowIndicator* arrow = s.arrow.Resolve();
                    const engine::Transform* target = s.target.Resolve();
                    // Skips entries whose arrow or target is gone and arrows that aren't showing,
                    // so the dump lists what is on screen.
                    if (arrow == nullptr || target == nullptr || !arrow->GetGameObject().IsActiveInHierarchy()) continue;
                    engine::StateDump::Json entry;
                    entry["kind"] = kind;
                    const CharacterSetting* setting = arrow->GetCharacterSetting();
                    entry["target"] = setting != nullptr ? setting->Name : "";
                    entry["side"] = SIDE_NAMES[arrow->GetSide()];
                    if (const engine::RectTransform* rect = arrow->rectTransform.Resolve()) {
                        const engine::Rect r = rect->GetWorldRect();
                        const glm::vec2 centre = r.Center();
                        entry["x"] = centre.x;
                        entry["y"] = centre.y;
                    }
                    out.push_back(std::move(entry));
                }
            };
            write(c->DictIndicatorBossTarget, "boss");
            write(c->DictIndicatorEnemyTarget, "enemy");
        });
}

void MapNavigationController::OnSingletonDestroy() { dumpSection.Remove(); }

void MapNavigationController::OnEnable() {
    // When the scene loads: a boss's first announcement at "GameStart" is never missed.
    AddListener();
}

void MapNavigationController::OnDisable() {
    // The flag has to be reset along with the subscriptions; if it stayed true, AddListener would
    // return at once on the next OnEnable and nothing would be heard. Registered creatures and
    // shown arrows are kept.
    heard.clear();
    listening = false;
}

void MapNavigationController::Initialize() {
    // Without a map the sizes stay as they are, and SetArrowIndicatorBar tries again while either
    // is not positive.
    if (const MapController* map = MapController::Instance()) {
        distanceWidth = map->GetMapWidthDistance();
        distanceHeight = map->GetMapHeightDistance();
    }
    AddListener();
}

void MapNavigationController::AddListener() {
    // Both OnEnable and Initialize come here; without this check each message would be handled
    // twice.
    if (listening) return;
    listening = true;
    // Turns a member function into a message handler. The handle is resolved on delivery, so a
    // message about a destroyed transform is dropped.
    auto onTarget = [this](void (MapNavigationController::*handler)(engine::Transform&)) {
        return [this, handler](const MessageKeys::TransformHandle& target) {
            if (engine::Transform* t = target.Resolve()) (this->*handler)(*t);
        };
    };
    heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_EAT_ITEM, *this, onTarget(&MapNavigationController::OnEatItem)));
    heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_DETECT_ENEMY_INDICATOR, *this,
                                                   onTarget(&MapNavigationController::OnDetectEnemyIndicator)));
    heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_ENEMY_DEATH, *this,
                                                   onTarget(&MapNavigationController::OnEnemyDeath)));
    heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_USE_NAVIGATION_BOOSTER, *this,
                                                   [this] { OnUseNavigationBooster(); }));
    heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_END_NAVIGATION_BOOSTER, *this,
                                                   [this] { OnEndNavigationBooster(); }));
}

// Only the address of setting is kept, so it must outlive the entry. Registering the same target
// again changes nothing: the first entry stays.
void MapNavigationController::SetNavigationTarget(const CharacterSetting& setting, engine::Transform& target) {
    const uint64_t key = KeyOf(target);
    if (setting.isBoss()) {
        if (DictBoss.contains(key)) return;
        DictBoss.emplace(key, Placed{engine::Handle<engine::Transform>(&target), &setting, ILevelBoss::Find(target.GetGameObject())});
    } else {
        if (DictEnemy.contains(key)) return;
        DictEnemy.emplace(key, Placed{engine::Handle<engine::Transform>(&target), &setting, nullptr});
    }
}

const MapNavigationController::Placed* MapNavigationController::FindPlaced(
    const std::unordered_map<uint64_t, Placed>& placed, const engine::Transform& target) {
    // The handle is checked as well as the key, so an entry whose target is gone isn't returned.
    // The pointer leads into the map and holds until that entry is erased; other insertions don't
    // move it.
    auto found = placed.find(KeyOf(target));
    if (found == placed.end() || found->second.target.Resolve() != &target) return nullptr;
    return &found->second;
}

// The pointer leads into the vector, so adding or removing entries can invalidate it.
MapNavigationController::Shown* MapNavigationController::FindShown(std::vector<Shown>& shown,
                                                                   const engine::Transform& target) {
    for (Shown& s : shown)
        if (s.target.Resolve() == &target) return &s;
    return nullptr;
}

void MapNavigationController::RemoveShown(std::vector<Shown>& shown, const engine::Transform& target) {
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (it->target.Resolve() != &target) continue;
        // Hiding the arrow is what returns it to the pool for TakeArrow.
        if (MapArrowIndicator* arrow = it->arrow.Resolve()) arrow->GetGameObject().SetActive(false);
        shown.erase(it);
        // Stops here because erase invalidated the iterator; one match is enough, as
        // AddTargetIndicator keeps one entry per target.
        return;
    }
}

void MapNavigationController::RemoveMapArrowBossIndicator(engine::Transform& target) {
    RemoveShown(DictIndicatorBossTarget, target);
}

void MapNavigationController::RemoveMapArrowEnemyIndicator(engine::Transform& target) {
    RemoveShown(DictIndicatorEnemyTarget, target);
}

// The message doesn't say which kind died, so both maps and both lists are tried. A second call
// for the same target, as when it is eaten and then dies, finds nothing and is harmless.
void MapNavigationController::OnEnemyDeath(engine::Transform& target) {
    DictEnemy.erase(KeyOf(target));
    DictBoss.erase(KeyOf(target));
    RemoveShown(DictIndicatorBossTarget, target);
    RemoveShown(DictIndicatorEnemyTarget, target);
}

engine::Transform* MapNavigationController::GetCompareClosestTarget(engine::Transform& target, bool isBoss) {
    const float distance = DistanceToPlayer(target);
    for (const Shown& s : isBoss ? DictIndicatorBossTarget : DictIndicatorEnemyTarget) {
        const MapArrowIndicator* arrow = s.arrow.Resolve();
        // Returns the first entry farther than target, not the farthest. For a target at 10 and
        // arrows at 8, 15 and 30 in that order, it returns the one at 15.
        if (arrow != nullptr && arrow->GetDistanceToPlayer() > distance) return s.target.Resolve();
    }
    return nullptr;
}

void MapNavigationController::OnDetectEnemyIndicator(engine::Transform& target) {
    if (const Placed* boss = FindPlaced(DictBoss, target)) {
        const int cap = MaxDetectBossTarget;
        // Places are contested only when more bosses are registered than the cap allows. With a
        // cap of 3 and 3 bosses left, each can have an arrow, so nobody is displaced.
        if (static_cast<int>(DictBoss.size()) > cap && static_cast<int>(DictIndicatorBossTarget.size()) == cap) {
            // Full: a farther boss gives its place up; this one gets its arrow on a later call.
            if (engine::Transform* farther = GetCompareClosestTarget(target, true)) RemoveMapArrowBossIndicator(*farther);
            return;
        }
        AddBossTargetIndicator(target, boss->setting);
        return;
    }
    if (const Placed* enemy = FindPlaced(DictEnemy, target)) {
        const int cap = MaxDetectEnemyTarget;
        if (static_cast<int>(DictEnemy.size()) > cap && static_cast<int>(DictIndicatorEnemyTarget.size()) == cap) {
            // The same exchange as for bosses: this call only frees a place, and a later detection
            // fills it.
            if (engine::Transform* farther = GetCompareClosestTarget(target, false)) RemoveMapArrowEnemyIndicator(*farther);
            return;
        }
        AddEnemyTargetIndicator(target, enemy->setting);
    }
}

void MapNavigationController::AddBossTargetIndicator(engine::Transform& target, const CharacterSetting* setting) {
    const Placed* placed = FindPlaced(DictBoss, target);
    // A boss is asked for its own visibility. One without a boss component counts as out of view
    // and so can have an arrow.
    const bool visible = placed != nullptr && placed->boss != nullptr && placed->boss->IsVisible();
    AddTargetIndicator(DictIndicatorBossTarget, target, setting, visible);
}

// Unlike bosses, ordinary creatures are tested by their transform against the camera.
void MapNavigationController::AddEnemyTargetIndicator(engine::Transform& target, const CharacterSetting* setting) {
    AddTargetIndicator(DictIndicatorEnemyTarget, target, setting, CameraGroupController::IsInCamera(target));
}

void MapNavigationController::AddTargetIndicator(std::vector<Shown>& shown, engine::Transform& target,
                                                 const CharacterSetting* setting, bool visible) {
    // A target that already has an arrow never gets a second: it loses the arrow if now in view,
    // otherwise the arrow is placed afresh.
    if (Shown* existing = FindShown(shown, target)) {
        if (visible) {
            RemoveShown(shown, target);
        } else if (MapArrowIndicator* arrow = existing->arrow.Resolve()) {
            arrow->OnUpdate();
        }
        return;
    }
    // No new arrow for a target that is in view or inactive.
    if (visible || !IsLive(&target)) return;
    MapArrowIndicator* arrow = TakeArrow();
    if (arrow == nullptr) return;
    shown.push_back({engine::Handle<engine::Transform>(&target), engine::Handle<MapArrowIndicator>(arrow)});
    arrow->Initialize(*this, target, setting);
}

MapArrowIndicator* MapNavigationController::TakeArrow() {
    // An arrow taken off the screen waits, hidden, for its next target.
    for (const engine::Handle<MapArrowIndicator>& handle : arrowObjects)
        if (MapArrowIndicator* arrow = handle.Resolve(); arrow != nullptr && !arrow->GetGameObject().IsActiveSelf())
            return arrow;
    // Just a first parent. PrevParent is still empty on a new arrow, so SetArrowIndicatorBar moves
    // it to the right bar on first placement.
    engine::RectTransform* bar = SideBars[0].Resolve();
    engine::GameObject* object = engine::Instantiate(ArrowIndicatorTemplate, bar);
    if (object == nullptr) return nullptr;
    MapArrowIndicator* arrow = object->GetComponent<MapArrowIndicator>();
    if (arrow == nullptr) {
        engine::Debug::LogError("The arrow template has no arrow indicator");
        // Destroyed so that the unusable object doesn't stay behind under the bar.
        engine::Destroy(object);
        return nullptr;
    }
    // Hidden until MapArrowIndicator::OnUpdate has placed it.
    object->SetActive(false);
    arrowObjects.emplace_back(arrow);
    return arrow;
}

void MapNavigationController::OnUseNavigationBooster() {
    // Enemies now in view lose their arrows.
    for (size_t i = DictIndicatorEnemyTarget.size(); i-- > 0;) {
        engine::Transform* target = DictIndicatorEnemyTarget[i].target.Resolve();
        if (target == nullptr || CameraGroupController::IsInCamera(*target)) {
            if (MapArrowIndicator* arrow = DictIndicatorEnemyTarget[i].arrow.Resolve()) arrow->GetGameObject().SetActive(false);
            // The loop runs from the end, so erasing shifts only entries already visited. Entries
            // whose target is gone are cleared here too.
            DictIndicatorEnemyTarget.erase(DictIndicatorEnemyTarget.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (DictEnemy.empty()) return;
    // Holds raw pointers that are good for this call only, so it is refilled each time.
    candidates.clear();
    for (const auto& [key, placed] : DictEnemy) {
        engine::Transform* target = placed.target.Resolve();
        // Enemies that already have an arrow stay in the list; detecting them again can refresh
        // its position.
        if (!IsLive(target) || CameraGroupController::IsInCamera(*target)) continue;
        candidates.emplace_back(target, DistanceToPlayer(*target));
    }
    if (candidates.empty()) return;
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // With a cap of 4, one arrow shown and 6 candidates, free is 3 and the nearest 3 are detected.
    // When full, free is 0 but one is still tried, so the nearest candidate can displace a farther
    // arrow.
    const int free = MaxDetectEnemyTarget - static_cast<int>(DictIndicatorEnemyTarget.size());
    const size_t count = free < 1 ? 1 : std::min(candidates.size(), static_cast<size_t>(free));
    for (size_t i = 0; i < count; ++i) OnDetectEnemyIndicator(*candidates[i].first);
}

// Boss arrows don't depend on the booster and are left alone.
void MapNavigationController::OnEndNavigationBooster() {
    for (const Shown& s : DictIndicatorEnemyTarget)
        if (MapArrowIndicator* arrow = s.arrow.Resolve()) arrow->GetGameObject().SetActive(false);
    DictIndicatorEnemyTarget.clear();
}

// distanceY and isTop refer to the world's z axis, which runs along the left and right bars.
void MapNavigationController::SetArrowIndicatorBar(int side, MapArrowIndicator& arrow, float distanceX, bool isLeft,
                                                   float distanceY, bool isTop) {
    engine::RectTransform* bar = SideBars[static_cast<size_t>(side)].Resolve();
    engine::RectTransform* rect = arrow.rectTransform.Resolve();
    if (bar == nullptr || rect == nullptr) return;
    // Parent and local position are reset only when the arrow changes bars.
    if (arrow.PrevParent.Resolve() != bar) {
        rect->SetParent(bar, false);
        rect->SetLocalPosition(glm::vec3(0.0f));
        arrow.PrevParent = engine::Handle<engine::Transform>(bar);
    }
    if (distanceWidth <= 0.0f || distanceHeight <= 0.0f) {
        // Placed before Initialize: read the map now.
        if (const MapController* map = MapController::Instance()) {
            distanceWidth = map->GetMapWidthDistance();
            distanceHeight = map->GetMapHeightDistance();
        }
    }
    // The coordinate across the bar stays at 0.5; only the one along it is changed below.
    glm::vec2 anchor{0.5f, 0.5f};
    if (side == MapArrowIndicator::LEFT || side == MapArrowIndicator::RIGHT) {
        // The share of the map's height between player and target; 0, meaning the bar's middle, if
        // the size is unknown.
        const float a = distanceHeight > 0.0f ? distanceY / distanceHeight : 0.0f;
        // 0.5 is the middle of the bar, and shares over 0.1 are pushed a further 0.1 outwards. On
        // a map 100 high, a distance of 5 gives 0.55 above or 0.45 below, and 20 gives 0.8 or 0.2.
        // A distance of 50 above gives 1.1, clamped to the bar's end at 1.
        anchor.y = isTop ? std::clamp(a + (a > 0.1f ? 0.6f : 0.5f), 0.0f, 1.0f)
                         : std::min(std::abs((a > 0.1f ? 0.4f : 0.5f) - a), 1.0f);
    } else {
        const float a = distanceWidth > 0.0f ? distanceX / distanceWidth : 0.0f;
        // Same rule along the x axis, with left as the lower half and right as the upper.
        anchor.x = isLeft ? std::min(std::abs((a > 0.1f ? 0.4f : 0.5f) - a), 1.0f)
                          : std::clamp(a + (a > 0.1f ? 0.6f : 0.5f), 0.0f, 1.0f);
    }
    // Equal anchors make a single point, and the zero position then centres the arrow on it.
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace kuvo
