#pragma once
// Timed calls for the platform stand-ins (ad network, store): each runs once, on the main thread,
// after a number of seconds of unscaled time, from a frame hook the scheduler holds for as long
// as it lives. Unscaled, because an ad or a payment sheet runs on while the game is paused.
//
//   scheduler.After(0.5f, [weak] { if (auto self = weak.lock()) self->Finish(); });
//
// A call may schedule more calls; those wait at least for the next frame. Calls still waiting
// when the scheduler goes are dropped. Not copyable.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ServiceScheduler {
public:
    ServiceScheduler();
    ~ServiceScheduler();
    ServiceScheduler(const ServiceScheduler&) = delete;
    ServiceScheduler& operator=(const ServiceScheduler&) = delete;

    // Runs `call` once `seconds` of unscaled time have passed (on the first frame hook after
    // that; seconds <= 0 or NaN: the next frame hook). Returns an id for Cancel.
    uint64_t After(float seconds, std::function<void()> call);
    // Runs `call` every frame hook with that frame's unscaled delta until Cancel.
    uint64_t EveryFrame(std::function<void(float)> call);
    void Cancel(uint64_t id);
    bool IsScheduled(uint64_t id) const;
    // Runs what is due now; the frame hook calls it once per frame.
    void Tick();

private:
    struct Entry {
        uint64_t Id = 0;
        double DueTime = 0.0;     // unscaled seconds since start
        int64_t QueuedFrame = 0;  // never run in the frame it was queued from
        std::function<void()> Once;
        std::function<void(float)> Repeat;
    };
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    int hookId = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // false once destroyed
};

}  // namespace engine
