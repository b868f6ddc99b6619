/*
 * Builds and runs the row of booster slots used during a level. A tap goes from the slot to the
 * panel, which refuses it while another booster is running, and back to the slot's own UseBooster,
 * which spends one and starts a timed veil; the panel then broadcasts the kind so the level can
 * apply it. When the veil has run out, the panel is told first and the slot resets itself after.
 * The template must be registered and the panel built before InitializeBoosters fills it.
 */
#include "game/actors/boosters/BoosterPanelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/messaging/Messenger.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/records/ItemDataSO.h"
#include "game/core/save/DataManager.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <string>

namespace kuvo::BoosterSystem {
namespace {

constexpr float SLOT_SIZE = 112.0f;
constexpr float ICON_SIZE = 64.0f;
constexpr int PANEL_SORTING_ORDER = 20;  // over the level's HUD screens, under every popup layer

engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

int SlotUnlock() { return SaveLoadSystem::DataManager::boosterDB.SlotUnlock(); }

// A plain rectangle over the whole slot, in `colour`, taking no taps.
engine::Image& Cover(engine::Transform& parent, std::string name, const engine::Color& colour) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    RectOf(object).Stretch(6.0f, 10.0f, 6.0f, 6.0f);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(colour);
    image.raycastTarget = false;
    return image;
}

void BuildItem(engine::GameObject& root) {
    const ThemeData& theme = Theme::Get();
    engine::RectTransform& rect = RectOf(root);
    rect.SetSizeDelta(glm::vec2(SLOT_SIZE));
    UIFactory::SetPreferredSize(root, glm::vec2(SLOT_SIZE));
    auto& item = root.AddComponent<BoosterItem>();
    // The click resolves this handle each time, so a slot destroyed in the meantime is simply
    // ignored.
    const engine::Handle<BoosterItem> handle(&item);
    ButtonOptions options;
    options.Size = glm::vec2(SLOT_SIZE);
    options.CornerRadius = 24.0f;
    ThemedButton& button = UIFactory::Button(
        rect, "BtnBooster", "", ButtonStyle::Light,
        [handle] {
            if (BoosterItem* slot = handle.Resolve()) slot->UseBooster();
        },
        options);
    engine::Transform& face = button.GetTransform();

    engine::Image& icon = UIFactory::Icon(face, "Icon", "", ICON_SIZE);
    UIFactory::Place(RectOf(icon.GetGameObject()), {0.5f, 0.5f}, {0.0f, 6.0f}, glm::vec2(ICON_SIZE));
    item.icon = engine::Handle<engine::Image>(&icon);

    // The running use: a dark veil that unwinds clockwise from the top as the time runs out.
    engine::Image& fill = Cover(face, "FillAmount", {0.1f, 0.1f, 0.2f, 0.55f});
    fill.SetType(engine::Image::Type::Filled);
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = 2;
    // Starts empty and hidden; OnUseBooster shows it and the tween drives the fill from 1 down to
    // 0.
    fill.SetFillAmount(0.0f);
    fill.GetGameObject().SetActive(false);
    item.FillAmount = engine::Handle<engine::Image>(&fill);

    // The three covers are all left active here. SetBoosterUI picks which of them show, and
    // BoosterItem::Initialize calls it for each new slot.
    engine::Image& zero = Cover(face, "ZeroSlot", {0.25f, 0.25f, 0.3f, 0.6f});
    item.ZeroSlot = engine::Handle<engine::GameObject>(&zero.GetGameObject());
    engine::Image& empty = Cover(face, "EmptySlot", {1.0f, 1.0f, 1.0f, 0.55f});
    UIFactory::Label(empty.GetTransform(), "Label", "empty", TextSize::Caption, theme.Palette.TextMuted);
    item.EmptySlot = engine::Handle<engine::GameObject>(&empty.GetGameObject());
    // Opaque, so a locked slot shows its lock alone over the empty slot's word.
    engine::Image& lock = Cover(face, "LockSlot", {0.42f, 0.42f, 0.47f, 1.0f});
    UIFactory::Icon(lock.GetTransform(), "Lock", "🔒", 48.0f);
    item.LockSlot = engine::Handle<engine::GameObject>(&lock.GetGameObject());

    // Added after the covers, so the count isn't hidden beneath the veil or the used-up cover.
    engine::Text& amount =
        UIFactory::Label(face, "AmountText", "x0", TextSize::Body, theme.Palette.TextDark, engine::TextAnchor::LowerRight);
    UIFactory::Place(RectOf(amount.GetGameObject()), {1.0f, 0.0f}, {-14.0f, 12.0f}, {80.0f, 36.0f});
    item.AmountText = engine::Handle<engine::Text>(&amount);
}

}  // namespace

// ---- BoosterItem ----

