#include "engine/services/Haptics.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

struct Pulse {
    Uint16 LowMotor;
    Uint16 HighMotor;
    Uint32 Milliseconds;
};

// Short pulses, stronger and longer with the impact, like a touch screen's taptic feedback.
Pulse PulseOf(HapticImpact strength) {
    switch (strength) {
        case HapticImpact::Light: return {0x3000, 0x6000, 40};
        case HapticImpact::Medium: return {0x7000, 0x9000, 60};
        case HapticImpact::Heavy: break;
    }
    return {0xC000, 0xFFFF, 80};
}

int64_t impactCount = 0;
HapticImpact lastImpact = HapticImpact::Heavy;

}  // namespace

int Haptics::Impact(HapticImpact strength) {
    ++impactCount;
    lastImpact = strength;
    // The input system opens the controllers; without its subsystem there is nothing to shake.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return 0;
    const Pulse pulse = PulseOf(strength);
    int rumbled = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // A controller without motors refuses quietly; that is no fault of the game's.
        if (controller != nullptr &&
            SDL_GameControllerRumble(controller, pulse.LowMotor, pulse.HighMotor, pulse.Milliseconds) == 0)
            ++rumbled;
    }
    return rumbled;
}

int64_t Haptics::GetImpactCount() { return impactCount; }
HapticImpact Haptics::GetLastImpact() { return lastImpact; }

void Haptics::ResetCounts() {
    impactCount = 0;
    lastImpact = HapticImpact::Heavy;
}

}  // namespace engine
