#pragma once
// Whether the game's loading window is up, for `wait-scene` and the dump's "loadingWindow"
// member. The loading window registers a query when it wakes and keeps the registration as a
// member; with none registered the window reads as closed.
//
//   driverQuery = engine::LoadingWindowQuery::Register([this] { return IsShowing(); });
//
// One query answers at a time: a later registration takes over, and when it goes the earlier
// one (if still alive) answers again.
#include "engine/driver/DriverRegistration.h"

#include <functional>

namespace engine {

class LoadingWindowQuery {
public:
    [[nodiscard]] static DriverRegistration Register(std::function<bool()> isUp);
    static bool IsUp();
};

}  // namespace engine