void BoosterItem::Initialize(int index, const PlayerBooster* playerBooster) {
    // Set before SetBoosterUI, which compares it with the number of unlocked slots.
    Index = index;
    // Without a booster, the slot's kind, setting and amount stay as they were, which leaves a new
    // slot empty. What is needed is copied out, and the pointer itself isn't kept, so callers may
    // pass a temporary. Calling this again later is how TakeBoosterInGame fills an empty slot.
    if (playerBooster != nullptr && playerBooster->boosterSetting != nullptr) {
        boosterSetting = playerBooster->boosterSetting;
        boosterType = playerBooster->boosterType;
        if (engine::Image* picture = icon.Resolve()) {
            const ItemDataSO* item = boosterSetting->GetItemDataSO();
            picture->SetEmoji(item != nullptr ? item->Icon : boosterSetting->icon);
        }
        Amount = playerBooster->Amount;
    }
    Initialized = true;
    SetBoosterUI();
}

void BoosterItem::SetBoosterUI() {
    if (engine::Text* text = AmountText.Resolve()) text->SetText("x" + std::to_string(Amount));
    // Slots unlock from the left: with 2 unlocked, indices 0 and 1 are open and 2 onwards are
    // locked. It is read anew on each redraw, and UseBooster relies on the stored result.
    IsLocked = Index >= SlotUnlock();
    if (engine::GameObject* lock = LockSlot.Resolve()) lock->SetActive(IsLocked);
    // An amount of 0 has two looks: without a setting the slot counts as empty, with one it counts
    // as used up. The used-up cover waits while a use is running so that it doesn't lie over the
    // veil.
    if (engine::GameObject* empty = EmptySlot.Resolve()) empty->SetActive(Amount == 0 && boosterSetting == nullptr);
    if (engine::GameObject* zero = ZeroSlot.Resolve())
        zero->SetActive(Amount == 0 && boosterSetting != nullptr && !usingBooster);
    if (engine::Image* picture = icon.Resolve()) picture->GetGameObject().SetActive(boosterSetting != nullptr);
    if (engine::Text* text = AmountText.Resolve()) text->GetGameObject().SetActive(boosterSetting != nullptr);
}

void BoosterItem::UseBooster() {
    if (IsLocked) return;
    // Goes through the panel instead of spending directly, because only the panel knows whether
    // another slot's booster is still running.
    if (BoosterPanelController* owner = panel.Resolve()) owner->UseBooster(Index);
}

void BoosterItem::UseBooster(const std::function<void(bool)>& callback, std::function<void()> endCallback) {
    // A refused use reports false at once and drops endCallback without calling it, so a caller
    // must not wait for the end after a false.
    if (!Initialized || Amount < 1 || usingBooster) {
        if (callback) callback(false);
        return;
    }
    --Amount;
    // Sets usingBooster before the redraw below. Spending the last one takes Amount from 1 to 0,
    // and without the flag SetBoosterUI would show the used-up cover while the booster is still
    // running.
    OnUseBooster(std::move(endCallback));
    if (callback) callback(true);
    SetBoosterUI();
}

void BoosterItem::OnUseBooster(std::function<void()> endCallback) {
    usingBooster = true;
    if (engine::Image* veil = FillAmount.Resolve()) veil->GetGameObject().SetActive(true);
    // The setting's time is the length of the whole use; the veil and the end callback both hang
    // on this one tween.
    const float seconds = boosterSetting != nullptr ? boosterSetting->Time : 0.0f;
    const engine::Handle<BoosterItem> self(this);
    // Stops any earlier tween before its handle is overwritten, as two of them would write to the
    // same veil.
    fill.Kill();
    fill = engine::Tweens::Float(1.0f, 0.0f, seconds,
                                 [self](float value) {
                                     if (BoosterItem* slot = self.Resolve())
                                         if (engine::Image* veil = slot->FillAmount.Resolve()) veil->SetFillAmount(value);
                                 })
               .SetTarget(*this)
               .OnComplete([self, end = std::move(endCallback)] {
                   // The caller's end callback runs first, while the slot still counts as in use.
                   // The slot is resolved only afterwards, so it may be destroyed during that
                   // callback.
                   if (end) end();
                   if (BoosterItem* slot = self.Resolve()) slot->OnEndUseBooster();
               })
               .GetHandle();
}

void BoosterItem::OnEndUseBooster() {
    if (engine::Image* veil = FillAmount.Resolve()) {
        veil->SetFillAmount(0.0f);
        veil->GetGameObject().SetActive(false);  // an empty radial fill still draws a hairline
    }
    // Cleared before the redraw, so a slot that has just spent its last booster now gets its
    // used-up cover.
    usingBooster = false;
    SetBoosterUI();
}

// ---- BoosterPanelController ----

