#pragma once
// The developer panel of the game scene: grants currencies, boosters and chests straight into the
// stores, and presets the stars of the running level's win. Armed only by CheatEnabled
// (content/cheat.json, off in shipped content); armed, F9 shows the panel again after it has hidden
// itself at start.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"
#include "game/core/types/ChestItemType.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Dropdown;
class GameObject;
class InputAction;
class InputActionAsset;
class Scene;
class Toggle;
}  // namespace engine

namespace kuvo {

class ThemedButton;

class CheatHandler final : public engine::SceneSingleton<CheatHandler> {
public:
    static constexpr const char* FILE_NAME = "cheat.json";
    static constexpr int SORTING_ORDER = 90;
    // Whether content/cheat.json arms the panel; off when the file is missing or broken.
    static bool ReadCheatEnabled(const std::filesystem::path& contentDir);
    // The chest-opening flow, filled by the layer that has one; without it a granted chest only
    // goes into the inventory.
    using ChestOpener = std::function<void(ChestItemType)>;
    static void SetChestOpener(ChestOpener opener);
    // The panel with its own canvas, armed as the content says.
    static CheatHandler& Build(engine::Scene& scene);

    // ---- Scene wiring ----
    engine::Handle<engine::Toggle> CheatToggle;
    engine::Handle<engine::GameObject> ScrollviewCheat;
    bool CheatEnabled = false;
    engine::Handle<ThemedButton> btnAddStar, btnAddEnergy, btnAddGem, btnAddChest, btnCompleteLV, btnAddBooster;
    engine::Handle<engine::Dropdown> dropdownChest, dropdownStar, dropdownBooster;
    std::map<std::string, ChestItemType> dictionChest;

    void Start() override;

    void ChangeStatusToggle(bool on);
    void AddFuntion();
    void CheatAddStar();
    void CheatAddEnergy();
    void CheatAddGem();
    void CheatChest();
    void CompleteLevel();
    void AddBooster();

private:
    engine::Subscription toggled, starClicked, energyClicked, gemClicked, chestClicked, completeClicked, boosterClicked;
};

// Sits on the cheat canvas, which stays active: F9 shows the armed panel again.
class CheatPanelKey final : public engine::Component {
public:
    engine::Handle<CheatHandler> panel;
    void Start() override;
    void Update() override;
    // The key's press, as the frame saw it (the tests and the driver press it through the input).
    void Show();

private:
    std::unique_ptr<engine::InputActionAsset> showKey;
    engine::InputAction* showAction = nullptr;
    bool held = false;
};

}  // namespace kuvo
