#include "engine/core/Debug.h"
#include "engine/messaging/Messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Messenger;
using engine::MessengerMode;
using engine::Subscription;

namespace {

// Collects error messages while alive.
struct ErrorLog {
    ErrorLog() {
        sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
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
    void TearDown() override { Messenger::RemoveAll(); }
};

}  // namespace

TEST_F(MessengerTest, ListenersHearTheirKeyInOrderWithThePayload) {
    std::vector<std::string> heard;
    Subscription a = Messenger::AddListener("GameStart", [&] { heard.push_back("a"); });
    Subscription b = Messenger::AddListener("GameStart", [&] { heard.push_back("b"); });
    Subscription other = Messenger::AddListener("EndGame", [&] { heard.push_back("end"); });
    Subscription fov = Messenger::AddListener<float>("OnLevelUp", [&](float v) { heard.push_back(std::to_string(static_cast<int>(v))); });

    Messenger::Broadcast("GameStart");
    Messenger::Broadcast<float>("OnLevelUp", 42.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "42"}));
}

TEST_F(MessengerTest, SubscriptionDiesWithItsOwnerAndExplicitRemoveWorksOnce) {
    int calls = 0;
    {
        Subscription scoped = Messenger::AddListener("CameraShake", [&] { ++calls; });
        Messenger::Broadcast("CameraShake");
    }
    Messenger::Broadcast("CameraShake");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Messenger::HasListener("CameraShake"));

    Subscription kept = Messenger::AddListener("CameraShake", [&] { ++calls; });
    Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_TRUE(moved.IsActive());
    Messenger::RemoveListener(moved);
    moved.Remove();
    Messenger::Broadcast("CameraShake");
    EXPECT_EQ(calls, 1);
}

TEST_F(MessengerTest, ModesDecideWhetherAnUnheardBroadcastIsAnError) {
    ErrorLog log;
    Messenger::Broadcast("GameStart", MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(log.errors.empty());
    Messenger::Broadcast<int>("OnTakeBooster", 3, MessengerMode::REQUIRE_LISTENER);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.Contains("OnTakeBooster"));

    int heard = 0;
    Subscription s = Messenger::AddListener<int>("OnTakeBooster", [&](int v) { heard = v; });
    Messenger::Broadcast<int>("OnTakeBooster", 5, MessengerMode::REQUIRE_LISTENER);
    EXPECT_EQ(heard, 5);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(MessengerTest, PayloadTypeMismatchLogsAndSkipsOnlyThatListener) {
    ErrorLog log;
    int asInt = 0;
    bool plainHeard = false;
    float asFloat = 0.0f;
    Subscription wrong = Messenger::AddListener<int>("OnLevelUp", [&](int v) { asInt = v; });
    Subscription none = Messenger::AddListener("OnLevelUp", [&] { plainHeard = true; });
    Subscription right = Messenger::AddListener<float>("OnLevelUp", [&](float v) { asFloat = v; });

    Messenger::Broadcast<float>("OnLevelUp", 60.5f);
    EXPECT_EQ(asInt, 0);
    EXPECT_FALSE(plainHeard);
    EXPECT_FLOAT_EQ(asFloat, 60.5f);
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(log.Contains("OnLevelUp"));
}

TEST_F(MessengerTest, HandlersMayUnsubscribeSubscribeAndBroadcastDuringDispatch) {
    std::vector<std::string> heard;
    Subscription second;
    Subscription late;
    Subscription first = Messenger::AddListener("EndGame", [&] {
        heard.push_back("first");
        first.Remove();    // itself
        second.Remove();   // a listener not yet called in this dispatch
        late = Messenger::AddListener("EndGame", [&] { heard.push_back("late"); });
        Messenger::Broadcast("LoseGame");
    });
    second = Messenger::AddListener("EndGame", [&] { heard.push_back("second"); });
    Subscription third = Messenger::AddListener("EndGame", [&] { heard.push_back("third"); });
    Subscription lose = Messenger::AddListener("LoseGame", [&] { heard.push_back("lose"); });

    Messenger::Broadcast("EndGame");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "lose", "third"}));

    heard.clear();
    Messenger::Broadcast("EndGame");
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "late"}));
}

TEST_F(MessengerTest, NestedBroadcastOfTheSameKeyRunsEachLevelOverItsOwnSnapshot) {
    int depth = 0;
    int calls = 0;
    Subscription s = Messenger::AddListener<int>("OnVibration", [&](int strength) {
        ++calls;
        if (depth < 2) { ++depth; Messenger::Broadcast<int>("OnVibration", strength + 1); }
    });
    Messenger::Broadcast<int>("OnVibration", 1);
    EXPECT_EQ(calls, 3);
}

TEST_F(MessengerTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    ErrorLog log;
    bool after = false;
    Subscription bad = Messenger::AddListener("GameStart", [] { throw std::runtime_error("boom"); });
    Subscription good = Messenger::AddListener("GameStart", [&] { after = true; });
    EXPECT_NO_THROW(Messenger::Broadcast("GameStart"));
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("boom"));
}
