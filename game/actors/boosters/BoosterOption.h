#pragma once
// The option list of the pre-level selection: one tile per booster kind, in the catalogue's
// order, with the owned amount. A tile is Unselected, Selected (chosen for the slot edited),
// Locked (chosen for another slot) or NoMore (none owned: a tap opens the shop's chests).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/actors/boosters/BoosterInjection.h"
#include "game/core/types/ShopType.h"
#include "game/ui/theme/Theme.h"

#include <deque>
#include <glm/glm.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace kuvo::BoosterSystem {
class BoosterSetting;
}

namespace kuvo::Models::BoosterModel {

class BoosterOptionHandler;

class BoosterOption final : public engine::Component {
public:
    engine::Handle<engine::Image> imgIconOption;
    engine::Handle<engine::Image> imgSelected;   // the selection frame
    engine::Handle<engine::Text> tmpAmountBooster;
    engine::Handle<engine::Image> imgLock;
    engine::Handle<engine::GameObject> imgNoMore;  // the used-up marker
    OptionState optionState = OptionState::Unselected;
    engine::Handle<engine::GameObject> tutorHand;
    engine::Handle<engine::Button> btnSelect;
    std::optional<BoosterData> boosterData;
    BoosterItemType boosterType = BoosterItemType::None;
    std::shared_ptr<BoosterSystem::BoosterSetting> boosterSetting;
    BoosterOptionHandler* iOptionHandler = nullptr;
    int Amount = 0;

    void Initialize(std::shared_ptr<BoosterSystem::BoosterSetting> setting);
    void SetBoosterData(const std::optional<BoosterData>& data);
    void SetBoosterUI();
    void ChangeOptionStateUI(OptionState state);
    void OnClickedOption();
    void CheckTutorial();
    BoosterItemType GetBoosterType() const { return boosterType; }
    void SetOptionHandler(BoosterOptionHandler* handler) { iOptionHandler = handler; }

private:
    void OnLockedStateUI();
    void OnUnselectedStateUI();
    void OnSelectedStateUI();
    void OnNoMoreStateUI();
    void SetGrey(bool grey);
    void SetFace(ButtonStyle style);
};

class BoosterOptionHandler final : public engine::Component {
public:
    static constexpr const char* OPTION_TEMPLATE = "BoosterOption";
    static constexpr const char* MISSING_KIND = "Load SelectedOPtionData fail - can't find boosterType: {}";

    engine::Handle<engine::Transform> rtfmContentOptions;  // the tiles' parent
    std::vector<engine::Handle<BoosterOption>> lstIOption;
    std::deque<engine::Handle<BoosterOption>> queueIOptionPool;
    IBoosterInjection* iBoosterInjection = nullptr;
    engine::Event<> OnSelectBooster;
    bool Initialized = false;
    static inline BoosterItemType CurrentSlotBoosterType = BoosterItemType::None;  // the slot edited

    void Initialize(IBoosterInjection& injection);
    void SelectBoosterWithType(BoosterItemType type, OptionState optionState);
    void SelectSlotIndex(BoosterItemType type);
    BoosterOption* GetBoosterOption(BoosterItemType type) const;
    void RemoveOptionSlot(BoosterItemType type);
    void SetIBoosterInjection(IBoosterInjection& injection) { iBoosterInjection = &injection; }

    // Opens the shop at a section; the callback hears whether it opened. The boot fills it (the
    // shop lives above the boosters); unset, the shop reads as locked.
    using ShopOpener = std::function<void(ShopType, std::function<void(bool)>)>;
    static void SetShopOpener(ShopOpener opener) { shopOpener = std::move(opener); }
    static void ShowShop(ShopType type, std::function<void(bool)> done);

    void OnEnable() override;

private:
    void PoolingAllIOption();
    void InitBoosterOptions();
    BoosterOption* SpawnIOption();
    void LoadDataSyncFromSelectedOptionsData();

    static inline ShopOpener shopOpener;
};

// Registers the tile template.
void RegisterBoosterOptionTemplate();
// Lays the option list out under `parent` (object "BoosterOptions", a grid of tiles "BoosterOption"
// with "Icon", "Amount", "Selected", "Lock", "NoMore" and "TutorHand") and registers it with the
// injection. The list fills when the popup calls InitializeOptionsBooster.
BoosterOptionHandler& BuildBoosterOptionList(engine::Transform& parent, glm::vec2 size);

}  // namespace kuvo::Models::BoosterModel
