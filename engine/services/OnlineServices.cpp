/*
 * Keeps one process-wide sign-in record and runs each callback before the call returns; Initialize
 * has to come first, or SignInAnonymously reports failure and leaves the record as it was.
 */
#include "engine/services/OnlineServices.h"

namespace engine {

namespace {
struct State {
    bool initialized = false;
    bool signedIn = false;
    std::string playerId;
};
State& GetState() {
    // Never deleted, so it outlasts the destructors of statics at exit.
    static State* state = new State();  // read by objects that may live in statics
    return *state;
}
}  // namespace

void OnlineServices::Initialize(std::function<void(bool, const std::string&)> done) {
    GetState().initialized = true;
    if (done) done(true, {});
}

bool OnlineServices::IsInitialized() { return GetState().initialized; }

void OnlineServices::SignInAnonymously(std::function<void(bool, const std::string&)> done) {
    State& s = GetState();
    if (!s.initialized) {
        if (done) done(false, "the online services are not initialised");
        return;
    }
    s.signedIn = true;
    s.playerId = "local-player";
    if (done) done(true, {});
}

bool OnlineServices::IsSignedIn() { return GetState().signedIn; }
const std::string& OnlineServices::GetPlayerId() { return GetState().playerId; }
// Assigns in place, so a reference taken from GetPlayerId stays valid and then reads empty.
void OnlineServices::Reset() { GetState() = State{}; }

}  // namespace engine
