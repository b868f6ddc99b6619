#pragma once
// The player's currencies: stars, energy, gems and tokens kept in the inventory record. Adding
// and spending save the record, count toward missions and push the currency's event; energy
// refills one point every TIME_NEXT_ENERGY seconds up to MAX_ENERGY, online (once a second of
// game time while a handler exists) and across the time the game was closed (once, when the
// handler starts).
//
// The handler lives on its own object in the first scene and survives scene loads, so energy
// refills on every screen (CreateIn). The static operations work without it; an energy change
// made while none exists is caught up by the next handler's start.
#include "engine/core/Routine.h"
#include "game/core/singleton/Singleton.h"
#include "game/core/types/CurrencyItemType.h"

#include <cstdint>

namespace engine {
class Scene;
}

namespace kuvo {

class CurrencyItemDB;

class CurrencyHandler final : public Singleton<CurrencyHandler> {
public:
    CurrencyHandler() { dontDestroyOnLoad = true; }

    // The handler's own object, "CurrencyHandler", in `scene` (the load scene's builder calls it).
    static CurrencyHandler& CreateIn(engine::Scene& scene);

    // ---- Balances and changes -------------------------------------------------------------
    static int TotalGem();
    static int TotalEnergy();  // may stand above MAX_ENERGY after grants
    static int TotalStar();

    // Adds `Amount` (no upper limit: energy may pass its maximum; held within the int range),
    // saves, counts it as collected for missions and pushes the currency's event (none for
    // tokens); for energy, restarts or stops the refill countdown.
    static void AddCurrency(CurrencyItemType itemType, int Amount);
    // Spends `Amount` when at least that much is owned: the balance drops (never below 0), is
    // saved, reported as used and pushed; true. False, with nothing changed, otherwise.
    static bool SpendCurrency(CurrencyItemType itemType, int Amount);
    // AddCurrency, then remembers `Amount` (assigned, not added) as the last amount of star, gem
    // or energy received, for the home-screen chips. The data facade's grants come through here.
    static void AddTempCurrency(CurrencyItemType currencyItemType, int Amount);

    static inline int32_t TempStarReceived = 0;
    static inline int32_t TempGemReceived = 0;
    static inline int32_t TempEnergyReceived = 0;

    // ---- Energy refill --------------------------------------------------------------------
    // Below MAX_ENERGY: (re)starts the online countdown, a fresh 1 s first wait; else stops it.
    void CheckEnergyOnline(int curEnergy);
    // The catch-up for the time since the last refill step: whole 300 s steps become points (up
    // to MAX_ENERGY), the rest shortens the wait for the next one. Nothing at or above the maximum.
    void CheckEnergyOffline();
    void RunRoutineCountdown();
    void StopRoutineCountdown();
    bool IsCountdownRunning() const;

    void Start() override;

private:
    engine::Routine StartUpRoutine();
    engine::Routine CountdownRoutine();
    // The energy entry of the running data store; null (the caller does nothing) without one.
    static CurrencyItemDB* FindEnergy();

    engine::RoutineId countdown;
};

}  // namespace kuvo
