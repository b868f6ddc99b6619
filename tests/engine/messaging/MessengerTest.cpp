/*
 * Checks the static Messenger from declaring keys to delivering payloads: order, subscription
 * lifetime, listener modes, type mismatches, changes during a dispatch, throwing handlers and
 * owners destroyed midway. Tests subscribe through typed keys, broadcast, and compare what the
 * handlers recorded in local variables. Logged errors are gathered by a sink that lives as long as
 * its log object. Since listeners are shared by the whole process, the fixture clears them after
 * each test, and compile-time assertions cover the calls that must be rejected.
 */
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/messaging/Messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::MessageKey;
using engine::Messenger;
using engine::MessengerMode;
using engine::Subscription;

namespace {

constexpr MessageKey<void> GAME_START{"GameStart"};
constexpr MessageKey<void> END_GAME{"EndGame"};
constexpr MessageKey<void> LOSE_GAME{"LoseGame"};
constexpr MessageKey<void> CAMERA_SHAKE{"CameraShake"};
constexpr MessageKey<float> ON_LEVEL_UP{"OnLevelUp"};
constexpr MessageKey<int> ON_TAKE_BOOSTER{"OnTakeBooster"};
constexpr MessageKey<int> ON_VIBRATION{"OnVibration"};
// The same text declared with other payload types: only a run-time check can catch these.
constexpr MessageKey<int> ON_LEVEL_UP_AS_INT{"OnLevelUp"};
constexpr MessageKey<void> ON_LEVEL_UP_WITHOUT_PAYLOAD{"OnLevelUp"};

// Collects error messages while alive.
struct ErrorLog {
    ErrorLog() {
        // The sink captures this, so the object must stay at one address while registered; copying
        // or moving it would leave the sink writing to the old one.
        sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    // Runs before the members are destroyed, so no later log message can reach a dead vector.
    ~ErrorLog() { engine::Debug::RemoveSink(sink); }
    bool Contains(std::string_view part) const {
        for (const auto& e : errors) if (e.find(part) != std::string::npos) return true;
        return false;
    }
    int sink = 0;
    std::vector<std::string> errors;
};

class MessengerTest : public ::testing::Test {
protected:
    // Also runs after a failed assertion, so a leftover handler holding references to a finished
    // test's locals can't be called by the next one.
    void TearDown() override { Messenger::RemoveAll(); }
};

}  // namespace

TEST_F(MessengerTest, ListenersHearTheirKeyInOrderWithThePayload) {
    std::vector<std::string> heard;
    Subscription a = Messenger::AddListener(GAME_START, [&] { heard.push_back("a"); });
    Subscription b = Messenger::AddListener(GAME_START, [&] { heard.push_back("b"); });
    // END_GAME is never broadcast here, so a missing "end" shows that keys don't leak into each
    // other.
    Subscription other = Messenger::AddListener(END_GAME, [&] { heard.push_back("end"); });
    Subscription fov = Messenger::AddListener(ON_LEVEL_UP, [&](float v) { heard.push_back(std::to_string(static_cast<int>(v))); });

    Messenger::Broadcast(GAME_START);
    Messenger::Broadcast(ON_LEVEL_UP, 42.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "42"}));
}

TEST_F(MessengerTest, SubscriptionDiesWithItsOwnerAndExplicitRemoveWorksOnce) {
    int calls = 0;
    {
        Subscription scoped = Messenger::AddListener(CAMERA_SHAKE, [&] { ++calls; });
        Messenger::Broadcast(CAMERA_SHAKE);
    }
    Messenger::Broadcast(CAMERA_SHAKE);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Messenger::HasListener(CAMERA_SHAKE));

    Subscription kept = Messenger::AddListener(CAMERA_SHAKE, [&] { ++calls; });
    // Moving hands over the registration and leaves the source inactive, so only one object can
    // end it.
    Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_TRUE(moved.IsActive());
    Messenger::RemoveListener(moved);
    // The listener is already gone, so this second removal must do nothing; calls stays at 1 from
    // the scoped part.
    moved.Remove();
    Messenger::Broadcast(CAMERA_SHAKE);
    EXPECT_EQ(calls, 1);
}

TEST_F(MessengerTest, ModesDecideWhetherAnUnheardBroadcastIsAnError) {
    ErrorLog log;
    Messenger::Broadcast(GAME_START, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(log.errors.empty());
    // Nobody listens to this key yet, so the strict mode must log one error that names it.
    Messenger::Broadcast(ON_TAKE_BOOSTER, 3, MessengerMode::REQUIRE_LISTENER);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.Contains("OnTakeBooster"));

    int heard = 0;
    Subscription s = Messenger::AddListener(ON_TAKE_BOOSTER, [&](int v) { heard = v; });
    Messenger::Broadcast(ON_TAKE_BOOSTER, 5, MessengerMode::REQUIRE_LISTENER);
    EXPECT_EQ(heard, 5);
    // Still the one error from before: a heard broadcast adds none.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(MessengerTest, PayloadTypeMismatchLogsAndSkipsOnlyThatListener) {
    ErrorLog log;
    int asInt = 0;
    bool plainHeard = false;
    float asFloat = 0.0f;
    // All three subscriptions share the text "OnLevelUp" and differ only in payload type. The two
    // mismatched ones come first, so delivery must carry on past them to reach the float listener.
    Subscription wrong = Messenger::AddListener(ON_LEVEL_UP_AS_INT, [&](int v) { asInt = v; });
    Subscription none = Messenger::AddListener(ON_LEVEL_UP_WITHOUT_PAYLOAD, [&] { plainHeard = true; });
    Subscription right = Messenger::AddListener(ON_LEVEL_UP, [&](float v) { asFloat = v; });

    Messenger::Broadcast(ON_LEVEL_UP, 60.5f);
    EXPECT_EQ(asInt, 0);
    EXPECT_FALSE(plainHeard);
    EXPECT_FLOAT_EQ(asFloat, 60.5f);
    // One error for the int listener and one for the listener without payload.
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(log.Contains("OnLevelUp"));
}

