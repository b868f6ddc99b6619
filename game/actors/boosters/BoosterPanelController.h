#pragma once
// The in-level booster panel: three slots on the game screen, each showing one booster of the
// in-play list with its uses left, a lock while the slot is not unlocked, and a radial fill that
// empties over the booster's Time while it runs. A tap fires the slot's booster ("UseBooster");
// while a fill runs the panel refuses every other tap.
//
// The game scene gets it through its plug-in (RegisterBoosters): BuildBoosterPanel lays out the
// canvas, the row and the slot template; the booster controller fills it when the level's
// character is initialised.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/tween/Tween.h"
#include "game/core/types/BoosterItemType.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace kuvo::BoosterSystem {

class BoosterSetting;
class PlayerBooster;
class BoosterPanelController;

class BoosterItem final : public engine::Component {
public:
    std::shared_ptr<BoosterSetting> boosterSetting;  // none for an empty slot
    BoosterItemType boosterType = BoosterItemType::None;
    int Index = 0;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> AmountText;
    engine::Handle<engine::GameObject> ZeroSlot;   // the booster is used up
    engine::Handle<engine::GameObject> EmptySlot;  // no booster here
    engine::Handle<engine::GameObject> LockSlot;   // the slot is not unlocked
    engine::Handle<engine::Image> FillAmount;      // radial fill of the running use
    bool Initialized = false;
    int Amount = 0;  // the slot's own count of uses left
    bool usingBooster = false;
    bool IsLocked = false;

    void Initialize(int index, const PlayerBooster* playerBooster);
    void SetBoosterUI();
    // The slot button's handler: a locked slot ignores it.
    void UseBooster();
    // Spends one use of the slot and starts its fill; `callback` hears whether it did.
    void UseBooster(const std::function<void(bool)>& callback, std::function<void()> endCallback);
    void OnUseBooster(std::function<void()> endCallback);
    void OnEndUseBooster();
    bool IsSlotAvailable() const { return IsLocked || Amount == 0; }

    engine::Handle<BoosterPanelController> panel;

private:
    engine::TweenHandle fill;
};

class BoosterPanelController final : public engine::SceneSingleton<BoosterPanelController> {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr const char* ITEM_TEMPLATE = "BoosterItem";

    engine::Handle<engine::Transform> BoosterItemParent;
    std::vector<engine::Handle<BoosterItem>> ListBoosterItem;
    bool Initialized = false;
    bool IsUsingBooster = false;

    // The three slots from the in-play list, once; nothing while no booster slot is unlocked.
    void InitializeBoosters(const std::vector<PlayerBooster>& playerBoosters);
    // Fires the booster of slot `value`, unless a fill still runs.
    void UseBooster(int value);
    void OnUseBooster(BoosterItemType boosterType);
    void OnEndUseBooster() { IsUsingBooster = false; }
    // The first slot of that kind, else the first slot holding any booster, else null.
    BoosterItem* GetBoosterItem(BoosterItemType boosterItemType) const;
    // A booster of that kind with one use into the first locked or used-up slot.
    void TakeBoosterInGame(const std::string& id, BoosterItemType boosterItemType);

    // Registers the slot template (a button with its icon, amount, markers and fill).
    static void RegisterTemplate();
    // The panel's canvas, its row at the bottom right of the safe area and the controller.
    static BoosterPanelController& BuildBoosterPanel(engine::Scene& scene);
};

}  // namespace kuvo::BoosterSystem
