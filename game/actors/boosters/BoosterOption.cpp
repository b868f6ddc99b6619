/*
 * Builds the grid of booster tiles and turns taps on them into changes of the chosen loadout. A
 * tap goes from the tile's button to OnClickedOption, which flips the tile's state and passes the
 * new state to SelectBoosterWithType; that updates the booster factory and then tells the
 * injection to refresh. Initialize recycles the old tiles, fills one per catalogue entry, then
 * lays the current choice and the locks over them, in that order because the later steps overwrite
 * tile states set by the earlier ones. The slot being edited is a static, shared by all handlers.
 * The tile template must be registered before the list needs its first new tile.
 */
#include "game/actors/boosters/BoosterOption.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/core/records/ItemDataSO.h"
#include "game/core/save/DataManager.h"
#include "game/core/types/PopupType.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <string>

namespace kuvo::Models::BoosterModel {
namespace {

// Small enough that all nine kinds fit the popup in two rows at 720 pixels high.
constexpr glm::vec2 TILE_SIZE{96.0f, 116.0f};
constexpr float TILE_SPACING = 10.0f;
constexpr int TUTORIAL_STEP = 3;  // the step that teaches choosing a booster

engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Resolve()) o->SetActive(on);
}
// Takes handles to components and switches the whole object they sit on. A Handle<GameObject> goes
// to the overload above, since a non-template match wins. In both, an expired handle is a no-op.
template <typename T> void SetShown(const engine::Handle<T>& part, bool on) {
    if (T* p = part.Resolve()) p->GetGameObject().SetActive(on);
}

void BuildTile(engine::GameObject& root) {
    const ThemeData& theme = Theme::Get();
    RectOf(root).SetSizeDelta(TILE_SIZE);
    UIFactory::SetPreferredSize(root, TILE_SIZE);
    auto& option = root.AddComponent<BoosterOption>();
    // The click lambda holds a handle instead of a reference, so a click that arrives after the
    // tile is destroyed resolves to null and does nothing.
    const engine::Handle<BoosterOption> handle(&option);
    ButtonOptions look;
    look.Size = TILE_SIZE;
    look.CornerRadius = 20.0f;
    ThemedButton& button = UIFactory::Button(
        RectOf(root), "BtnSelect", "", ButtonStyle::Light,
        [handle] {
            if (BoosterOption* o = handle.Resolve()) o->OnClickedOption();
        },
        look);
    option.btnSelect = engine::Handle<engine::Button>(button.FindButton());
    engine::Transform& face = button.GetTransform();

    // The check mark, the cart and the lock are all left active here. The first SetBoosterData
    // call ends in the Unselected or NoMore state, and both of those set all three markers.
    engine::Image& selected = UIFactory::Icon(face, "Selected", "✅", 24.0f);
    UIFactory::Place(RectOf(selected.GetGameObject()), {0.0f, 1.0f}, {15.0f, -15.0f}, glm::vec2(24.0f));
    option.imgSelected = engine::Handle<engine::Image>(&selected);

    engine::Image& icon = UIFactory::Icon(face, "Icon", "", 50.0f);
    UIFactory::Place(RectOf(icon.GetGameObject()), {0.5f, 0.5f}, {0.0f, 14.0f}, glm::vec2(50.0f));
    option.imgIconOption = engine::Handle<engine::Image>(&icon);
    engine::Text& amount = UIFactory::Label(face, "Amount", "x0", TextSize::Body, theme.Palette.TextDark);
    UIFactory::Place(RectOf(amount.GetGameObject()), {0.5f, 0.0f}, {0.0f, 14.0f}, {88.0f, 30.0f});
    option.tmpAmountBooster = engine::Handle<engine::Text>(&amount);

    engine::Image& noMore = UIFactory::Icon(face, "NoMore", "🛒", 24.0f);
    UIFactory::Place(RectOf(noMore.GetGameObject()), {1.0f, 1.0f}, {-15.0f, -15.0f}, glm::vec2(24.0f));
    option.imgNoMore = engine::Handle<engine::GameObject>(&noMore.GetGameObject());
    engine::Image& lock = UIFactory::Icon(face, "Lock", "🔒", 40.0f);
    UIFactory::Place(RectOf(lock.GetGameObject()), {0.5f, 0.5f}, {0.0f, 14.0f}, glm::vec2(40.0f));
    option.imgLock = engine::Handle<engine::Image>(&lock);
    // The hand hangs on the root, not on the button's face like the other parts, and CheckTutorial
    // alone decides when it shows. The tile states don't touch it.
    engine::Image& hand = UIFactory::Icon(RectOf(root), "TutorHand", "👆", 48.0f);
    UIFactory::Place(RectOf(hand.GetGameObject()), {0.5f, 0.0f}, {20.0f, -20.0f}, glm::vec2(48.0f));
    option.tutorHand = engine::Handle<engine::GameObject>(&hand.GetGameObject());
    hand.GetGameObject().SetActive(false);
}

}  // namespace

