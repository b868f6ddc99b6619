#pragma once
// The level's goals on the HUD: one goal item per target of the map, every spawned creature
// registered with the goals it can fill, eaten creatures taken off the goals, and "CompleteLevel"
// once no goal has a count left. It also starts the countdown on "GameStart", hides the stick
// at the level's end and opens the pause popup.
//
// Its object is active from the scene's load, so the goals hear "GameStart" however early Start
// is pressed; the HUD it shows (hudRoot) appears when the level run says so.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace kuvo {

class CharacterSetting;
class LevelState;
class LevelTargetItem;
class ThemedButton;
struct IMap;
struct ITarget;

class LevelController final : public engine::SceneSingleton<LevelController> {
public:
    // ---- Scene wiring (set by the scene builder) ----
    engine::Handle<engine::Transform> TargetItemParent;
    engine::Handle<engine::Transform> TargetEffectParent;
    engine::Handle<ThemedButton> PauseButton;
    engine::Handle<LevelState> levelState;
    engine::Handle<engine::GameObject> JoystickController;  // the movement stick's object
    engine::Handle<engine::Image> MapEnvLayerShadow;  // the map's environment shade over the ground
    engine::Handle<engine::GameObject> hudRoot;  // the goals HUD, shown from the last preparation step

    // Builds the goal items of the current map (before the map is built: every spawned creature
    // is handed to them).
    void Initialize();
    // A spawned creature with its character setting.
    void AddTarget(const CharacterSetting& setting, engine::Transform& target);
    // The setting registered for the creature; null when it isn't registered.
    const CharacterSetting* GetCharacterSetting(const engine::Transform& target) const;
    // Some goal item is met for the map target.
    bool IsTargetCompleted(const ITarget& target) const;
    // The pause button: the pause popup, which freezes the game once it is shown.
    void PauseGame();
    // The cheat's complete leaves the goals as they are: it only presets the stars of a later win.
    void ForceCompleteLevel() {}
    void ShowHud();

    const std::vector<engine::Handle<LevelTargetItem>>& GetTargetItems() const { return ListTargetItems; }
    const IMap* GetCurrentMap() const { return curentMap; }

    void OnEnable() override;
    void OnDisable() override;

    // The handlers of the four messages (public for the tests that drive them one by one).
    engine::Routine OnGameStart();
    void OnEatItem(const engine::Transform* target);
    void OnEndGame();

protected:
    void OnSingletonDestroy() override;

private:
    void CheckLevelComplete();
    static uint64_t KeyOf(const engine::Transform& t);

    struct Registered {
        engine::Handle<engine::Transform> target;
        const CharacterSetting* setting = nullptr;
    };
    const IMap* curentMap = nullptr;
    std::vector<engine::Handle<LevelTargetItem>> ListTargetItems;
    std::unordered_map<uint64_t, Registered> DictTargetSetting;
    engine::Subscription gameStartHeard, levelUpHeard, eatItemHeard, endGameHeard;
};

}  // namespace kuvo
