/*
 * Builds the in-level cheat panel in code and carries out its buttons. Build creates the canvas,
 * the toggle and the list of controls, and reads from a content file whether cheats are on. Start
 * then binds the buttons, fills the chest and booster dropdowns, and hides the panel's object. A
 * separate key component on the canvas object stays active and shows the panel again when F9 is
 * pressed, after which the toggle opens and closes the list. The button actions check CheatEnabled
 * themselves before they grant currency, chests or boosters or complete the level.
 */
#include "game/level/CheatHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/DBMapping.h"
#include "game/core/content/AssetReader.h"
#include "game/core/db/DBStore.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/level/GamePlayManager.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <fmt/format.h>

namespace kuvo {

namespace {

// One opener serves the whole process and outlasts any single panel. It is empty until
// SetChestOpener is called, so callers test it first.
CheatHandler::ChestOpener& Opener() {
    static CheatHandler::ChestOpener opener;
    return opener;
}

constexpr int BOOSTER_POSITIONS = 11;  // one per booster kind, None and AnyBooster included

// The key that shows the panel again, as an action of its own.
constexpr const char* SHOW_KEY_ACTIONS = R"({"name": "Cheat", "maps": [{"name": "Cheat", "id": "cheat-map",
    "actions": [{"name": "Show", "type": "Button", "id": "cheat-show", "expectedControlType": "Button",
                 "processors": "", "interactions": "", "initialStateCheck": false}],
    "bindings": [{"name": "", "id": "cheat-show-f9", "path": "<Keyboard>/f9", "interactions": "", "processors": "",
                  "groups": "", "action": "Show", "isComposite": false, "isPartOfComposite": false}]}],
    "controlSchemes": []})";

// The cast is unchecked: the object must have been made as a UI object, whose transform is a
// RectTransform.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// The new object goes into the parent's scene. `options` may be empty, as for the chest list,
// which AddFuntion fills later.
engine::Dropdown& MakeDropdown(engine::Transform& parent, std::string name, const std::vector<std::string>& options) {
    const ThemeData& theme = Theme::Get();
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    UIFactory::SetPreferredSize(object, {200.0f, 56.0f});
    engine::Image& back = object.AddComponent<engine::Image>();
    ThemeSprites::ApplyRoundedRect(back, 12.0f);
    back.SetColor(theme.Palette.PanelInset);
    auto& dropdown = object.AddComponent<engine::Dropdown>();
    engine::Text& caption = UIFactory::Label(object.GetTransform(), "Caption", "", TextSize::Body, theme.Palette.TextDark);
    RectOf(caption.GetGameObject()).Stretch();
    dropdown.captionText = engine::Handle<engine::Text>(&caption);
    dropdown.AddOptions(options);
    return dropdown;
}

}  // namespace

// Cheats stay off unless the file loads, holds a readable "CheatEnabled" value of true and leaves
// the reader without problems.
bool CheatHandler::ReadCheatEnabled(const std::filesystem::path& contentDir) {
    AssetReader reader{std::string(FILE_NAME)};
    bool enabled = false;
    if (const auto document = reader.LoadObjectFile(contentDir / FILE_NAME))
        if (!reader.TakeBool(*document, "CheatEnabled", enabled, AssetReader::Need::Required)) enabled = false;
    // A problem noted by the reader overrides a true that was already read.
    if (reader.HasProblems()) {
        reader.LogProblems();
        return false;
    }
    return enabled;
}

void CheatHandler::SetChestOpener(ChestOpener opener) { Opener() = std::move(opener); }

