#include "engine/core/Debug.h"
#include "engine/services/Haptics.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Haptics, WithoutAControllerAPulseIsCountedAndNothingElseHappens) {
    int logged = 0;
    const int sink = Debug::AddSink([&logged](LogLevel, std::string_view) { ++logged; });
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::Impact(HapticImpact::Heavy), 0) << "the controller system is not even started";
    // Started, with no controller attached (none can be, on a test machine without one).
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_NumJoysticks() == 0) { EXPECT_EQ(Haptics::Impact(HapticImpact::Light), 0); }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    EXPECT_GE(Haptics::GetImpactCount(), 1);
    EXPECT_EQ(logged, 0);
    Debug::RemoveSink(sink);
}

}  // namespace
}  // namespace engine