// ---- BoosterOption ----

void BoosterOption::Initialize(std::shared_ptr<BoosterSystem::BoosterSetting> setting) {
    // Only stores the kind; nothing is redrawn until SetBoosterData. A null setting gives a tile
    // of kind None.
    boosterSetting = std::move(setting);
    boosterType = boosterSetting != nullptr ? boosterSetting->boosterType : BoosterItemType::None;
}

void BoosterOption::SetBoosterData(const std::optional<BoosterData>& data) {
    boosterData = data;
    // A kind with no stock entry keeps the amount it showed before.
    if (data) Amount = data->Amount;
    // Redraws from boosterSetting as well as the amount, so Initialize has to run first or the
    // tile shows the icon of its previous kind.
    SetBoosterUI();
}

void BoosterOption::SetBoosterUI() {
    if (engine::Image* icon = imgIconOption.Resolve()) {
        // The icon comes from the item record if there is one, else from the setting itself, else
        // it is blank.
        const ItemDataSO* item = boosterSetting != nullptr ? boosterSetting->GetItemDataSO() : nullptr;
        icon->SetEmoji(item != nullptr ? item->Icon : (boosterSetting != nullptr ? boosterSetting->icon : ""));
    }
    if (engine::Text* text = tmpAmountBooster.Resolve()) text->SetText("x" + std::to_string(Amount));
    // This resets whatever state the tile had: an amount of 3 gives "x3" and Unselected, 0 gives
    // "x0" and NoMore. A selection or lock must therefore be applied after the data is set, as
    // InitBoosterOptions and Initialize do.
    ChangeOptionStateUI(Amount != 0 ? OptionState::Unselected : OptionState::NoMore);
    CheckTutorial();
}

void BoosterOption::ChangeOptionStateUI(OptionState state) {
    optionState = state;
    switch (state) {
        case OptionState::Locked: OnLockedStateUI(); break;
        case OptionState::Unselected: OnUnselectedStateUI(); break;
        case OptionState::Selected: OnSelectedStateUI(); break;
        case OptionState::NoMore: OnNoMoreStateUI(); break;
    }
}

void BoosterOption::SetFace(ButtonStyle style) {
    if (engine::Button* button = btnSelect.Resolve())
        if (auto* look = button->GetGameObject().GetComponent<ThemedButton>()) look->SetStyle(style);
}

