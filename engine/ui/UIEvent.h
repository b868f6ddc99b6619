#pragma once
// The callback lists UI elements raise (a button's click, a toggle's change...).
#include "engine/core/Event.h"

namespace engine {

template <typename... Args>
using UIEvent = Event<Args...>;

}  // namespace engine
