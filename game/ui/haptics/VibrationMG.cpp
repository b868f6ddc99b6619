#include "game/ui/haptics/VibrationMG.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/driver/StateDump.h"
#include "engine/messaging/Messenger.h"
#include "engine/services/Haptics.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/save/DataManager.h"

namespace kuvo {

VibrationMG& VibrationMG::CreateIn(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateGameObject("VibrationMG");
    object.DontDestroyOnLoad();
    return object.AddComponent<VibrationMG>();
}

void VibrationMG::RegisterDumpSection() {
    // Kept for the whole program: the registries outlive static objects.
    static engine::DriverRegistration section;
    section = engine::StateDump::AddSection("haptics", [](engine::StateDump::Json& out) {
        out["vibration"] = SaveLoadSystem::DataManager::settingDB.IsVibration;
        out["pulses"] = pulseCount;
    });
}

void VibrationMG::Vibration() {
    if (VibrationMG* instance = Instance()) instance->VibrateLow();
}

void VibrationMG::OnVibration(int Rate) {
    if (Rate > 2)
        VibrateHeavy();
    else if (Rate == 2)
        VibrateMedium();
    else
        VibrateLow();
}

// The three levels feel the same: only the service's heavy impact is strong enough to notice
// through a controller in the hand.
void VibrationMG::VibrateLow() { Pulse(); }
void VibrationMG::VibrateMedium() { Pulse(); }
void VibrationMG::VibrateHeavy() { Pulse(); }

void VibrationMG::Pulse() {
    if (!SaveLoadSystem::DataManager::settingDB.IsVibration) return;
    ++pulseCount;
    engine::Haptics::Impact(engine::HapticImpact::Heavy);
}

void VibrationMG::OnEnable() {
    if (IsDuplicate()) return;
    vibrationMessage =
        engine::Messenger::AddListener(MessageKeys::ON_VIBRATION, *this, [this](int rate) { OnVibration(rate); });
}

void VibrationMG::OnDisable() { vibrationMessage.Remove(); }

}  // namespace kuvo