CheatHandler& CheatHandler::Build(engine::Scene& scene) {
    const ThemeData& theme = Theme::Get();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "CheatPanel", SORTING_ORDER);
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    engine::GameObject& root = scene.CreateUIObject("Cheat", &safe);
    RectOf(root).Stretch();
    auto& cheat = root.AddComponent<CheatHandler>();
    // Has to be set before Start runs: AddFuntion reads it there, and with false it binds no
    // button and fills no dropdown.
    cheat.CheatEnabled = ReadCheatEnabled(AssetReader::ContentDirectory());

    // The toggle: a small switch at the left edge, under the pause button.
    engine::GameObject& toggleObject = scene.CreateUIObject("CheatToggle", &root.GetTransform());
    UIFactory::Place(RectOf(toggleObject), {0.0f, 1.0f}, {theme.Spacing.ScreenMargin, -110.0f}, {72.0f, 72.0f});
    engine::Image& toggleBack = toggleObject.AddComponent<engine::Image>();
    ThemeSprites::ApplyRoundedRect(toggleBack, 36.0f);
    toggleBack.SetColor(theme.Palette.Chip);
    UIFactory::Icon(toggleObject.GetTransform(), "Icon", "🛠", 40.0f);
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    cheat.CheatToggle = engine::Handle<engine::Toggle>(&toggle);

    engine::RectTransform& list = UIFactory::Panel(root.GetTransform(), "ScrollviewCheat", PanelStyle::Card, {300.0f, 700.0f});
    UIFactory::Place(list, {0.0f, 1.0f}, {theme.Spacing.ScreenMargin + 84.0f, -110.0f}, {300.0f, 700.0f});
    auto& column = UIFactory::Column(list, "Content", theme.Spacing.SmallGap);
    UIFactory::Place(RectOf(column.GetGameObject()), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    cheat.ScrollviewCheat = engine::Handle<engine::GameObject>(&list.GetGameObject());
    // Captures the column by reference, so it is usable only inside this call. The buttons it
    // makes share one size and style and are returned as handles.
    const auto button = [&column](const char* name, const char* label) {
        ButtonOptions look;
        look.Size = {240.0f, 56.0f};
        return engine::Handle<ThemedButton>(
            &UIFactory::Button(column.GetTransform(), name, label, ButtonStyle::Secondary, {}, look));
    };
    cheat.btnAddStar = button("BtnAddStar", "+50 Stars");
    cheat.btnAddEnergy = button("BtnAddEnergy", "+1 Energy");
    cheat.btnAddGem = button("BtnAddGem", "+1000 Gems");
    cheat.dropdownChest = engine::Handle<engine::Dropdown>(&MakeDropdown(column.GetTransform(), "DropdownChest", {}));
    cheat.btnAddChest = button("BtnAddChest", "Add Chest");
    // The order matters: CompleteLevel turns the chosen position into a star count by adding 1, so
    // "1 Star" must stay at position 0.
    cheat.dropdownStar =
        engine::Handle<engine::Dropdown>(&MakeDropdown(column.GetTransform(), "DropdownStar", {"1 Star", "2 Stars", "3 Stars"}));
    cheat.btnCompleteLV = button("BtnCompleteLV", "Complete Level");
    // The single entry is a placeholder that AddFuntion clears before it adds the real names.
    cheat.dropdownBooster = engine::Handle<engine::Dropdown>(&MakeDropdown(column.GetTransform(), "DropdownBooster", {"Booster"}));
    cheat.btnAddBooster = button("BtnAddBooster", "Add Booster");
    // The key component sits on the canvas object and not on the panel's own. Start switches the
    // panel's object off, and a component there would get no updates to notice the key with.
    canvas.GetGameObject().AddComponent<CheatPanelKey>().panel = engine::Handle<CheatHandler>(&cheat);
    return cheat;
}

void CheatHandler::Start() {
    if (engine::Toggle* toggle = CheatToggle.Resolve())
        toggled = toggle->onValueChanged.AddListener(*this, [this](const bool& on) { ChangeStatusToggle(on); });
    // Binding comes before the object is switched off at the end, so the panel is complete when
    // the key first shows it.
    AddFuntion();
    if (engine::Toggle* toggle = CheatToggle.Resolve()) toggle->SetIsOn(false);
    // Called directly as well, so the list closes even if setting the toggle to off reports no
    // change.
    ChangeStatusToggle(false);
    // From here the whole panel, toggle included, is hidden until CheatPanelKey::Show switches it
    // on.
    GetGameObject().SetActive(false);
}

void CheatPanelKey::Start() {
    const CheatHandler* cheat = panel.Resolve();
    // With cheats off no key action is created, and Update returns at once.
    if (cheat == nullptr || !cheat->CheatEnabled) return;
    std::string error;
    showKey = engine::InputActionAsset::FromJson(SHOW_KEY_ACTIONS, error);
    // A failed parse leaves showKey empty and its reason in `error`; the panel then stays hidden,
    // as no action is there to show it.
    if (!showKey) {
        engine::Debug::LogErrorFormat("The cheat panel's key can't be set up: {}", error);
        return;
    }
    showKey->Enable();
    showAction = showKey->FindAction("Show");
}

void CheatPanelKey::Update() {
    if (showAction == nullptr) return;
    const bool pressed = showAction->IsPressed();
    // Acts only on the change from up to down. Over four frames of up, down, down, up, Show runs
    // once, in the second frame.
    if (pressed && !held) Show();
    held = pressed;
}

void CheatPanelKey::Show() {
    CheatHandler* cheat = panel.Resolve();
    if (cheat != nullptr && cheat->CheatEnabled) cheat->GetGameObject().SetActive(true);
}

void CheatHandler::ChangeStatusToggle(bool on) {
    if (engine::GameObject* list = ScrollviewCheat.Resolve()) list->SetActive(on);
}

