#include "game/economy/currency/CurrencyHandler.h"

namespace kuvo {

int CurrencyHandler::TempStarReceived = 0;
int CurrencyHandler::TempGemReceived = 0;
int CurrencyHandler::TempEnergyReceived = 0;

void CurrencyHandler::AddCurrency(CurrencyItemType, int) {}
bool CurrencyHandler::SpendCurrency(CurrencyItemType, int) { return false; }
void CurrencyHandler::AddTempCurrency(CurrencyItemType, int) {}

}  // namespace kuvo
