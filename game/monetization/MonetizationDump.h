#pragma once
// The ads' and the store's members of the play driver's state dump:
//   "ads":   {"initialized", "adapter", "adapterReady", "pacing": {"started", "secondsLeft", "length",
//             "interstitialDue", "adBreakDue"}, "bannerShowing", "loaded": {"Banner", "Interstial",
//             "Reward", "InterstialReward"}, "request", "screen": {"networkReady", "showing", ...}}
//   "store": {"initialized", "ready", "products": [{"ProductID", "kind", "purchaseType", "price"}],
//             "pending": [{"TransactionId", "ProductId"}], "purchasing", "confirming"}
// Each registration lasts as long as the component that keeps it.
#include "engine/driver/DriverRegistration.h"

#include <nlohmann/json.hpp>

namespace kuvo::MonetizationDump {

[[nodiscard]] engine::DriverRegistration RegisterAds();
[[nodiscard]] engine::DriverRegistration RegisterStore();

void WriteAds(nlohmann::ordered_json& out);
void WriteStore(nlohmann::ordered_json& out);

}  // namespace kuvo::MonetizationDump
