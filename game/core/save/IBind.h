#pragma once
// A scene component that takes a saved record of type TData (SaveLoadManager::Bind hands it
// one): its identity, and what it does with the record.
#include "game/core/SerializableGuid.h"

namespace kuvo::SaveLoadSystem {

template <class TData> class IBind {
public:
    virtual ~IBind() = default;
    virtual SerializableGuid GetId() const = 0;
    virtual void Bind(const TData& data) = 0;
};

}  // namespace kuvo::SaveLoadSystem
