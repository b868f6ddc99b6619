#pragma once
// The input layer's callback lists (an action's started/performed/canceled, the input reader's events).
#include "engine/core/Event.h"

namespace engine {

template <typename... Args>
using InputEvent = Event<Args...>;

}  // namespace engine
