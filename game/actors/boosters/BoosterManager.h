#pragma once
// The booster catalogue and the three lists that carry a booster from the inventory into a level
// and back:
// - the stock: the owned amount of each kind, copied from the inventory (which stays the truth);
// - the loadout: the boosters chosen for the next level, saved in the booster record;
// - the in-play list: one PlayerBooster per loadout entry while a level runs.
// The local player's factory (LocalBoosterFactory) works on the booster record's own stock and
// loadout lists, so its changes are part of the record and written at the record's next save;
// in debug-booster mode its stock is a list of its own at 100 per kind that is never saved.
//
//   BoosterManager::InitializeInventoryBoosters();              // start-up, and the option list
//   BoosterManager::LocalBoosterFactory->SelectBooster(type, BoosterItemType::None, {});
//   BoosterManager::InitializeLocalPlayerBoosters();            // the level's start
//   BoosterManager::LocalBoosterFactory->UseBooster(type, {});  // a use in play
#include "game/actors/boosters/BoosterSetting.h"
#include "game/core/save/BoosterDB.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace kuvo::BoosterSystem {

using BoosterData = SaveLoadSystem::BoosterData;

// One booster kind in play.
class PlayerBooster {
public:
    PlayerBooster(std::string id, std::shared_ptr<BoosterSetting> setting, int amount);

    std::string PlayerID;
    BoosterItemType boosterType = BoosterItemType::None;
    std::shared_ptr<BoosterSetting> boosterSetting;
    int Amount = 0;  // uses left in this level

    void AddBooster(int value) { Amount += value; }
    // One use fewer and true when one was left; false (and nothing changes) otherwise.
    bool UseBooster();
    // The setting when `type` is this booster's kind; none otherwise.
    std::shared_ptr<BoosterSetting> GetBoosterSetting(BoosterItemType type) const;
};

struct PlayerBoosterData {
    std::shared_ptr<BoosterSetting> boosterSetting;
    int Amount = 0;
};

class BoosterManager {
public:
    class BoosterFactory {
    public:
        class Builder {
        public:
            Builder& With(std::string id, std::vector<BoosterData>* loadout, std::vector<BoosterData>* stock);
            Builder& With(std::string id, std::vector<PlayerBoosterData> datas);
            // A stock the factory keeps for itself (the debug stock, never saved).
            Builder& WithOwnStock(std::vector<BoosterData> ownStock);
            // The per-id form when player data was given, else the local form.
            std::unique_ptr<BoosterFactory> Build();

        private:
            std::string id;
            std::vector<BoosterData>* boosterDatas = nullptr;
            std::vector<BoosterData>* useBoosterDatas = nullptr;
            std::vector<PlayerBoosterData> playerBoosterDatas;
            std::optional<std::vector<BoosterData>> ownStock;
        };

        std::string PlayerID;

        // Stores a pre-level choice for the slot holding `currentBoosterType` (None: an empty
        // slot): replaces that slot's entry in place or appends. Nothing is stored without stock
        // or when the loadout already holds more than three entries; the loadout is saved in
        // every case. `callback` receives `currentBoosterType` when the choice was stored.
        void SelectBooster(BoosterItemType selectBoosterType, BoosterItemType currentBoosterType,
                           const std::function<void(BoosterItemType)>& callback);
        // Removes every loadout entry of that kind; nothing goes back to the stock, nothing is saved.
        void RemoveUseBooster(BoosterItemType boosterType);
        std::vector<BoosterData>& GetSelectBoosters();
        const std::vector<BoosterData>& GetStock() const;
        // The in-play list anew from the loadout.
        void InitializePlayerBoosters();
        // The refill, then the in-play list.
        std::vector<PlayerBooster>& GetPlayerBoosters();
        const std::vector<PlayerBooster>& ListPlayerBoosters() const { return ListPlayerBooster; }
        // One use of that kind in play, then the spend from loadout, stock and inventory.
        void UseBooster(BoosterItemType boosterType, const std::function<void(bool)>& callback);
        void SpendBooster(BoosterItemType boosterType);
        // One use more in play (a new in-play entry when the kind had none); nothing else changes.
        void TakeBooster(BoosterItemType boosterType, const std::function<void(bool)>& callback);
        // Used-up in-play entries take one from the stock where it remains; the loadout is saved.
        void ReloadPlayerSelectBoosters();
        // The stock anew from the inventory; loadout entries at 0 refilled where stock remains,
        // the rest dropped; the loadout is saved.
        void ReloadBoosterData();

    private:
        friend class Builder;
        BoosterFactory() = default;
        std::vector<BoosterData>& Stock();
        std::vector<BoosterData>& Loadout();

        std::vector<BoosterData>* stock = nullptr;    // the record's list, or ownStock
        std::vector<BoosterData>* loadout = nullptr;  // the record's list, or ownLoadout
        std::vector<BoosterData> ownStock;
        std::vector<BoosterData> ownLoadout;
        std::vector<PlayerBoosterData> playerBoosterDatas;
        std::vector<PlayerBooster> ListPlayerBooster;
    };

    // ---- The catalogue ----
    // The boosters offered, in option-list order; read from content on first use.
    static const std::vector<std::shared_ptr<BoosterSetting>>& ListBoosterSettings();
    // Replaces the catalogue (tests, content reloads).
    static void SetBoosterSettings(std::vector<std::shared_ptr<BoosterSetting>> settings);
    // The first asset of that kind, or none.
    static std::shared_ptr<BoosterSetting> GetBoosterSetting(BoosterItemType type);

    // ---- Factories ----
    static inline std::unique_ptr<BoosterFactory> LocalBoosterFactory;
    static inline std::map<std::string, std::unique_ptr<BoosterFactory>> DictBoosterFactory;

    // A new local factory from the inventory and the saved loadout.
    static void InitializeInventoryBoosters();
    // A fresh stock from the inventory, stored as the record's stock (saved); the debug stock in
    // debug-booster mode (the record is left alone).
    static std::vector<BoosterData> GetListBoosterData();
    static void InitializeLocalPlayerBoosters();
    static void InitializePlayerBoosters(const std::string& id, std::vector<PlayerBoosterData> datas);
    static BoosterFactory* GetBoosterFactory(const std::string& id);
    // The chosen boosters into the level-start analytics batch.
    static void LogBoosterItemEvents();

    // Forgets the factories (a fresh program: tests).
    static void ResetState();

    // A kind with no asset, as the error that building an in-play entry for it logs.
    static constexpr const char* MISSING_SETTING = "Can't find BoosterSetting of booster {}";

private:
    static std::vector<BoosterData>& DebugStock();
};

}  // namespace kuvo::BoosterSystem
