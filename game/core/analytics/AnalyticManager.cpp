/*
 * Carries analytics events from game code to one chosen service. Initialize picks the service,
 * subscribes to it and starts it; its ready event leads to OnInitialized, which prepares the
 * remote event config and marks start-up as done. Log calls first require an active layer, the
 * once-only ones then ask the gate, and what passes is forwarded to the service. Batches gather
 * values by event name until they are sent together, and a scene load sends the end batch. This
 * state is static, while steps put off to a later frame belong to the manager instance and run
 * from its Update.
 */
#include "game/core/analytics/AnalyticManager.h"

#include "game/core/save/DataManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace kuvo {

std::shared_ptr<AnalyticService> AnalyticManager::CurrentService;
// One slot shared by the log calls: a non-empty action replaces it, and an empty one leaves the
// earlier action in place.
std::function<void()> AnalyticManager::EventCallBack;
AnalyticManager::Batch AnalyticManager::DictStartEvents;
AnalyticManager::Batch AnalyticManager::DictEndEvents;
// Means that start-up has finished, not that events are delivered: it also becomes true when
// analytics is off or no service is active.
bool AnalyticManager::Initialized = false;

namespace {

// The loaded analytics record of the record store.
AnalyticGate RecordGate() {
    using SaveLoadSystem::DataManager;
    // The record is touched only when a check is called, so the gate can be built during static
    // initialization.
    return {[](const std::string& n) { return DataManager::analyticDB.AddKeyOnce(n); },
            [](const std::string& n) { return DataManager::analyticDB.AddEventOnceDaily(n); }};
}

AnalyticGate gate = RecordGate();
bool starting = false;          // Initialize ran and the service has not reported ready yet
engine::Subscription sceneListener;   // flushes the end batch on scene changes
engine::Subscription serviceReady;    // of the current service
engine::Subscription serviceLogged;

}  // namespace

// Replaces both checks together. One left empty makes PassesGate refuse its events; ResetState
// restores the record-backed pair.
void AnalyticManager::SetGate(AnalyticGate newGate) { gate = std::move(newGate); }

void AnalyticManager::OnSingletonDestroy() {
    // Steps waiting for a frame that will not come run now, so nothing waits on them for good.
    std::vector<Deferred> pending = std::move(deferred);
    for (Deferred& d : pending) if (d.Step) d.Step();
}

void AnalyticManager::Update() {
    const int64_t frame = engine::Time::FrameCount();
    std::vector<Deferred> due;
    // Steps queued in this frame stay. One queued in frame 10 is kept by an Update in frame 10 and
    // runs in frame 11. The stable partition keeps steps in the order they were queued.
    auto split = std::stable_partition(deferred.begin(), deferred.end(), [frame](const Deferred& d) { return d.QueuedFrame >= frame; });
    std::move(split, deferred.end(), std::back_inserter(due));
    deferred.erase(split, deferred.end());
    // Due steps have already left `deferred`, because a step may call RunNextFrame and grow that
    // list while this loop runs.
    for (Deferred& d : due) if (d.Step) d.Step();
}

// Without an active manager no Update would run the step, so it runs at once. Callers must cope
// with it finishing before this returns.
void AnalyticManager::RunNextFrame(std::function<void()> step) {
    AnalyticManager* manager = Instance();
    if (manager == nullptr || !manager->IsActiveAndEnabled()) {
        if (step) step();
        return;
    }
    manager->deferred.push_back({engine::Time::FrameCount(), std::move(step)});
}

bool AnalyticManager::IsLayerActive() {
    const AnalyticManager* manager = Instance();
    return manager != nullptr && manager->IsActiveAnalytic;
}

void AnalyticManager::Initialize() {
    if (Initialized || starting) return;
    // Registered before the early exits below, so the end batch is emptied on scene loads even
    // when analytics is off.
    if (!sceneListener.IsActive())
        sceneListener = engine::SceneManager::AddSceneLoadedListener([](engine::Scene&) { LogEndEvents(); });
    AnalyticManager* manager = Instance();
    if (manager == nullptr || !manager->IsActiveAnalytic) {
        if (manager == nullptr) engine::Debug::LogWarning("Can't find AnalyticManager: analytics stay off");
        OnInitialized();
        return;
    }
    // The first active entry wins, so list order matters and later active services are not
    // started.
    auto chosen = std::find_if(manager->ListAnalyticServices.begin(), manager->ListAnalyticServices.end(),
                               [](const auto& s) { return s != nullptr && s->IsActive; });
    if (chosen == manager->ListAnalyticServices.end()) {
        engine::Debug::LogWarning("Can't find an active analytics service: events are not delivered");
        OnInitialized();
        return;
    }
    // Listen before starting it: a service may report ready from inside Initialize.
    starting = true;
    CurrentService = *chosen;
    serviceReady = CurrentService->OnInitializedEvent.AddListener([] { OnInitialized(); });
    serviceLogged = CurrentService->OnLogEvent.AddListener([] { OnLogEvent(); });
    CurrentService->Initialize();
}

