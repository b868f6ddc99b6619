#pragma once
// What the economy plugs into the layers below it, once at boot: the data facade's currency
// grants go through CurrencyHandler::AddTempCurrency, and the state dump gains
//   "currencies":      {"star", "gem", "token", "energy": {"amount", "secondsToNext",
//                        "refillStamp" (UTC ticks), "refillStampUtc", "refilling"}} (null without a data store)
//   "unlimitedEnergy": {"running", "endTime" (the stored local end, null when none), "secondsLeft"}
namespace kuvo {

void RegisterEconomy();

}  // namespace kuvo
