#pragma once
// The front door of analytics: features name an event (AnalyticEventKey) and a text value, and
// send it always, once per install or once per UTC day of the month. Level start and level end
// events are gathered in batches and sent together. The whole layer is off unless the manager's
// IsActiveAnalytic is set; the service behind it is pluggable.
//
// Start-up never waits for good: with the layer off, without a manager, or without an active
// service, Initialize completes at once; a service that is ready immediately completes it too.
#include "game/core/analytics/AnalyticEventKey.h"
#include "game/core/analytics/AnalyticService.h"
#include "game/core/analytics/RemoteEventConfig.h"
#include "game/core/types/EnumNames.h"

#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Object.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kuvo {

// The analytics record's memory of once-only and once-a-day events. Each answers true when the
// event may go out now (and remembers it).
struct AnalyticGate {
    std::function<bool(const std::string& eventName)> AddKeyOnce;
    std::function<bool(const std::string& eventName)> AddEventOnceDaily;
};

class AnalyticManager : public engine::SceneSingleton<AnalyticManager> {
public:
    using Batch = std::vector<std::pair<std::string, std::vector<std::string>>>;   // in insertion order

    // Authored fields.
    std::vector<std::shared_ptr<AnalyticService>> ListAnalyticServices;   // candidates, in priority order
    bool IsActiveAnalytic = false;                                         // master switch
    engine::Handle<RemoteEventConfig> remoteEventConfig;

    // Run-time state.
    static std::shared_ptr<AnalyticService> CurrentService;
    static std::function<void()> EventCallBack;
    static Batch DictStartEvents;
    static Batch DictEndEvents;
    static bool Initialized;

    // Replaces the once and once-a-day memory, which is the record store's AnalyticDB unless set.
    // With an empty gate, gated events are not sent and an error is logged.
    static void SetGate(AnalyticGate gate);

    // Chooses and starts the service; Initialized becomes true when it is ready.
    static void Initialize();

    static void LogEvent(std::string_view eventName, std::string_view data, std::function<void()> action = nullptr);
    static void LogEventOnce(std::string_view eventName, std::string_view data, std::function<void()> action = nullptr);
    static void LogEventOnceDaily(std::string_view eventName, std::string_view data, std::function<void()> action = nullptr);
    static void LogEvents(std::string_view eventName, const std::vector<std::string>& data, std::function<void()> action = nullptr);

    // Batches take any value, as text (true/false as "True"/"False", enums by member name).
    template <typename T> static void AddStartEvent(std::string_view eventName, const T& value) {
        AddToBatch(DictStartEvents, eventName, ValueText(value));
    }
    template <typename T> static void AddEndEvent(std::string_view eventName, const T& value) {
        AddToBatch(DictEndEvents, eventName, ValueText(value));
    }
    // Send each event of the batch (one LogEvents per name, in insertion order), then empty it.
    // The end batch is also sent whenever a new scene becomes active, so a level's end events
    // go out when its end screen is left.
    static void LogStartEvents();
    static void LogEndEvents();

    // Runs `step` on the next frame of the manager (now, when there is no active manager).
    static void RunNextFrame(std::function<void()> step);

    // Forgets the run-time state (a fresh run: tests, a restarted host).
    static void ResetState();

    void Update() override;

    template <typename T> static std::string ValueText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) return value ? "True" : "False";
        else if constexpr (std::is_enum_v<T>) return std::string(EnumName(value));
        else if constexpr (std::is_arithmetic_v<T>) return fmt::format("{}", value);
        else return std::string(std::string_view(value));
    }

protected:
    void OnSingletonDestroy() override;

private:
    static void AddToBatch(Batch& batch, std::string_view eventName, std::string text);
    static void SendBatch(Batch& batch);
    static bool IsLayerActive();
    static bool PassesGate(const std::function<bool(const std::string&)>& gate, std::string_view eventName);
    static void OnInitialized();
    static void OnLogEvent();

    struct Deferred { int64_t QueuedFrame; std::function<void()> Step; };
    std::vector<Deferred> deferred;   // run on the first Update of a later frame
};

}  // namespace kuvo
