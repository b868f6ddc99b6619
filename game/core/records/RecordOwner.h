#pragma once
// The store that holds the live meta-game records (the data store). A record it holds reaches it
// through its link: to save itself whole, exactly as handing the record to the store's setter
// does, and to find what its own rules need (the catalogues, the player's stars, the day's
// mission check). A record that no store holds, made by a test or outliving its store, has an
// empty link: its saves and catalogue lookups log and change nothing.
#include <memory>
#include <utility>

namespace kuvo {

class InventoryDB;
class InventoryDataSO;
class MapScrollingDB;
class MissionDB;
class MissionDataSO;

class RecordOwner {
public:
    // The setters: keep the given record as the held one and write it at once.
    virtual void SetMAP_SCROLLING(const MapScrollingDB& record) = 0;
    virtual void SetINVENTORY(const InventoryDB& record) = 0;
    virtual void SetMISSION(const MissionDB& record) = 0;
    virtual InventoryDB& INVENTORY() = 0;
    // The authored catalogues the records are built from; null when none is assigned.
    virtual const InventoryDataSO* GetInventoryCatalogue() const = 0;
    virtual const MissionDataSO* GetMissionCatalogue() const = 0;
    // The missions' new-day check (a new UTC date renews the daily quests).
    virtual void CheckLoginNewDayMission() = 0;

protected:
    ~RecordOwner() = default;
};

// A record's link to the store holding it; weak, so it is empty once the store is gone. A copy
// made from a held record still points at that store (handing the copy to Save then replaces the
// held record, as the setter does); assigning another record into a held one leaves it held by
// its own store.
class RecordOwnerLink {
public:
    RecordOwnerLink() = default;
    explicit RecordOwnerLink(std::weak_ptr<RecordOwner> store) : owner(std::move(store)) {}
    RecordOwnerLink(const RecordOwnerLink&) = default;
    RecordOwnerLink(RecordOwnerLink&&) noexcept = default;
    RecordOwnerLink& operator=(const RecordOwnerLink& other) {
        if (owner.expired()) owner = other.owner;
        return *this;
    }
    RecordOwnerLink& operator=(RecordOwnerLink&& other) noexcept {
        return *this = static_cast<const RecordOwnerLink&>(other);
    }

    // The store, or null when there is none (any more).
    RecordOwner* Find() const { return owner.lock().get(); }
    // Binds the record to `store` whatever it was bound to before: the store adopting its records.
    void Rebind(const RecordOwnerLink& store) { owner = store.owner; }

private:
    std::weak_ptr<RecordOwner> owner;
};

}  // namespace kuvo
