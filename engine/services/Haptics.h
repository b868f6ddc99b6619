#pragma once
// The haptic-feedback service: an impact pulse felt through the rumble motors of every attached
// game controller. With no controller (a desktop with mouse and keyboard, headless runs) a
// pulse is nothing at all: no error, no log.
#include <cstdint>

namespace engine {

enum class HapticImpact : uint8_t { Light, Medium, Heavy };

class Haptics {
public:
    // One pulse of that strength; the number of controllers that were asked to rumble.
    static int Impact(HapticImpact strength);
    // Pulses asked for since start (felt or not), and the last one's strength.
    static int64_t GetImpactCount();
    static HapticImpact GetLastImpact();
    static void ResetCounts();  // tests
};

}  // namespace engine
