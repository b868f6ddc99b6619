// The world-clock service's answer: any body must read as an answer with a date-time text or
// as nothing, and any date-time text must parse to ticks inside the calendar or to nothing.
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "game/core/utility/TimeUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] { engine::Debug::SetStderrLevel(engine::LogLevel::Error); return true; }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto answer = kuvo::TimeUtils::ReadWorldTimeAnswer(text)) {
        (void)kuvo::TimeUtils::ParseGeneralDateTime(answer->datetime);
    }
    if (const auto ticks = kuvo::TimeUtils::ParseGeneralDateTime(text)) {
        // 0001-01-01 .. 9999-12-31 plus a day of zone offset either side.
        if (*ticks < -engine::Clock::TICKS_PER_DAY || *ticks > engine::Clock::FromDateTime({10000, 1, 2})) std::abort();
    }
    return 0;
}
