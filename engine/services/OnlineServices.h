#pragma once
// The platform's online services that a store needs before it starts, and the anonymous
// sign-in that follows. On this platform both are local and succeed at once; the callbacks
// still come through the same calls a networked platform would answer later.
#include <functional>
#include <string>

namespace engine {

class OnlineServices {
public:
    // `done(success, message)` runs once the services are up.
    static void Initialize(std::function<void(bool success, const std::string& message)> done);
    static bool IsInitialized();
    // `done(success, message)` once signed in, with no account of the player's own.
    static void SignInAnonymously(std::function<void(bool success, const std::string& message)> done);
    static bool IsSignedIn();
    static const std::string& GetPlayerId();
    // Forgets both (a fresh run: tests).
    static void Reset();
};

}  // namespace engine
