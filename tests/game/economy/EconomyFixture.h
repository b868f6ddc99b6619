#pragma once
// A started data store on the shipped catalogues, made current as the DBController makes it, over
// a headless scene; a UTC clock the test moves by hand; counts of the store's writes per key and
// of the currency bus's pushes per id.
#include "engine/core/Clock.h"
#include "engine/messaging/Messenger.h"
#include "game/core/DBMapping.h"
#include "game/core/db/DBStore.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/records/MissionDB.h"
#include "game/core/save/DataManager.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "tests/game/core/db/DBTestSupport.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace economy_test {

using namespace kuvo;

class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<testing_support::TestScene>();
        now = db_test::MondayTicks();
        engine::Clock::SetUtcNowSource([this] { return now; });
        engine::Clock::SetLocalOffsetOverride(&UTC_OFFSET);  // local time reads as UTC
        SaveLoadSystem::DataManager::ResetHolders();
        store = std::make_unique<DBStore>(db_test::ShippedCatalogues().View());
        store->Initializing();
        DBStore::SetCurrent(store.get());
        DBStore::SetWriteObserver([this](std::string_view key) { ++writes[std::string(key)]; });
        for (EventId id :
             {EventId::CurrencyStar, EventId::CurrencyEnergy, EventId::CurrencyGem, EventId::CurrencyToken})
            busListeners.push_back(EventDispatcher::Register(id, [this, id](const std::any&) { ++pushes[id]; }));
    }

    void TearDown() override {
        busListeners.clear();
        EventDispatcher::RemoveAll();
        engine::Messenger::RemoveAll();
        DBMapping::SetTempCurrencyHandler(nullptr);
        DBStore::SetWriteObserver({});
        DBStore::SetCurrent(nullptr);
        store.reset();
        scene.reset();
        CurrencyHandler::TempStarReceived = CurrencyHandler::TempGemReceived = CurrencyHandler::TempEnergyReceived = 0;
        SaveLoadSystem::DataManager::ResetHolders();
        engine::Clock::SetLocalOffsetOverride(nullptr);
        engine::Clock::SetUtcNowSource(nullptr);
    }

    CurrencyItemDB& Currency(CurrencyItemType type) { return *store->INVENTORY().GetCurrency(type); }
    void SetEnergy(int amount, float secondsToNext, int64_t stamp) {
        CurrencyItemDB& energy = Currency(CurrencyItemType::Energy);
        energy.Amount = amount;
        energy.ElapsedRecoveryTime = secondsToNext;
        energy.LastRecoveryTick = stamp;
        store->INVENTORY().Save();
        writes.clear();
        pushes.clear();
    }
    // The mission counter of a currency, in the record's total list (0 when there is none).
    int Progress(QuestType quest, CurrencyItemType type) {
        ProgressKey key;
        key.QuestType = quest;
        key.CollectionType = CollectionType::Currency;
        key.CurrencyType = type;
        for (const ProgressQuestDB& counter : store->MISSION().LstTotalProgressDB)
            if (counter.Matches(key)) return counter.Progress;
        return 0;
    }
    // The balance a restart reads back from the preference store.
    int StoredAmount(CurrencyItemType type) {
        int amount = 0;
        {
            DBStore again(db_test::ShippedCatalogues().View());
            again.Initializing();  // it becomes the current store while it starts
            amount = again.INVENTORY().GetCurrency(type)->Amount;
        }
        DBStore::SetCurrent(store.get());
        return amount;
    }
    void StepSeconds(float seconds) { scene->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static constexpr int64_t SECOND = engine::Clock::TICKS_PER_SECOND;
    static inline const int64_t UTC_OFFSET = 0;
    std::unique_ptr<testing_support::TestScene> scene;
    std::unique_ptr<DBStore> store;
    int64_t now = 0;
    std::map<std::string, int> writes;
    std::map<EventId, int> pushes;
    std::vector<engine::Subscription> busListeners;
};

}  // namespace economy_test
