/*
 * Gives each test its own data store, pools and booster panel on top of the player's scene, and
 * puts the static booster state back afterwards. A test normally calls StartWith to own and choose
 * boosters and spawn the player, then Tap to use a slot, then Step or StepSeconds to let time
 * pass. It reads the outcome through Running, Owned, Count and the recorded messages. Step also
 * moves frameTime, which stamps those messages, so frames stepped directly on the scene are not
 * counted in the stamps.
 */
#pragma once
// The player's headless level with boosters: a started data store (so the inventory counts),
// the pools, the booster templates, the in-level panel, and helpers that own, choose and fire
// boosters the way a player does (through the panel's slot) or through the "UseBooster" message.
#include "../player/PlayerFixture.h"

#include "engine/core/Clock.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/boosters/BoosterEffectView.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterPanelController.h"
#include "game/actors/boosters/BoosterSetting.h"
#include "game/actors/boosters/BoosterStates.h"
#include "game/core/DBMapping.h"
#include "game/core/db/DBStore.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/DataManager.h"

#include <map>
#include <vector>

namespace kuvo::booster_test {

using namespace BoosterSystem;
using SaveLoadSystem::BoosterDB;
using SaveLoadSystem::DataManager;

inline const DataStoreCatalogues& Catalogues() {
    // Loaded on the first call and kept for the whole run, so every test's store is built over the
    // same catalogues without reading the content again.
    static const DataStoreCatalogues loaded = [] {
        DataStoreCatalogues c;
        LoadDataStoreCatalogues(GAME_CONTENT_DIR, c);
        return c;
    }();
    return loaded;
}

class BoosterFixture : public player_test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The holders, the debug source and the manager are static, so they are cleared before the
        // new store is built; otherwise a test would start with the boosters of the one before.
        DataManager::ResetHolders();
        BoosterDB::SetDebugBoosterSource(nullptr);
        BoosterManager::ResetState();
        // Kept before a test can call SetTime, so that TearDown can give the same list back.
        shipped = BoosterManager::ListBoosterSettings();
        store = std::make_unique<DBStore>(Catalogues().View());
        store->Initializing();
        DBStore::SetCurrent(store.get());
        DataManager::boosterDB.BoosterSlotUnlock = 3;
        BoosterPanelController::RegisterTemplate();
        RegisterBoosterEffectTemplates();
        scene->AddObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
        scene->StepFrames(1);
        panel = &BoosterPanelController::BuildBoosterPanel(scene->GetScene());
        for (const auto& key : {MessageKeys::NAVMESH_SURFACE_CHANGE, MessageKeys::ON_USE_NAVIGATION_BOOSTER,
                                MessageKeys::ON_END_NAVIGATION_BOOSTER})
            heard.push_back(engine::Messenger::AddListener(key, [this, name = std::string(key.GetName())] {
                messages.push_back({name, frameTime});
            }));
        // This message carries a float, so it needs a listener of its own; the value is dropped
        // and only the name and time are kept.
        heard.push_back(engine::Messenger::AddListener(MessageKeys::CAMERA_SHAKE, [this](float) {
            messages.push_back({"CameraShake", frameTime});
        }));
    }
    void TearDown() override {
        // The listeners capture this, so they go before the scene does and nothing sent during the
        // teardown is recorded.
        heard.clear();
        PlayerFixture::TearDown();
        BoosterManager::SetBoosterSettings(shipped);
        BoosterManager::ResetState();
        // The current store is a plain pointer to the one this fixture owns, so it is cleared
        // before that store is destroyed.
        DBStore::SetCurrent(nullptr);
        DataManager::ResetHolders();
    }

    // Gives the booster a time of its own for the test (a copy of the shipped asset).
    void SetTime(BoosterItemType type, float seconds) {
        std::vector<std::shared_ptr<BoosterSetting>> list;
        for (const auto& s : BoosterManager::ListBoosterSettings()) {
            if (s->boosterType != type) {
                list.push_back(s);
                continue;
            }
            // Only the chosen kind is copied, so the shipped object stays untouched. The cast is
            // not checked: the kind's setting must really be a GeneralBoosterSetting.
            auto copy = std::make_shared<GeneralBoosterSetting>(static_cast<const GeneralBoosterSetting&>(*s));
            copy->Time = seconds;
            list.push_back(copy);
        }
        BoosterManager::SetBoosterSettings(std::move(list));
    }
    const BoosterSetting& Setting(BoosterItemType type) const { return *BoosterManager::GetBoosterSetting(type); }

    int Owned(BoosterItemType t) {
        return store->INVENTORY().GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, CurrencyItemType::None, t)->Amount;
    }
    // Owns `amount` of each kind, chooses them in order and starts the level with them.
    PlayerController& StartWith(std::vector<BoosterItemType> kinds, int amount = 2) {
        // AddBooster takes a difference: with 5 owned and an amount of 2 it is given -3.
        for (BoosterItemType t : kinds) DBMapping::AddBooster(t, amount - Owned(t));
        // The stock has to be read from the inventory before the choices, because a booster
        // without stock is refused.
        BoosterManager::InitializeInventoryBoosters();
        for (BoosterItemType t : kinds) BoosterManager::LocalBoosterFactory->SelectBooster(t, BoosterItemType::None, {});
        PlayerController& p = SpawnPlayer();
        boosters = p.boosterController.Resolve();
        return p;
    }
    // A tap on the panel's slot; the machine enters the state on the next frame.
    void Tap(int slot) {
        panel->ListBoosterItem.at(static_cast<size_t>(slot)).Resolve()->UseBooster();
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The time moves after the frame, so a message sent in the first frame is stamped 0.0
            // and one in the second 0.02.
            scene->StepFrames(1);
            frameTime += 0.02f;
        }
    }
    // Adding a half rounds to the nearest frame: 0.1 seconds gives 5 frames even if the float
    // division lands just under 5.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    BoosterItemType Running() const {
        const BoosterBase* state = boosters != nullptr ? boosters->RunningState() : nullptr;
        return state != nullptr ? state->GetBoosterType() : BoosterItemType::None;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& m : messages) n += m.first == name;
        return n;
    }
    static bool ObstaclesCollide() {
        // Physics keeps the pairs of layers that ignore each other, so the answer is turned round.
        return !engine::Physics::GetIgnoreLayerCollision(
            engine::LayerMask::NameToLayer(PhysicsSettings::PLAYER_LAYER),
            engine::LayerMask::NameToLayer(PhysicsSettings::OBSTACLE_LAYER));
    }

    std::vector<std::shared_ptr<BoosterSetting>> shipped;
    std::unique_ptr<DBStore> store;
    BoosterPanelController* panel = nullptr;
    // Set by StartWith; until then Running answers None.
    BoosterController* boosters = nullptr;
    std::vector<engine::Subscription> heard;
    std::vector<std::pair<std::string, float>> messages;  // name, seconds since the fixture started
    float frameTime = 0.0f;
};

}  // namespace kuvo::booster_test
