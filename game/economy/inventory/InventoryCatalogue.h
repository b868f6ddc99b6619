#pragma once
// Reading the item catalogue (content/items.json) and item references of other catalogues.
#include "game/core/db/CatalogueReader.h"
#include "game/economy/inventory/ItemDataSO.h"

namespace kuvo {

// Fills `out` from the parsed catalogue; problems are logged through `reader`.
void ReadInventoryCatalogue(const nlohmann::json& root, CatalogueReader& reader, InventoryDataSO& out);

// An item reference {"InventoryType": kind, "Type": member of that kind's enumeration}, as
// prizes and chest rewards name their item. Null (problem logged) when nothing matches.
const ItemDataSO* ResolveItemReference(const InventoryDataSO& catalogue, const nlohmann::json& reference,
                                       CatalogueReader& reader, std::string_view where);

}  // namespace kuvo
