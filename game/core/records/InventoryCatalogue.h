#pragma once
// Reading the item catalogue (content/items.json) and item references of other catalogues.
#include "game/core/content/AssetReader.h"
#include "game/core/records/ItemDataSO.h"

namespace kuvo {

// Fills `out` from the parsed catalogue; problems are recorded by `reader`, faulty entries skipped.
void ReadInventoryCatalogue(const Json& root, AssetReader& reader, InventoryDataSO& out);

// An item reference {"InventoryType": kind, "Type": member of that kind's enumeration}, as
// prizes and chest rewards name their item, read with the reader's path at the reference.
// Null (problem recorded) when nothing matches.
const ItemDataSO* ResolveItemReference(const InventoryDataSO& catalogue, const Json& reference, AssetReader& reader);

}  // namespace kuvo
