/*
 * Joins the slot row and the option list to the local factory's loadout. Views and injection can
 * appear in either order: a view registers in the handles below and is linked at once if an
 * injection exists, and otherwise Initialize collects it later. The injection then points its
 * selection at the factory's own list and has the row draw it. The selection holds no copy, so
 * changes to the loadout show through it directly.
 */
#include "game/actors/boosters/BoosterInjection.h"

#include "engine/core/Debug.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/actors/boosters/BoosterSlot.h"
#include "game/core/save/DataManager.h"

namespace kuvo::Models::BoosterModel {
namespace {

// Kept outside the injection so that a view built before it can still be found.
engine::Handle<BoosterInjection> current;
engine::Handle<SelectBoosterHandler> registeredRow;
engine::Handle<BoosterOptionHandler> registeredList;

// Gives List something to return by reference while there is no loadout.
const std::vector<BoosterData>& NoBoosters() {
    static const std::vector<BoosterData> none;
    return none;
}

}  // namespace

// ---- SelectedOption ----

void SelectedOption::InitSelectBoosters() {
    // The pointer leads into a list the factory works on, so it has to be fetched again after the
    // factory is rebuilt; GetSelectedOptionsData does so on each call.
    auto* factory = BoosterSystem::BoosterManager::LocalBoosterFactory.get();
    lstSelected = factory != nullptr ? &factory->GetSelectBoosters() : nullptr;
}

bool SelectedOption::IsHasBooster(BoosterItemType kind) const {
    for (const BoosterData& entry : List())
        if (entry.boosterType == kind) return true;
    return false;
}

const std::vector<BoosterData>& SelectedOption::List() const { return lstSelected != nullptr ? *lstSelected : NoBoosters(); }

// ---- BoosterInjection ----

BoosterInjection* BoosterInjection::Current() { return current.Resolve(); }

void BoosterInjection::RegisterSelectHandler(SelectBoosterHandler& handler) {
    // Remembered even when an injection exists, since Initialize falls back on it. A later row
    // replaces an earlier one.
    registeredRow = engine::Handle<SelectBoosterHandler>(&handler);
    if (BoosterInjection* injection = Current()) {
        injection->selectHandler = registeredRow;
        handler.SetIBoosterInjection(*injection);
    }
}

void BoosterInjection::RegisterOptionHandler(BoosterOptionHandler& handler) {
    registeredList = engine::Handle<BoosterOptionHandler>(&handler);
    if (BoosterInjection* injection = Current()) {
        injection->optionHandler = registeredList;
        handler.SetIBoosterInjection(*injection);
    }
}

bool BoosterInjection::AnyViewBuilt() { return registeredRow.Resolve() != nullptr || registeredList.Resolve() != nullptr; }

void BoosterInjection::Awake() { current = engine::Handle<BoosterInjection>(this); }

void BoosterInjection::OnDestroy() {
    // Clears the handle only while it still names this object, so a late destroy cannot unhook an
    // injection that woke after it.
    if (current.Resolve() == this) current.Reset();
}

void BoosterInjection::OnEnable() { InitSelectedOptionData(); }

void BoosterInjection::InitializeBoosterInjection() {
    if (Initialize()) InitSelectedOptionData();
}

bool BoosterInjection::Initialize() {
    // A handler that still resolves is kept; the registered view only fills a gap.
    if (selectHandler.Resolve() == nullptr) selectHandler = registeredRow;
    if (optionHandler.Resolve() == nullptr) optionHandler = registeredList;
    SelectBoosterHandler* row = selectHandler.Resolve();
    BoosterOptionHandler* list = optionHandler.Resolve();
    // Both views are needed: with one missing, neither is linked here and
    // InitializeBoosterInjection skips the loadout.
    if (row == nullptr || list == nullptr) {
        engine::Debug::LogError(MISSING_REFERENCE);
        return false;
    }
    row->SetIBoosterInjection(*this);
    list->SetIBoosterInjection(*this);
    return true;
}

void BoosterInjection::InitSelectedOptionData() {
    // Before start-up has built the local factory there is no loadout to show; the row reads it
    // when it is next drawn.
    if (BoosterSystem::BoosterManager::LocalBoosterFactory == nullptr) return;
    selectedOption.emplace();
    selectedOption->InitSelectBoosters();
    InitializeSelectBooster();
}

// Null only when nothing was selected before and there is no factory. If the factory has gone
// since, the selection is still returned, but its list is empty.
SelectedOption* BoosterInjection::GetSelectedOptionsData() {
    if (!selectedOption) {
        if (BoosterSystem::BoosterManager::LocalBoosterFactory == nullptr) return nullptr;
        selectedOption.emplace();
    }
    selectedOption->InitSelectBoosters();
    return &*selectedOption;
}

int BoosterInjection::GetAmountBoosterSlotUnlock() const { return SaveLoadSystem::DataManager::boosterDB.SlotUnlock(); }

// Without a row this does nothing, so OnEnable may run before the popup has built one.
void BoosterInjection::InitializeSelectBooster() {
    SelectBoosterHandler* row = selectHandler.Resolve();
    if (row == nullptr) return;
    row->Initialize(*this);
    row->LoadSelectedOptions();
}

void BoosterInjection::InitializeOptionsBooster() {
    if (BoosterOptionHandler* list = optionHandler.Resolve()) list->Initialize(*this);
}

BoosterSlot* BoosterInjection::GetBoosterSlot(int index) const {
    const SelectBoosterHandler* row = selectHandler.Resolve();
    return row != nullptr ? row->GetBoosterSlot(index) : nullptr;
}

}  // namespace kuvo::Models::BoosterModel
