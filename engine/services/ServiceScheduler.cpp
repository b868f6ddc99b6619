/*
 * Queues one-shot and per-frame calls and runs them from a hook after each frame's update. After
 * and EveryFrame only add entries; Tick picks the due ones and looks each up again by id just
 * before running it, so callbacks may freely change the queue.
 */
#include "engine/services/ServiceScheduler.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

ServiceScheduler::ServiceScheduler() {
    // The hook holds a bare pointer to this object, so the destructor has to remove it.
    hookId = Application::AddHook(FrameStage::AfterUpdate, 0, [this] { Tick(); });
}

ServiceScheduler::~ServiceScheduler() {
    *alive = false;
    Application::RemoveHook(hookId);
}

uint64_t ServiceScheduler::After(float seconds, std::function<void()> call) {
    Entry entry;
    entry.Id = nextId++;
    // Negative, NaN and infinite delays all count as 0.
    entry.DueTime = Time::UnscaledTimeSinceStart() + (std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f);
    entry.QueuedFrame = Time::FrameCount();
    entry.Once = std::move(call);
    entries.push_back(std::move(entry));
    return entries.back().Id;
}

uint64_t ServiceScheduler::EveryFrame(std::function<void(float)> call) {
    Entry entry;
    entry.Id = nextId++;
    entry.QueuedFrame = Time::FrameCount();
    entry.Repeat = std::move(call);
    entries.push_back(std::move(entry));
    return entries.back().Id;
}

void ServiceScheduler::Cancel(uint64_t id) {
    std::erase_if(entries, [id](const Entry& e) { return e.Id == id; });
}

bool ServiceScheduler::IsScheduled(uint64_t id) const {
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.Id == id; });
}

void ServiceScheduler::Tick() {
    const double now = Time::UnscaledTimeSinceStart();
    const int64_t frame = Time::FrameCount();
    const float delta = Time::UnscaledDeltaTime();
    // Walk by id over a snapshot: a call may schedule or cancel others, or run code that
    // destroys the owner of this scheduler (its calls then have to stop at once).
    std::vector<uint64_t> due;
    // Due calls run in the order they were queued, not by due time. One queued in frame 10 with no
    // delay is passed over in frame 10 and runs in frame 11.
    for (const Entry& e : entries)
        if (e.QueuedFrame < frame && (e.Repeat || e.DueTime <= now)) due.push_back(e.Id);
    // A copy on the stack, still readable after a callback has destroyed this scheduler.
    const std::shared_ptr<bool> stillAlive = alive;
    for (uint64_t id : due) {
        if (!*stillAlive) return;
        auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.Id == id; });
        // Cancelled by a call that ran earlier in this loop.
        if (found == entries.end()) continue;
        if (found->Repeat) {
            std::function<void(float)> repeat = found->Repeat;  // the entry may be cancelled while it runs
            repeat(delta);
            continue;
        }
        // Taken out and erased before it runs, since the call may add entries and so invalidate
        // the iterator.
        std::function<void()> once = std::move(found->Once);
        entries.erase(found);
        if (once) once();
    }
}

}  // namespace engine
