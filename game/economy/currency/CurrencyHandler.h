#pragma once
// The player's currencies: stars, energy, gems and tokens kept in the inventory record. Adding
// and spending save the record, count toward missions and push the currency's event; energy
// refills one point every TIME_NEXT_ENERGY seconds up to MAX_ENERGY, online and across the time
// the game was closed.
#include "game/core/singleton/Singleton.h"
#include "game/core/types/CurrencyItemType.h"

namespace kuvo {

class CurrencyHandler final : public Singleton<CurrencyHandler> {
public:
    // Adds n (no upper limit; energy may pass its maximum), saves, counts n as collected for
    // missions and pushes the currency's event.
    static void AddCurrency(CurrencyItemType type, int n);
    // Spends `amount` when at least that much is owned (saved, reported, pushed); false and no
    // change otherwise.
    static bool SpendCurrency(CurrencyItemType type, int amount);
    // AddCurrency, remembering the amount as the last one received for the home-screen chips.
    static void AddTempCurrency(CurrencyItemType type, int amount);

    static int TempStarReceived;
    static int TempGemReceived;
    static int TempEnergyReceived;
};

}  // namespace kuvo