void AnalyticManager::OnInitialized() {
    if (Initialized) return;
    starting = false;
    // The config is prepared before Initialized is set, so code that waits for the flag finds that
    // step done.
    if (AnalyticManager* manager = Instance())
        if (RemoteEventConfig* config = manager->remoteEventConfig.Resolve()) config->InitializeEventConfig();
    Initialized = true;
}

void AnalyticManager::OnLogEvent() {
    if (EventCallBack) EventCallBack();
}

bool AnalyticManager::PassesGate(const std::function<bool(const std::string&)>& check, std::string_view eventName) {
    if (!check) {
        engine::Debug::LogErrorFormat("Can't find AnalyticDB: {} is not sent", eventName);
        return false;
    }
    return check(std::string(eventName));
}

void AnalyticManager::LogEvent(std::string_view eventName, std::string_view data, std::function<void()> action) {
    if (!IsLayerActive()) return;
    if (action) EventCallBack = std::move(action);
    if (CurrentService) CurrentService->LogEvent(eventName, data);
}

void AnalyticManager::LogEventOnce(std::string_view eventName, std::string_view data, std::function<void()> action) {
    // The layer test comes first, so a name is not offered to the gate while analytics is off.
    if (!IsLayerActive() || !PassesGate(gate.AddKeyOnce, eventName)) return;
    if (action) EventCallBack = std::move(action);
    if (CurrentService) CurrentService->LogEventOnce(eventName, data);
}

void AnalyticManager::LogEventOnceDaily(std::string_view eventName, std::string_view data, std::function<void()> action) {
    if (!IsLayerActive() || !PassesGate(gate.AddEventOnceDaily, eventName)) return;
    if (action) EventCallBack = std::move(action);
    if (CurrentService) CurrentService->LogEventOnce(eventName, data);
}

void AnalyticManager::LogEvents(std::string_view eventName, const std::vector<std::string>& data, std::function<void()> action) {
    if (!IsLayerActive()) return;
    if (action) EventCallBack = std::move(action);
    if (CurrentService) CurrentService->LogEvents(eventName, data);
}

// Names keep the order of their first use: adding A=1, B=2, A=3 gives A with 1 and 3, then B with
// 2.
void AnalyticManager::AddToBatch(Batch& batch, std::string_view eventName, std::string text) {
    auto found = std::find_if(batch.begin(), batch.end(), [&](const auto& e) { return e.first == eventName; });
    if (found == batch.end()) batch.emplace_back(std::string(eventName), std::vector<std::string>{std::move(text)});
    else found->second.push_back(std::move(text));
}

void AnalyticManager::SendBatch(Batch& batch) {
    // Take the batch first: a service that logs again while we send must not change what we walk.
    Batch sending = std::move(batch);
    // A moved-from container is valid but its content is unspecified; clearing makes it surely
    // empty.
    batch.clear();
    for (const auto& [name, values] : sending) LogEvents(name, values);
}

void AnalyticManager::LogStartEvents() { SendBatch(DictStartEvents); }
void AnalyticManager::LogEndEvents() { SendBatch(DictEndEvents); }

// Clears both start-up flags, so Initialize can run again. Steps already deferred are not
// cancelled.
void AnalyticManager::ResetState() {
    serviceReady.Remove();
    serviceLogged.Remove();
    if (CurrentService) {
        CurrentService->OnInitializedEvent.RemoveAllListeners();
        CurrentService->OnLogEvent.RemoveAllListeners();
    }
    CurrentService.reset();
    EventCallBack = nullptr;
    DictStartEvents.clear();
    DictEndEvents.clear();
    Initialized = false;
    starting = false;
    gate = RecordGate();
    sceneListener.Remove();
}

void DefaultAnalyticService::Initialize() {
    if (!IsActive || Initialized) return;
    // Held weakly: the step may outlive a service that was dropped meanwhile.
    std::weak_ptr<AnalyticService> self = weak_from_this();
    // No shared_ptr owns this object, so the step holds a plain `this`, and the service must stay
    // alive until it has run.
    if (self.expired()) { AnalyticManager::RunNextFrame([this] { OnInitialized(); }); return; }
    AnalyticManager::RunNextFrame([self] {
        if (auto service = std::static_pointer_cast<DefaultAnalyticService>(self.lock())) service->OnInitialized();
    });
}

void DefaultAnalyticService::OnInitialized() {
    // Set before the event, so listeners already see the service as ready.
    Initialized = true;
    OnInitializedEvent.Invoke();
}

}  // namespace kuvo
