/*
 * Checks that the static call and the ON_VIBRATION message both end in one heavy haptic impact,
 * and that the saved switch, a disabled component or a lack of any instance silences them. Pulses
 * are counted twice, by VibrationMG and by the engine's Haptics, so a pulse that is counted but
 * not passed on shows up. Those counts, the saved settings and the messenger's listeners are
 * static, so the fixture clears them around each test.
 */
#include "engine/driver/StateDump.h"
#include "engine/messaging/Messenger.h"
#include "engine/services/Haptics.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/save/DataManager.h"
#include "game/ui/haptics/VibrationMG.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

using SaveLoadSystem::DataManager;

class VibrationMGTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::ResetHolders();
        VibrationMG::ResetPulseCount();
        engine::Haptics::ResetCounts();
    }
    // Listeners go while the scene still exists, since the scene member is destroyed only after
    // TearDown.
    void TearDown() override {
        engine::Messenger::RemoveAll();
        DataManager::ResetHolders();
    }
    testing_support::TestScene scene;
};

TEST_F(VibrationMGTest, EachEntryPointGivesOneHeavyPulseWhileTheSwitchIsOn) {
    VibrationMG::CreateIn(scene.GetScene());
    VibrationMG::Vibration();
    // The rate does not scale the pulse: five messages, zero and negative included, plus the
    // static call above make 6.
    for (int rate : {3, 2, 1, 0, -4}) engine::Messenger::Broadcast(MessageKeys::ON_VIBRATION, rate);
    EXPECT_EQ(VibrationMG::GetPulseCount(), 6);
    EXPECT_EQ(engine::Haptics::GetImpactCount(), 6);
    EXPECT_EQ(engine::Haptics::GetLastImpact(), engine::HapticImpact::Heavy);

    VibrationMG::RegisterDumpSection();
    const engine::StateDump::Json haptics = engine::StateDump::Build()["haptics"];
    EXPECT_EQ(haptics["pulses"], 6);
    EXPECT_EQ(haptics["vibration"], true);
}

TEST_F(VibrationMGTest, NothingIsFeltWithTheSwitchOff) {
    VibrationMG::CreateIn(scene.GetScene());
    // Flips the saved switch, which starts on after ResetHolders; the assertion below confirms the
    // direction.
    DataManager::settingDB.SwitchVibration();
    ASSERT_FALSE(DataManager::settingDB.IsVibration);
    VibrationMG::Vibration();
    engine::Messenger::Broadcast(MessageKeys::ON_VIBRATION, 3);
    EXPECT_EQ(VibrationMG::GetPulseCount(), 0);
    EXPECT_EQ(engine::Haptics::GetImpactCount(), 0);
}

TEST_F(VibrationMGTest, TheMessageIsHeardOnlyWhileEnabledAndTheStaticCallNeedsAnInstance) {
    VibrationMG::Vibration();
    EXPECT_EQ(VibrationMG::GetPulseCount(), 0) << "no instance: nothing";
    VibrationMG& vibration = VibrationMG::CreateIn(scene.GetScene());
    vibration.SetEnabled(false);
    engine::Messenger::Broadcast(MessageKeys::ON_VIBRATION, 2);
    EXPECT_EQ(VibrationMG::GetPulseCount(), 0);
    vibration.SetEnabled(true);
    engine::Messenger::Broadcast(MessageKeys::ON_VIBRATION, 2);
    // A total of 1 also shows that the message sent while disabled was dropped, not kept for
    // later.
    EXPECT_EQ(VibrationMG::GetPulseCount(), 1);
}

}  // namespace
}  // namespace kuvo
