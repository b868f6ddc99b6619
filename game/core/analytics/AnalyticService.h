#pragma once
// The pluggable analytics back end. A service raises OnInitializedEvent once it is ready and
// OnLogEvent after each event it logged. DefaultAnalyticService, the one shipped, finishes its
// start-up one frame later and records nothing.
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class IService {
public:
    virtual ~IService() = default;
    virtual void Initialize() = 0;
    virtual void LogEventOnce(std::string_view eventName, std::string_view data) = 0;
    virtual void LogEvent(std::string_view eventName, std::string_view data) = 0;
    virtual void LogEvents(std::string_view eventName, const std::vector<std::string>& data) = 0;
};

// A parameterless event; listeners are Subscriptions (engine/core/Subscription.h).
using ServiceEvent = engine::Event<>;

class AnalyticService : public IService, public std::enable_shared_from_this<AnalyticService> {
public:
    ServiceEvent OnInitializedEvent;
    ServiceEvent OnLogEvent;
    bool IsActive = false;   // whether the manager may choose this service

    void Initialize() override {}
    void LogEvent(std::string_view, std::string_view) override {}
    void LogEventOnce(std::string_view, std::string_view) override {}
    void LogEvents(std::string_view, const std::vector<std::string>&) override {}
};

class DefaultAnalyticService final : public AnalyticService {
public:
    bool Initialized = false;

    // When active and not yet started: one frame later, OnInitialized runs.
    void Initialize() override;
    void LogEvent(std::string_view, std::string_view) override {}
    void LogEventOnce(std::string_view, std::string_view) override {}
    void LogEvents(std::string_view, const std::vector<std::string>&) override {}

    void OnInitialized();
};

}  // namespace kuvo
