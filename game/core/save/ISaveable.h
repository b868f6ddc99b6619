#pragma once
// What every saved record carries: its `Id`. Nothing assigns it, so it stays empty; it is
// written first in every record's text.
#include "game/core/SerializableGuid.h"

namespace kuvo::SaveLoadSystem {

struct ISaveable {
    SerializableGuid Id;
};

}  // namespace kuvo::SaveLoadSystem
