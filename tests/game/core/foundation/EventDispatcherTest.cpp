/*
 * Exercises the dispatcher that keeps a chain of callbacks for an event id and runs them on Push
 * with an optional std::any payload. Register returns a subscription that RemoveCallback takes
 * back, while RemoveEvent and RemoveAll clear whole chains. The chains are static and the
 * callbacks capture test locals by reference, so the fixture empties everything after each test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/events/EventDispatcher.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using kuvo::EventDispatcher;
using kuvo::EventId;

namespace {
class EventDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override { EventDispatcher::RemoveAll(); }
};
}  // namespace

TEST_F(EventDispatcherTest, ChainRunsInRegistrationOrderAndTwiceForADoubleRegistration) {
    std::vector<std::string> heard;
    auto chip = [&](const std::any&) { heard.push_back("chip"); };
    auto first = EventDispatcher::Register(EventId::CurrencyStar, chip);
    auto second = EventDispatcher::Register(EventId::CurrencyStar, [&](const std::any& data) {
        heard.push_back(data.has_value() ? "data" : "empty");
    });
    // Registering the same callable again is not merged with the first: it gets its own place at
    // the end, hence chip, empty, chip.
    auto again = EventDispatcher::Register(EventId::CurrencyStar, chip);
    auto gem = EventDispatcher::Register(EventId::CurrencyGem, [&](const std::any&) { heard.push_back("gem"); });

    EventDispatcher::Push(EventId::CurrencyStar);
    EXPECT_EQ(heard, (std::vector<std::string>{"chip", "empty", "chip"}));
    heard.clear();
    EventDispatcher::Push(EventId::CurrencyToken);   // nobody listens: nothing happens
    EventDispatcher::Push(EventId::CurrencyGem, std::any(3));
    EXPECT_EQ(heard, (std::vector<std::string>{"gem"}));
}

TEST_F(EventDispatcherTest, RemoveCallbackTakesOneRegistrationAndDropsAnEmptyEntry) {
    int calls = 0;
    auto first = EventDispatcher::Register(EventId::CurrencyEnergy, [&](const std::any&) { ++calls; });
    // Adding 10 instead of 1 tells the callbacks apart: a final 1 means only the first ran, 10
    // only the second and 11 both.
    auto second = EventDispatcher::Register(EventId::CurrencyEnergy, [&](const std::any&) { calls += 10; });
    EventDispatcher::RemoveCallback(EventId::CurrencyEnergy, second);
    EventDispatcher::RemoveCallback(EventId::CurrencyEnergy, second);         // already gone
    EventDispatcher::RemoveCallback(EventId::CurrencyGem, first);             // wrong id: nothing
    EventDispatcher::Push(EventId::CurrencyEnergy);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(EventDispatcher::HasExistEvent(EventId::CurrencyEnergy));
    EventDispatcher::RemoveCallback(EventId::CurrencyEnergy, first);
    // The entry goes together with its last callback, so the id no longer counts as existing.
    EXPECT_FALSE(EventDispatcher::HasExistEvent(EventId::CurrencyEnergy));
}

TEST_F(EventDispatcherTest, RemoveEventSilencesEveryChipOfThatCurrency) {
    int chipA = 0, chipB = 0;
    auto a = EventDispatcher::Register(EventId::CurrencyStar, [&](const std::any&) { ++chipA; });
    auto b = EventDispatcher::Register(EventId::CurrencyStar, [&](const std::any&) { ++chipB; });
    EventDispatcher::RemoveEvent(EventId::CurrencyStar);   // chip A destroyed
    EventDispatcher::Push(EventId::CurrencyStar);
    // Neither counter can go down, so a zero sum proves that both callbacks stayed silent.
    EXPECT_EQ(chipA + chipB, 0);
    EXPECT_FALSE(EventDispatcher::HasExistEvent(EventId::CurrencyStar));
}

TEST_F(EventDispatcherTest, CallbacksMayChangeTheChainDuringAPush) {
    std::vector<std::string> heard;
    // The first callback captures this by reference before it has a value, so it must be assigned
    // before the push that makes that callback use it.
    engine::Subscription later;
    engine::Subscription added;
    auto first = EventDispatcher::Register(EventId::CurrencyGem, [&](const std::any&) {
        heard.push_back("first");
        EventDispatcher::RemoveCallback(EventId::CurrencyGem, later);
        added = EventDispatcher::Register(EventId::CurrencyGem, [&](const std::any&) { heard.push_back("added"); });
    });
    later = EventDispatcher::Register(EventId::CurrencyGem, [&](const std::any&) { heard.push_back("later"); });
    EventDispatcher::Push(EventId::CurrencyGem);
    // A callback removed before its turn in the running push is not called, and one added during
    // the push does not join it.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    heard.clear();
    EventDispatcher::RemoveAll();
    EventDispatcher::Push(EventId::CurrencyGem);
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventDispatcherTest, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
    engine::Scene scene("Home");
    scene.MarkLoaded();
    engine::GameObject& chip = scene.CreateGameObject("StarChip");
    engine::GameObject& other = scene.CreateGameObject("OtherChip");
    int dead = 0, alive = 0;
    auto deadChip = EventDispatcher::Register(EventId::CurrencyStar, chip, [&](const std::any&) { ++dead; });
    auto aliveChip = EventDispatcher::Register(EventId::CurrencyStar, other, [&](const std::any&) { ++alive; });
    engine::DestroyImmediate(&chip);
    EventDispatcher::Push(EventId::CurrencyStar);
    EXPECT_EQ(dead, 0);
    EXPECT_EQ(alive, 1);
    // The dead listener is gone from the chain by the time the push is over, not merely skipped,
    // so only the one of OtherChip is counted.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventId::CurrencyStar), 1);
}

TEST_F(EventDispatcherTest, AFailingCallbackIsLoggedAndTheRestOfTheChainRuns) {
    kuvo::test::ErrorLog log;
    bool after = false;
    auto broken = EventDispatcher::Register(EventId::CurrencyEnergy, [](const std::any&) { throw std::runtime_error("chip broke"); });
    auto next = EventDispatcher::Register(EventId::CurrencyEnergy, [&](const std::any&) { after = true; });
    // Push catches the exception, logs its text as an error and goes on with the next callback.
    // The log must exist before the push to hear it.
    EXPECT_NO_THROW(EventDispatcher::Push(EventId::CurrencyEnergy));
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("chip broke"));
}
