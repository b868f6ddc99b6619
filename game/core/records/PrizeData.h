#pragma once
#include "game/core/records/ItemDataSO.h"

#include <cstdint>

namespace kuvo {

// One prize of a daily-reward day or a mission request. `ItemData` points into the item
// catalogue; its InventoryType says how the prize is granted.
struct PrizeData {
    int32_t PrizeAmount = 0;
    const ItemDataSO* ItemData = nullptr;
};

}  // namespace kuvo