void BoosterOption::SetGrey(bool grey) {
    // Tints the icon alone. White multiplies to the icon's own colours, so passing false undoes
    // the grey fully.
    if (engine::Image* icon = imgIconOption.Resolve())
        icon->SetColor(grey ? engine::Color{0.45f, 0.45f, 0.45f, 0.6f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

// Leaves the amount and the cart as the previous state set them, unlike the other three states,
// which set each marker themselves.
void BoosterOption::OnLockedStateUI() {
    SetFace(ButtonStyle::Light);
    SetShown(imgLock, true);
    SetGrey(true);
    SetShown(imgSelected, false);
}

void BoosterOption::OnUnselectedStateUI() {
    SetFace(ButtonStyle::Light);
    SetShown(imgLock, false);
    SetGrey(false);
    SetShown(tmpAmountBooster, true);
    SetShown(imgSelected, false);
    SetShown(imgNoMore, false);
}

void BoosterOption::OnSelectedStateUI() {
    SetShown(imgLock, false);
    SetGrey(false);
    SetShown(tmpAmountBooster, true);
    SetShown(imgSelected, true);
    SetShown(imgNoMore, false);
    SetFace(ButtonStyle::Primary);
}

void BoosterOption::OnNoMoreStateUI() {
    SetFace(ButtonStyle::Light);
    SetShown(imgLock, false);
    SetGrey(false);
    SetShown(tmpAmountBooster, true);
    SetShown(imgSelected, false);
    SetShown(imgNoMore, true);
}

void BoosterOption::CheckTutorial() {
    // The hand needs all four conditions: a running tutorial, something to pick, the right step,
    // and no booster in use yet in the saved data. It is worked out per tile, so several owned
    // kinds can show it at once.
    const bool point = TutorialManager::IsTutorial && Amount > 0 && TutorialManager::IsTutorialStep(TUTORIAL_STEP) &&
                       SaveLoadSystem::DataManager::boosterDB.ListUseBoosterData.empty();
    SetShown(tutorHand, point);
}

void BoosterOption::OnClickedOption() {
    AudioController::PlayClick();
    // A locked tile still clicks audibly but changes nothing, because its kind is already taken by
    // another slot.
    if (optionState == OptionState::Locked) return;
    if (optionState == OptionState::NoMore && !TutorialManager::IsTutorial) {
        // The popups are closed only once the shop reports that it opened; if it stays shut, the
        // player remains in the option list. The callback captures nothing, so it doesn't depend
        // on this tile still existing.
        BoosterOptionHandler::ShowShop(ShopType::Chest, [](bool opened) {
            if (!opened) return;
            TopPopupHandler::ForceHide(PopupType::BoosterOptionPopup, {});
            TopPopupHandler::ClearAllPopup();
        });
        return;
    }
    if (iOptionHandler == nullptr) {
        engine::Debug::LogError("OptionHandler of GameObject " + GetGameObject().GetName() + " is null");
        return;
    }
    // The flip comes before the handler call because the handler acts on the new state: Selected
    // adds the booster, any other value removes it. The else matters too, as two separate ifs
    // would turn a Selected tile to Unselected and straight back.
    if (optionState == OptionState::Selected) ChangeOptionStateUI(OptionState::Unselected);
    else if (optionState == OptionState::Unselected) ChangeOptionStateUI(OptionState::Selected);
    iOptionHandler->SelectBoosterWithType(boosterType, optionState);
    // The hand depends on the saved list of boosters in use, so it is worked out again once the
    // handler has processed the choice.
    CheckTutorial();
}

// ---- BoosterOptionHandler ----

void BoosterOptionHandler::ShowShop(ShopType type, std::function<void(bool)> done) {
    // With no opener set, the callback still gets its answer, false, so callers needn't test for
    // an opener themselves.
    if (shopOpener) shopOpener(type, std::move(done));
    else if (done) done(false);
}

void BoosterOptionHandler::OnEnable() {
    // The list always starts from a factory fresh from the inventory and the saved loadout.
    BoosterSystem::BoosterManager::InitializeInventoryBoosters();
}

void BoosterOptionHandler::Initialize(IBoosterInjection& injection) {
    // Set first, because both the loading of the choice and the slot locking below read the
    // selection through this pointer.
    iBoosterInjection = &injection;
    PoolingAllIOption();
    InitBoosterOptions();
    Initialized = true;
    // Has to follow InitBoosterOptions, which marks all chosen kinds Selected; this turns those
    // belonging to other slots into Locked.
    SelectSlotIndex(CurrentSlotBoosterType);
}

void BoosterOptionHandler::PoolingAllIOption() {
    // Tiles are queued in list order and SpawnIOption takes them from the front, so a rebuild
    // hands them out in the same order and the grid keeps the catalogue's sequence.
    for (const auto& option : lstIOption) queueIOptionPool.push_back(option);
    lstIOption.clear();
}

BoosterOption* BoosterOptionHandler::SpawnIOption() {
    // Handles whose tile has been destroyed are dropped on the way, and a new tile is instantiated
    // only when the queue runs out. The result is null if the template can't be instantiated,
    // which the caller skips.
    while (!queueIOptionPool.empty()) {
        BoosterOption* reused = queueIOptionPool.front().Resolve();
        queueIOptionPool.pop_front();
        if (reused != nullptr) return reused;
    }
    engine::GameObject* object = engine::Instantiate(OPTION_TEMPLATE, rtfmContentOptions.Resolve());
    return object != nullptr ? object->GetComponent<BoosterOption>() : nullptr;
}

void BoosterOptionHandler::InitBoosterOptions() {
    for (const auto& listed : BoosterSystem::BoosterManager::ListBoosterSettings()) {
        auto setting = BoosterSystem::BoosterManager::GetBoosterSetting(listed->boosterType);
        const std::optional<BoosterData> data = SaveLoadSystem::DataManager::boosterDB.GetUseBoosterData(listed->boosterType);
        BoosterOption* option = SpawnIOption();
        if (option == nullptr) continue;
        option->Initialize(setting);
        option->SetBoosterData(data);
        option->SetOptionHandler(this);
        lstIOption.emplace_back(option);
    }
    // Waits until the loop is done, since it finds tiles by kind in lstIOption and would report a
    // kind as missing if its tile weren't there yet.
    LoadDataSyncFromSelectedOptionsData();
}

void BoosterOptionHandler::LoadDataSyncFromSelectedOptionsData() {
    const SelectedOption* chosen = iBoosterInjection != nullptr ? iBoosterInjection->GetSelectedOptionsData() : nullptr;
    if (chosen == nullptr) return;
    for (const BoosterData& entry : chosen->List()) {
        if (BoosterOption* option = GetBoosterOption(entry.boosterType)) option->ChangeOptionStateUI(OptionState::Selected);
        else engine::Debug::LogErrorFormat(MISSING_KIND, EnumName(entry.boosterType));
    }
}

void BoosterOptionHandler::SelectSlotIndex(BoosterItemType type) {
    const SelectedOption* chosen = iBoosterInjection != nullptr ? iBoosterInjection->GetSelectedOptionsData() : nullptr;
    if (chosen == nullptr || chosen->List().empty()) return;
    // Locks the chosen kinds that aren't the edited slot's own. With A and B chosen and A being
    // edited, B becomes Locked while A stays Selected and can be tapped off. For None, all chosen
    // kinds are locked.
    for (const auto& handle : lstIOption)
        if (BoosterOption* option = handle.Resolve())
            if (chosen->IsHasBooster(option->GetBoosterType()) && option->GetBoosterType() != type)
                option->ChangeOptionStateUI(OptionState::Locked);
}

BoosterOption* BoosterOptionHandler::GetBoosterOption(BoosterItemType type) const {
    // A linear search that passes over expired handles and returns the first match, or null if the
    // kind has no tile.
    for (const auto& handle : lstIOption)
        if (BoosterOption* option = handle.Resolve(); option != nullptr && option->GetBoosterType() == type) return option;
    return nullptr;
}

void BoosterOptionHandler::RemoveOptionSlot(BoosterItemType type) {
    if (BoosterOption* option = GetBoosterOption(type)) option->ChangeOptionStateUI(OptionState::Unselected);
}

void BoosterOptionHandler::SelectBoosterWithType(BoosterItemType type, OptionState optionState) {
    SelectedOption* chosen = iBoosterInjection != nullptr ? iBoosterInjection->GetSelectedOptionsData() : nullptr;
    auto* factory = BoosterSystem::BoosterManager::LocalBoosterFactory.get();
    if (factory != nullptr) {
        if (optionState == OptionState::Selected) {
            const engine::Handle<BoosterOptionHandler> self(this);
            // Passes the kind the slot holds now along with the new one. The callback then makes
            // the new kind the slot's current one and unmarks the tile of the kind it is told was
            // there earlier. The static is updated even if this handler is gone by then; only the
            // tile change needs it alive.
            factory->SelectBooster(type, CurrentSlotBoosterType, [self, type](BoosterItemType earlier) {
                CurrentSlotBoosterType = type;
                if (BoosterOptionHandler* h = self.Resolve()) h->RemoveOptionSlot(earlier);
            });
        } else {
            factory->RemoveUseBooster(type);
            // With its booster removed the edited slot is empty, so the next pick is passed to the
            // factory with None as the current kind.
            CurrentSlotBoosterType = BoosterItemType::None;
        }
    }
    // Runs after the factory has been updated, for adding and removing alike, and also when there
    // is no factory. Listeners hear first, then the selection rebuilds itself, then the injection
    // refreshes.
    OnSelectBooster.Invoke();
    if (chosen != nullptr) chosen->InitSelectBoosters();
    if (iBoosterInjection != nullptr) iBoosterInjection->InitializeSelectBooster();
}

// ---- Templates and layout ----

void RegisterBoosterOptionTemplate() {
    engine::Templates::Register(BoosterOptionHandler::OPTION_TEMPLATE, BuildTile, engine::TemplateRoot::CanvasObject);
}

BoosterOptionHandler& BuildBoosterOptionList(engine::Transform& parent, glm::vec2 size) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject("BoosterOptions", &parent);
    RectOf(object).SetSizeDelta(size);
    UIFactory::SetPreferredSize(object, size);
    auto& grid = object.AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(TILE_SIZE);
    grid.SetSpacing(glm::vec2(TILE_SPACING));
    // As many columns as the width takes, so a wide popup lays the kinds out in few rows.
    const int columns = std::max(1, static_cast<int>((size.x + TILE_SPACING) / (TILE_SIZE.x + TILE_SPACING)));
    // The spacing is added to the width because n tiles have only n - 1 gaps. A width of 520 gives
    // 530 / 106 = 5 columns, while 519 truncates to 4. A width under one tile would give 0, which
    // the max raises to 1.
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(columns);
    grid.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    auto& handler = object.AddComponent<BoosterOptionHandler>();
    // The grid object is itself the tiles' parent, so tiles spawned later fall straight into the
    // layout.
    handler.rtfmContentOptions = engine::Handle<engine::Transform>(&object.GetTransform());
    BoosterInjection::RegisterOptionHandler(handler);
    return handler;
}

}  // namespace kuvo::Models::BoosterModel
