#pragma once
// The pre-level booster selection's gateway. Two views meet here:
// - the slot row (SelectBoosterHandler with its BoosterSlots) in the level-start popup: up to
//   three slots showing the chosen boosters, a plus on an empty unlocked slot, a block on a
//   locked one; a tap opens the booster-option popup for that slot;
// - the option list (BoosterOptionHandler with its BoosterOptions) in the booster-option popup:
//   one tile per booster kind; a tap chooses that booster for the slot being edited or takes it
//   away again.
// Every change goes through the local factory's loadout rules and is saved at once.
//
// Hosting: the popups build the views with BuildBoosterSlotRow / BuildBoosterOptionList (in
// BoosterSlot.h / BoosterOption.h); the views register themselves with the injection, which lives
// on the top popup layer (its first frame sets it up). The booster-option popup calls
// BoosterInjection::Current()->InitializeOptionsBooster() before it shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/save/BoosterDB.h"
#include "game/core/types/BoosterItemType.h"

#include <optional>
#include <vector>

namespace kuvo::Models::BoosterModel {

using BoosterData = SaveLoadSystem::BoosterData;

enum class OptionState : int { Locked = 0, Unselected = 1, Selected = 2, NoMore = 3 };

// The chosen boosters: always the local factory's own loadout list.
class SelectedOption {
public:
    std::vector<BoosterData>* lstSelected = nullptr;

    // Points at the local factory's loadout again (none while there is no factory).
    void InitSelectBoosters();
    bool IsHasBooster(BoosterItemType kind) const;
    const std::vector<BoosterData>& List() const;
};

class BoosterSlot;
class BoosterOption;
class BoosterOptionHandler;
class SelectBoosterHandler;

class IBoosterInjection {
public:
    virtual ~IBoosterInjection() = default;
    virtual SelectedOption* GetSelectedOptionsData() = 0;
    virtual int GetAmountBoosterSlotUnlock() const = 0;
    virtual void InitializeSelectBooster() = 0;
    virtual void InitializeOptionsBooster() = 0;
};

class BoosterInjection final : public engine::Component, public IBoosterInjection {
public:
    static constexpr const char* MISSING_REFERENCE = "Missing reference, pls check ref in component";

    engine::Handle<SelectBoosterHandler> selectHandler;
    engine::Handle<BoosterOptionHandler> optionHandler;
    std::optional<SelectedOption> selectedOption;

    // The injection of the top popup layer; null before its first frame.
    static BoosterInjection* Current();
    // Where the views announce themselves as they are built (the injection may come later).
    static void RegisterSelectHandler(SelectBoosterHandler& handler);
    static void RegisterOptionHandler(BoosterOptionHandler& handler);
    // Whether a popup has built either view (a game without them has no selection to set up).
    static bool AnyViewBuilt();

    // The top popup layer's first frame: the handlers, then the loadout.
    void InitializeBoosterInjection();
    // Takes the registered views; logs MISSING_REFERENCE when one is missing.
    bool Initialize();
    // The loadout of the local factory (read later when the factory is not built yet).
    void InitSelectedOptionData();

    SelectedOption* GetSelectedOptionsData() override;
    // 3 in debug-booster mode, else the booster record's unlocked slots.
    int GetAmountBoosterSlotUnlock() const override;
    // The slot row drawn (twice, as each draw tidies and saves the loadout).
    void InitializeSelectBooster() override;
    // The option list built anew; the booster-option popup calls it before it shows.
    void InitializeOptionsBooster() override;
    // The slot row's slot at that index (the tutorial points at it), or null.
    BoosterSlot* GetBoosterSlot(int index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace kuvo::Models::BoosterModel
