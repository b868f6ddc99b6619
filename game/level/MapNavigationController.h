#pragma once
// Small arrows along the four edges of the screen that point at edible targets out of view.
// Bosses have arrows all through the level (each living boss announces itself every 1 to 2 s);
// ordinary creatures only while a pointing booster runs. Each kind is capped; when the cap is
// reached a nearer target takes the place of a farther one. An arrow goes when its target is
// eaten or dies, or comes into view. Arrow objects are reused.
//
// Scene wiring: the game scene's navigation plug-in (RegisterMapNavigation) builds the side bars
// and this controller; the level run registers every placed creature (SetNavigationTarget, from
// GamePlayManager::SetEnemyTarget) and calls Initialize once the start board is done.
#include "engine/core/Object.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"
#include "engine/driver/DriverRegistration.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class RenderComponent;
class Scene;
class Transform;
}  // namespace engine

namespace kuvo {

class CharacterSetting;
class ILevelBoss;
class MapNavigationController;

class MapArrowIndicator final : public engine::Component {
public:
    enum Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

    // ---- Authored ----
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Image> Icon;
    std::array<engine::Handle<engine::Image>, 4> Arrows;  // by side

    // Keeps the three, shows the target's icon, then places the arrow.
    void Initialize(MapNavigationController& controller, engine::Transform& target, const CharacterSetting* setting);
    // Chooses the side towards the target, places the arrow on that side's bar and shows it.
    void OnUpdate();
    void SetArrow(int side);
    float GetDistanceToPlayer() const;
    bool IsVisible() const;

    engine::Transform* GetTarget() const { return TargetTransform.Resolve(); }
    const CharacterSetting* GetCharacterSetting() const { return characterSetting; }
    int GetSide() const { return side; }
    engine::Handle<engine::Transform> PrevParent;

private:
    MapNavigationController* navigationController = nullptr;
    engine::Handle<engine::Transform> TargetTransform;
    const CharacterSetting* characterSetting = nullptr;
    engine::Handle<engine::RenderComponent> meshRenderer;
    int side = LEFT;
};

class MapNavigationController final : public engine::SceneSingleton<MapNavigationController> {
public:
    static constexpr const char* ARROW_TEMPLATE = "MapArrowIndicator";

    // ---- Authored ----
    std::array<engine::Handle<engine::RectTransform>, 4> SideBars;  // left, top, right, bottom
    std::string ArrowIndicatorTemplate = ARROW_TEMPLATE;
    int MaxDetectBossTarget = 3;
    int MaxDetectEnemyTarget = 4;

    // Takes the map's size for the arrows' placement.
    void Initialize();
    // Listens to the five messages (done when the scene loads, so no early one is missed).
    void AddListener();
    // A placed creature: bosses with their boss component, enemies with their setting.
    void SetNavigationTarget(const CharacterSetting& setting, engine::Transform& target);

    void OnEatItem(engine::Transform& target) { OnEnemyDeath(target); }
    void OnEnemyDeath(engine::Transform& target);
    void OnDetectEnemyIndicator(engine::Transform& target);
    void OnUseNavigationBooster();
    void OnEndNavigationBooster();

    engine::Transform* GetCompareClosestTarget(engine::Transform& target, bool isBoss);
    void AddBossTargetIndicator(engine::Transform& target, const CharacterSetting* setting);
    void AddEnemyTargetIndicator(engine::Transform& target, const CharacterSetting* setting);
    void RemoveMapArrowBossIndicator(engine::Transform& target);
    void RemoveMapArrowEnemyIndicator(engine::Transform& target);
    void SetArrowIndicatorBar(int side, MapArrowIndicator& arrow, float distanceX, bool isLeft, float distanceY,
                              bool isTop);

    // ---- What the dump and tests read ----
    struct Shown {
        engine::Handle<engine::Transform> target;
        engine::Handle<MapArrowIndicator> arrow;
    };
    const std::vector<Shown>& BossArrows() const { return DictIndicatorBossTarget; }
    const std::vector<Shown>& EnemyArrows() const { return DictIndicatorEnemyTarget; }
    size_t PlacedBossCount() const { return DictBoss.size(); }
    size_t PlacedEnemyCount() const { return DictEnemy.size(); }
    // Arrow objects made so far (shown or waiting for reuse).
    size_t ArrowObjectCount() const { return arrowObjects.size(); }
    float GetDistanceWidth() const { return distanceWidth; }
    float GetDistanceHeight() const { return distanceHeight; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    struct Placed {
        engine::Handle<engine::Transform> target;
        const CharacterSetting* setting = nullptr;
        ILevelBoss* boss = nullptr;   // bosses only; valid while the target lives
    };
    static uint64_t KeyOf(const engine::Transform& target);
    static Shown* FindShown(std::vector<Shown>& shown, const engine::Transform& target);
    static void RemoveShown(std::vector<Shown>& shown, const engine::Transform& target);
    static const Placed* FindPlaced(const std::unordered_map<uint64_t, Placed>& placed, const engine::Transform& target);
    MapArrowIndicator* TakeArrow();
    void AddTargetIndicator(std::vector<Shown>& shown, engine::Transform& target, const CharacterSetting* setting,
                            bool visible);

    std::vector<Shown> DictIndicatorBossTarget;
    std::vector<Shown> DictIndicatorEnemyTarget;
    std::unordered_map<uint64_t, Placed> DictEnemy;
    std::unordered_map<uint64_t, Placed> DictBoss;
    std::vector<std::pair<engine::Transform*, float>> candidates;   // kept to spare allocations
    float distanceWidth = 0.0f;
    float distanceHeight = 0.0f;
    std::vector<engine::Handle<MapArrowIndicator>> arrowObjects;
    bool listening = false;
    std::vector<engine::Subscription> heard;
    engine::DriverRegistration dumpSection;
};

// The game scene's arrows: the arrow template and a plug-in that adds the side bars and the
// controller to every game scene. Called once by the boot.
void RegisterMapNavigation();
// The side bars (a canvas over the map, under the HUD) and the controller, in `scene`.
MapNavigationController& BuildMapNavigation(engine::Scene& scene);

}  // namespace kuvo