void BoosterPanelController::InitializeBoosters(const std::vector<PlayerBooster>& playerBoosters) {
    // With no slot unlocked nothing is built and Initialized stays false, so a later call can
    // still build the row. Once built, further calls do nothing, even with a different list.
    if (SlotUnlock() == 0 || Initialized) return;
    engine::Transform* parent = BoosterItemParent.Resolve();
    for (int index = 0; index < SLOT_COUNT; ++index) {
        engine::GameObject* object = engine::Instantiate(ITEM_TEMPLATE, parent);
        BoosterItem* item = object != nullptr ? object->GetComponent<BoosterItem>() : nullptr;
        if (item == nullptr) continue;
        object->SetName(std::string(ITEM_TEMPLATE) + std::to_string(index));  // a path of its own per slot
        item->panel = engine::Handle<BoosterPanelController>(this);
        const size_t i = static_cast<size_t>(index);
        // Slots past the end of the list get null and stay empty: with two boosters, slots 0 and 1
        // are filled and the rest have nothing. The pointer into the vector is used only during
        // this call.
        item->Initialize(index, i < playerBoosters.size() ? &playerBoosters[i] : nullptr);
        object->SetActive(true);
        ListBoosterItem.emplace_back(item);
    }
    Initialized = true;
}

void BoosterPanelController::UseBooster(int value) {
    // One booster at a time for the whole panel, whichever slot is tapped. Out-of-range positions
    // are ignored.
    if (IsUsingBooster || value < 0 || value >= static_cast<int>(ListBoosterItem.size())) return;
    BoosterItem* item = ListBoosterItem[static_cast<size_t>(value)].Resolve();
    if (item == nullptr) return;
    const engine::Handle<BoosterPanelController> self(this);
    const BoosterItemType kind = item->boosterType;
    // The first callback runs inside this call, with false if the slot refused, so a refusal
    // leaves the panel free. The second comes later, when the slot's tween completes. Both hold
    // handles because the panel may be gone by then.
    item->UseBooster(
        [self, kind](bool used) {
            if (BoosterPanelController* p = self.Resolve(); p != nullptr && used) p->OnUseBooster(kind);
        },
        [self] {
            if (BoosterPanelController* p = self.Resolve()) p->OnEndUseBooster();
        });
}

void BoosterPanelController::OnUseBooster(BoosterItemType boosterType) {
    // Raised before the broadcast, so a listener that tries to use another booster from its
    // handler finds the panel busy.
    IsUsingBooster = true;
    engine::Messenger::Broadcast(MessageKeys::USE_BOOSTER, boosterType);
}

BoosterItem* BoosterPanelController::GetBoosterItem(BoosterItemType boosterItemType) const {
    // An exact match in any slot wins over the fallback, hence two passes. With A and B in the
    // row, asking for B gives B's slot, while asking for C gives A's, the first that holds a
    // booster. Null means no slot qualified.
    for (const auto& handle : ListBoosterItem)
        if (BoosterItem* item = handle.Resolve(); item != nullptr && item->boosterType == boosterItemType) return item;
    for (const auto& handle : ListBoosterItem)
        if (BoosterItem* item = handle.Resolve(); item != nullptr && item->boosterType != BoosterItemType::None)
            return item;
    return nullptr;
}

void BoosterPanelController::TakeBoosterInGame(const std::string& id, BoosterItemType boosterItemType) {
    for (const auto& handle : ListBoosterItem) {
        BoosterItem* item = handle.Resolve();
        if (item == nullptr || !item->IsSlotAvailable()) continue;
        // The booster is a local that lives just long enough for Initialize to copy from it. The
        // first available slot gets it with an amount of 1; if none is available, the call changes
        // nothing.
        const PlayerBooster booster(id, BoosterManager::GetBoosterSetting(boosterItemType), 1);
        item->Initialize(item->Index, &booster);
        return;
    }
}

void BoosterPanelController::RegisterTemplate() {
    engine::Templates::Register(ITEM_TEMPLATE, BuildItem, engine::TemplateRoot::CanvasObject);
}

BoosterPanelController& BoosterPanelController::BuildBoosterPanel(engine::Scene& scene) {
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "BoosterCanvas", PANEL_SORTING_ORDER);
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    auto& row = UIFactory::Row(safe, "BoosterPanel", 14.0f);
    // The width is worked out from SLOT_COUNT plus a fixed 28, so changing the number of slots
    // means checking that added term too.
    UIFactory::Place(RectOf(row.GetGameObject()), {1.0f, 0.0f}, {-24.0f, 24.0f},
                     {SLOT_SIZE * SLOT_COUNT + 28.0f, SLOT_SIZE});
    // With the pivot in the bottom right corner, the row keeps its distance from that corner
    // whatever its size, and a wider row grows to the left.
    RectOf(row.GetGameObject()).SetPivot({1.0f, 0.0f});
    // The controller sits on the canvas object while the slots go under the row, which is why the
    // row is handed over as their parent.
    auto& panel = canvas.GetGameObject().AddComponent<BoosterPanelController>();
    panel.BoosterItemParent = engine::Handle<engine::Transform>(&row.GetTransform());
    return panel;
}

}  // namespace kuvo::BoosterSystem
