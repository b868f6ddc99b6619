#pragma once
// The name of a message together with the type of its payload. Keys are declared once, as
// constants, by the code that owns the messages:
//
//   inline constexpr engine::MessageKey<void> GAME_START{"GameStart"};
//   inline constexpr engine::MessageKey<float> ON_LEVEL_UP{"OnLevelUp"};
//
// The Messenger reads the payload type off the key, so a broadcast with another payload type,
// or a listener that can't take it, does not compile. A payload is a plain value; one that names
// scene objects carries Handles, never raw pointers (the listener may run after the object went).
#include <string_view>
#include <type_traits>

namespace engine {

template <typename T> class MessageKey {
public:
    static_assert(std::is_void_v<T> || (std::is_same_v<T, std::decay_t<T>> && !std::is_pointer_v<T>),
                  "a message payload is a plain value type (no reference, no pointer; use a Handle)");
    using Payload = T;

    constexpr explicit MessageKey(std::string_view name) : name(name) {}
    constexpr std::string_view GetName() const { return name; }

private:
    std::string_view name;
};

}  // namespace engine
