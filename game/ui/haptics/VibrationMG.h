#pragma once
// The haptic pulse of an eat or a booster start: one heavy impact, only while the settings
// record's vibration switch is on. It also answers the message "OnVibration" (a strength; every
// strength gives the same heavy impact) while it is enabled.
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"

#include <cstdint>

namespace engine {
class Scene;
}

namespace kuvo {

class VibrationMG final : public engine::SceneSingleton<VibrationMG> {
public:
    // The component on its own object in `scene`, kept across scene loads: the settings, the
    // player and the boosters reach the same one on every screen.
    static VibrationMG& CreateIn(engine::Scene& scene);

    // One pulse through the instance; nothing without one.
    static void Vibration();
    // "OnVibration": above 2 heavy, exactly 2 medium, else low.
    void OnVibration(int Rate);
    void VibrateLow();
    void VibrateMedium();
    void VibrateHeavy();

    // Pulses given since start (while the switch was on).
    static int64_t GetPulseCount() { return pulseCount; }
    static void ResetPulseCount() { pulseCount = 0; }
    // The state dump's "haptics" member: {"vibration" (the switch), "pulses" (given so far)}.
    static void RegisterDumpSection();

    void OnEnable() override;
    void OnDisable() override;

private:
    static void Pulse();

    engine::Subscription vibrationMessage;
    static inline int64_t pulseCount = 0;
};

}  // namespace kuvo
