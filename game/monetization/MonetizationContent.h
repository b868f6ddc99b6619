#pragma once
// The authored content of ads and purchases, read through the game's content reader:
//   ads.json               the ad facade's switches and its adapter list (AdmobService entries
//                          with their ad-unit ids, none a real network's);
//   local_ad_network.json  fill rates, delays and lengths of the local ad network;
//   products.json          the product catalogue (InAppPurchaseSetting);
//   local_store.json       the local store's switches, delays and rates.
// Every reader records its problems on the reader and keeps defaults for what it can't use.
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalStore.h"
#include "game/core/content/AssetReader.h"
#include "game/core/content/ContentValidator.h"
#include "game/monetization/AdService.h"
#include "game/monetization/InAppPurchaseSetting.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

struct AdSettings {
    bool UseTestAd = false;
    bool UseInterstialRewardAd = true;
    std::vector<std::shared_ptr<AdService>> ListAdService;  // adapters without a network yet

    // An adapter of an unknown "$type" is skipped with a problem.
    static AdSettings Read(const Json& document, AssetReader& reader);
};

std::optional<AdSettings> LoadAdSettings(const std::filesystem::path& contentDir, AssetReader& reader);
engine::LocalAdNetworkSettings LoadLocalAdNetworkSettings(const std::filesystem::path& contentDir, AssetReader& reader);
engine::LocalStoreSettings LoadLocalStoreSettings(const std::filesystem::path& contentDir, AssetReader& reader);

// What the local store sells: each store-sold product under both its store ids, at its price.
std::vector<engine::LocalStoreItem> LocalStoreCatalogue(const InAppPurchase::InAppPurchaseSetting& catalogue);

// The checks of the four files: each reads without problems, and the catalogue's rules hold
// (no negative price, known kinds, unique ids, store ids for store products, lines for packages).
void AddMonetizationChecks(ContentValidator& validator);
// The catalogue rules alone, for a catalogue already read.
std::vector<std::string> CheckProductCatalogue(const InAppPurchase::InAppPurchaseSetting& catalogue);

}  // namespace kuvo
