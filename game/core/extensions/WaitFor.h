#pragma once
// The shared source of waits for routines: equal lengths share one cached wait, and a wait
// shorter than one frame at the target frame rate becomes a one-frame wait.
//
//   co_await WaitFor::Seconds(1.0f);   // scaled game time
//
// The cache is keyed by the exact float value and never shrinks: one entry per distinct length.
#include "engine/core/Routine.h"

namespace kuvo {

class WaitFor {
public:
    // A cached wait of a number of seconds (scaled game time).
    struct CachedSeconds {
        float Seconds = 0.0f;
    };

    // What Seconds hands out: the cached wait, or none (resume on the next frame).
    class SecondsWait {
    public:
        explicit SecondsWait(const CachedSeconds* cached) : wait(cached) {}
        bool IsNextFrame() const { return wait == nullptr; }
        const CachedSeconds* Get() const { return wait; }
        auto operator co_await() const {
            return wait == nullptr ? engine::NextFrame() : engine::WaitForSeconds(wait->Seconds);
        }
    private:
        const CachedSeconds* wait;
    };

    // None when 1 / target frame rate > seconds (a target of 0 makes every wait one frame;
    // the unlimited target, -1, caches every non-negative wait), and for NaN.
    static SecondsWait Seconds(float seconds);
    static auto EndOfFrame() { return engine::EndOfFrame(); }

    static int CachedCount();
};

}  // namespace kuvo
