#include "game/actors/stats/StatModifier.h"

namespace kuvo {

StatModifier::StatModifier(StatType type, std::unique_ptr<IOperationStrategy> strategy, float duration)
    : Type(type), Strategy(std::move(strategy)) {
    if (!(duration > 0.0f)) return;
    timer.emplace(duration);
    timerStopped = timer->OnTimerStop.AddListener([this] { MarkedForRemoval = true; });
    timer->Start();
}

void StatModifier::Update(float deltaTime) {
    if (timer) timer->Tick(deltaTime);
}

void StatModifier::Handle(const void* /*sender*/, Query& query) const {
    if (query.Type == Type && Strategy != nullptr) query.Value = Strategy->Calculate(query.Value);
}

void StatModifier::Dispose() {
    // A handler may drop the last owner of this modifier: keep it alive until the raise is over.
    const std::shared_ptr<StatModifier> keep = weak_from_this().lock();
    OnDispose.Invoke(*this);
}

void StatModifier::AddDisposeHandler(std::function<void(StatModifier&)> handler) {
    disposeHandlers.push_back(OnDispose.AddListener(std::move(handler)));
}

}  // namespace kuvo
