#pragma once
// Store purchases of the authored products. Initialize starts the store connection once at
// start-up; nothing waits for it. Outcomes arrive later as events.
#include "engine/core/SingletonBehaviour.h"

namespace kuvo {

class IAPManager : public engine::PersistentSingleton<IAPManager> {
public:
    static void Initialize();
};

}  // namespace kuvo
