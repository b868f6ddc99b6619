/*
 * Checks the typed message keys, partly at compile time and partly through real broadcasts. The
 * static assertions ask whether a key accepts a payload type, and the tests then follow a payload
 * from Broadcast to a listener. Listeners are registered statically and capture test locals by
 * reference, so the fixture removes them after each test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "game/core/events/MessageKeys.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using engine::Messenger;
using engine::MessengerMode;
using engine::Subscription;
using kuvo::BoosterItemType;
namespace MessageKeys = kuvo::MessageKeys;

namespace {

// The requires expression turns an ill-formed Broadcast call into false instead of a build error,
// which lets the assertions below prove that a payload type is refused.
template <typename Key, typename Payload>
concept CanBroadcast = requires(Key key, Payload payload) {
    Messenger::Broadcast(key, payload);
};

using EatKey = decltype(MessageKeys::ON_EAT_ITEM);
static_assert(CanBroadcast<EatKey, MessageKeys::TransformHandle>);
static_assert(!CanBroadcast<EatKey, engine::Transform*>, "scene objects travel as handles");
static_assert(!CanBroadcast<EatKey, engine::Handle<engine::GameObject>>);
static_assert(!CanBroadcast<decltype(MessageKeys::ON_LEVEL_UP), int>);
static_assert(!CanBroadcast<decltype(MessageKeys::ON_TAKE_BOOSTER), int>);
static_assert(!CanBroadcast<decltype(MessageKeys::ON_VIBRATION), float>);
static_assert(!CanBroadcast<decltype(MessageKeys::GAME_START), float>);

class MessageKeysTest : public ::testing::Test {
protected:
    void TearDown() override { Messenger::RemoveAll(); }
};

}  // namespace

TEST_F(MessageKeysTest, AnEatenObjectTravelsAsAHandleThatReadsGoneOnceItIsDestroyed) {
    engine::Scene scene("GameScene");
    scene.MarkLoaded();
    engine::GameObject& carrot = scene.CreateGameObject("Carrot");
    std::vector<engine::Transform*> eaten;
    // Resolve runs when the message is heard, so the same handle gives a pointer the first time
    // and null after the destruction.
    Subscription counter = Messenger::AddListener(
        MessageKeys::ON_EAT_ITEM, [&](const MessageKeys::TransformHandle& item) { eaten.push_back(item.Resolve()); });
    const MessageKeys::TransformHandle handle(carrot.GetTransform());
    Messenger::Broadcast(MessageKeys::ON_EAT_ITEM, handle);
    engine::DestroyImmediate(&carrot);
    Messenger::Broadcast(MessageKeys::ON_EAT_ITEM, handle);  // heard late, after the object went
    ASSERT_EQ(eaten.size(), 2u);
    // This pointer now refers to a destroyed object, so it may be compared with null but not
    // dereferenced.
    EXPECT_NE(eaten[0], nullptr);
    EXPECT_EQ(eaten[1], nullptr);
}

TEST_F(MessageKeysTest, TakenBoosterRequiresAListenerAndCarriesItsType) {
    {
        // No listener exists yet, so REQUIRE_LISTENER must log an error with the key's name. The
        // block ends this expectation before the second log starts counting.
        testing_support::ExpectLog expect(engine::LogLevel::Error, "\"OnTakeBooster\"");
        Messenger::Broadcast(MessageKeys::ON_TAKE_BOOSTER, BoosterItemType::Sunflow, MessengerMode::REQUIRE_LISTENER);
    }
    std::optional<BoosterItemType> taken;
    Subscription controller =
        Messenger::AddListener(MessageKeys::ON_TAKE_BOOSTER, [&](BoosterItemType type) { taken = type; });
    testing_support::ExpectLog log;
    Messenger::Broadcast(MessageKeys::ON_TAKE_BOOSTER, BoosterItemType::Sunflow, MessengerMode::REQUIRE_LISTENER);
    EXPECT_EQ(taken, BoosterItemType::Sunflow);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}