void CheatHandler::AddFuntion() {
    if (!CheatEnabled) return;
    // Ties one button to one member function and keeps the subscription in the given slot. A
    // handle that doesn't resolve, or a themed button without an inner button, is skipped and the
    // others are still bound. The click handler copies `fn`, because it runs long after this
    // lambda has returned.
    const auto bind = [this](engine::Handle<ThemedButton>& handle, engine::Subscription& slot, void (CheatHandler::*fn)()) {
        if (ThemedButton* themed = handle.Resolve())
            if (engine::Button* button = themed->FindButton())
                slot = button->onClick.AddListener(*this, [this, fn] { (this->*fn)(); });
    };
    bind(btnAddStar, starClicked, &CheatHandler::CheatAddStar);
    bind(btnAddEnergy, energyClicked, &CheatHandler::CheatAddEnergy);
    bind(btnAddGem, gemClicked, &CheatHandler::CheatAddGem);
    bind(btnAddChest, chestClicked, &CheatHandler::CheatChest);
    bind(btnCompleteLV, completeClicked, &CheatHandler::CompleteLevel);
    bind(btnAddBooster, boosterClicked, &CheatHandler::AddBooster);
    if (engine::Dropdown* chests = dropdownChest.Resolve()) {
        std::vector<std::string> names;
        for (const auto& [kind, name] : EnumTable<ChestItemType>::Entries) {
            // Leaving None out means a position in this dropdown need not equal the enum value,
            // which is why CheatChest looks the kind up by its text.
            if (kind == ChestItemType::None) continue;
            const std::string text = fmt::format("{}", name);
            // The same text is both the map's key and the option shown, so the two must stay
            // identical for the lookup to succeed.
            dictionChest[text] = kind;
            names.push_back(text);
        }
        chests->AddOptions(names);
    }
    if (engine::Dropdown* boosters = dropdownBooster.Resolve()) {
        std::vector<std::string> names;
        // Unlike the chest list, no value is skipped here: AddBooster casts the chosen position
        // straight to the enum, so position and value must match.
        for (int i = 0; i < BOOSTER_POSITIONS; ++i) {
            const std::string_view name = EnumName(static_cast<BoosterItemType>(i));
            // A value without a name shows as its number, so an unnamed 7 appears as "7". Dropping
            // it would shift every later entry by one.
            names.push_back(name.empty() ? std::to_string(i) : std::string(name));
        }
        // The placeholder from Build would otherwise keep position 0 and push each booster one
        // place too far.
        boosters->ClearOptions();
        boosters->AddOptions(names);
    }
}

void CheatHandler::CheatAddStar() {
    // Checked again at the click, so clearing CheatEnabled after Start also stops buttons that are
    // already bound.
    if (CheatEnabled) CurrencyHandler::AddCurrency(CurrencyItemType::Star, 50);
}

void CheatHandler::CheatAddEnergy() {
    if (CheatEnabled) CurrencyHandler::AddCurrency(CurrencyItemType::Energy, 1);
}

void CheatHandler::CheatAddGem() {
    if (CheatEnabled) CurrencyHandler::AddCurrency(CurrencyItemType::Gem, 1000);
}

void CheatHandler::CheatChest() {
    if (!CheatEnabled) return;
    const engine::Dropdown* chests = dropdownChest.Resolve();
    // The empty test must come before the next line, which indexes the options with the dropdown's
    // value.
    if (chests == nullptr || chests->options.empty()) return;
    const auto found = dictionChest.find(chests->options[static_cast<size_t>(chests->GetValue())].text);
    if (found == dictionChest.end()) return;
    DBStore* store = DBStore::Current();
    if (store == nullptr) return;
    InventoryDB& inventory = store->INVENTORY();
    // Only a chest record that already exists is raised. If the inventory has none of the chosen
    // kind, nothing is added, saved or opened.
    for (auto& chest : inventory.ChestItemDB.LstItem) {
        if (chest.ChestType != found->second) continue;
        chest.Amount += 1;
        // The new amount is saved before the opener runs, and without an opener the chest simply
        // stays counted in the inventory. The return ends the search at the first matching record.
        inventory.Save();
        if (Opener()) Opener()(found->second);
        return;
    }
}

void CheatHandler::CompleteLevel() {
    if (!CheatEnabled) return;
    const engine::Dropdown* stars = dropdownStar.Resolve();
    // Positions 0 to 2 become 1 to 3 stars; without the dropdown the level completes with 1.
    GamePlayManager::ForceCompleteLevel((stars != nullptr ? stars->GetValue() : 0) + 1);
}

void CheatHandler::AddBooster() {
    if (!CheatEnabled) return;
    const engine::Dropdown* boosters = dropdownBooster.Resolve();
    if (boosters == nullptr) return;
    // The position is the enum value, as AddFuntion built the list: choosing position 3 adds one
    // of the booster whose value is 3.
    DBMapping::AddBooster(static_cast<BoosterItemType>(boosters->GetValue()), 1);
}

}  // namespace kuvo