TEST_F(MessengerTest, HandlersMayUnsubscribeSubscribeAndBroadcastDuringDispatch) {
    std::vector<std::string> heard;
    // Declared before the first handler because it captures both by reference, though they are
    // filled in later.
    Subscription second;
    Subscription late;
    Subscription first = Messenger::AddListener(END_GAME, [&] {
        heard.push_back("first");
        // The handler goes on using its captures after removing itself, so the messenger must keep
        // the closure alive until the call returns.
        first.Remove();    // itself
        second.Remove();   // a listener not yet called in this dispatch
        late = Messenger::AddListener(END_GAME, [&] { heard.push_back("late"); });
        // Runs to completion inside this handler, which is why "lose" is heard before "third".
        Messenger::Broadcast(LOSE_GAME);
    });
    second = Messenger::AddListener(END_GAME, [&] { heard.push_back("second"); });
    Subscription third = Messenger::AddListener(END_GAME, [&] { heard.push_back("third"); });
    Subscription lose = Messenger::AddListener(LOSE_GAME, [&] { heard.push_back("lose"); });

    Messenger::Broadcast(END_GAME);
    // "second" was removed before its turn, and "late" joined after the dispatch had begun, so
    // neither is heard in this round.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "lose", "third"}));

    heard.clear();
    Messenger::Broadcast(END_GAME);
    // Only "third" and "late" are left, in the order they subscribed.
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "late"}));
}

TEST_F(MessengerTest, NestedBroadcastOfTheSameKeyRunsEachLevelOverItsOwnSnapshot) {
    int depth = 0;
    int calls = 0;
    Subscription s = Messenger::AddListener(ON_VIBRATION, [&](int strength) {
        ++calls;
        // Strength 1 raises depth to 1 and sends 2, which raises depth to 2 and sends 3; that call
        // finds depth at its limit and stops, giving three calls.
        if (depth < 2) { ++depth; Messenger::Broadcast(ON_VIBRATION, strength + 1); }
    });
    Messenger::Broadcast(ON_VIBRATION, 1);
    EXPECT_EQ(calls, 3);
}

TEST_F(MessengerTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    ErrorLog log;
    bool after = false;
    // Subscribed first, so the exception is thrown before the good listener has had its turn.
    Subscription bad = Messenger::AddListener(GAME_START, [] { throw std::runtime_error("boom"); });
    Subscription good = Messenger::AddListener(GAME_START, [&] { after = true; });
    EXPECT_NO_THROW(Messenger::Broadcast(GAME_START));
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("boom"));
}

// A wrong payload must not compile; these name the calls that must be rejected.
template <typename Key, typename Payload>
concept CanBroadcast = requires(Key key, Payload payload) { Messenger::Broadcast(key, payload); };
// A separate concept is needed because a key without payload is broadcast with one argument, a
// form the two-argument concept can't express.
template <typename Key>
concept CanBroadcastNothing = requires(Key key) { Messenger::Broadcast(key); };
static_assert(CanBroadcast<MessageKey<float>, float>);
// An ordinary float parameter would accept an int silently, so the overload itself has to refuse
// conversions.
static_assert(!CanBroadcast<MessageKey<float>, int>, "no conversion: the key's own type only");
static_assert(!CanBroadcast<MessageKey<float>, double>);
static_assert(!CanBroadcast<MessageKey<int>, float>);
static_assert(!CanBroadcast<MessageKey<void>, int>, "a message without payload takes none");
static_assert(!CanBroadcastNothing<MessageKey<int>>, "a message with a payload needs one");
static_assert(CanBroadcastNothing<MessageKey<void>>);

TEST_F(MessengerTest, OwnedListenerIsNotCalledOnceItsOwnerIsDestroyed) {
    engine::Scene scene("Level");
    scene.MarkLoaded();
    engine::GameObject& camera = scene.CreateGameObject("Camera");
    engine::GameObject& hud = scene.CreateGameObject("Hud");
    std::vector<std::string> heard;
    Subscription shake = Messenger::AddListener(CAMERA_SHAKE, camera, [&] {
        heard.push_back("camera");
        engine::Destroy(&hud);   // during the broadcast: the HUD's turn never comes
    });
    // Listens to another key than the one being broadcast when the HUD dies, so the later
    // ON_LEVEL_UP shows that the owner check covers all its subscriptions.
    Subscription zoom = Messenger::AddListener(ON_LEVEL_UP, hud, [&](float) { heard.push_back("hud zoom"); });
    Subscription hudShake = Messenger::AddListener(CAMERA_SHAKE, hud, [&] { heard.push_back("hud"); });

    Messenger::Broadcast(CAMERA_SHAKE);
    Messenger::Broadcast(ON_LEVEL_UP, 50.0f);
    EXPECT_EQ(heard, std::vector<std::string>{"camera"});
    // hudShake is still held here, yet no longer counts because its owner is destroyed; only the
    // camera's listener remains.
    EXPECT_EQ(Messenger::ListenerCount(CAMERA_SHAKE), 1);
    EXPECT_FALSE(Messenger::HasListener(ON_LEVEL_UP));
}
