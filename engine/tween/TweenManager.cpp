#include "engine/tween/TweenManager.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct State {
    std::vector<std::unique_ptr<Tween>> running;   // top-level tweens
    std::vector<std::unique_ptr<Tween>> added;     // made during an update; join after it
    std::unordered_map<uint64_t, Tween*> byId;     // every live tween object, nested included
    uint64_t nextId = 1;
    std::unordered_map<const Scene*, uint64_t> sceneEpochs;   // last load of each scene address
    uint64_t lastEpoch = 0;
    bool updating = false;
    int busy = 0;            // > 0 while tweens run callbacks: nothing is erased or moved
    bool installed = false;
};

// Never destroyed: tweens may be released by static objects after main returns.
State& GetState() {
    static State* state = new State();
    return *state;
}

void RemoveKilled(std::vector<std::unique_ptr<Tween>>& list) {
    std::erase_if(list, [](const std::unique_ptr<Tween>& t) { return t == nullptr || !t->IsActive(); });
}

template <typename Pred> int KillWhere(Pred pred, bool complete) {
    State& state = GetState();
    int count = 0;
    ++state.busy;
    // Collect first: completing a tween runs callbacks that may add or kill others.
    std::vector<TweenHandle> matches;
    for (auto* list : {&state.running, &state.added})
        for (const auto& tween : *list)
            if (tween != nullptr && tween->IsActive() && pred(*tween)) matches.push_back(tween->GetHandle());
    for (const TweenHandle& handle : matches) {
        if (Tween* tween = handle.Resolve()) {
            tween->Kill(complete);
            ++count;
        }
    }
    if (--state.busy == 0 && !state.updating) {
        RemoveKilled(state.running);
        RemoveKilled(state.added);
    }
    return count;
}

}  // namespace

void TweenManager::Install() {
    State& state = GetState();
    if (state.installed) return;
    state.installed = true;
    Application::AddHook(FrameStage::AfterLateUpdate, 0,
                         [] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    // Installed once for the whole run.
    static const Subscription sceneLoaded = SceneManager::AddSceneLoadedListener([](Scene& scene) { OnSceneLoaded(scene); });
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    State& state = GetState();
    if (state.updating || state.busy > 0) return;   // a callback can't re-enter the step
    state.updating = true;
    for (size_t i = 0; i < state.running.size(); ++i) {
        if (state.running[i] == nullptr) continue;   // handed to a sequence during this step
        Tween& tween = *state.running[i];
        tween.Advance(tween.IsUnscaledTime() ? unscaledDelta : scaledDelta);
    }
    state.updating = false;
    RemoveKilled(state.running);
    for (auto& tween : state.added)
        if (tween->IsActive()) state.running.push_back(std::move(tween));
    state.added.clear();
}

int TweenManager::KillByTarget(const Object& target, bool complete) {
    return KillWhere([&](const Tween& t) { return t.IsTarget(target); }, complete);
}

int TweenManager::KillByScene(const Scene& scene, bool complete) {
    return KillWhere([&](const Tween& t) { return t.FindOwnerScene() == &scene; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) {
    State& state = GetState();
    for (auto* list : {&state.running, &state.added})
        for (const auto& tween : *list)
            if (tween != nullptr && tween->IsActive() && tween->IsTarget(target)) return true;
    return false;
}

int TweenManager::ActiveCount() {
    State& state = GetState();
    int count = 0;
    for (auto* list : {&state.running, &state.added})
        for (const auto& tween : *list)
            if (tween != nullptr && tween->IsActive() && tween->IsTargetAlive()) ++count;
    return count;
}

Tween* TweenManager::Find(uint64_t id) {
    State& state = GetState();
    auto found = state.byId.find(id);
    return found == state.byId.end() ? nullptr : found->second;
}

void TweenManager::AddOwned(std::unique_ptr<Tween> tween) {
    Install();
    State& state = GetState();
    (state.updating || state.busy > 0 ? state.added : state.running).push_back(std::move(tween));
}

std::unique_ptr<Tween> TweenManager::Detach(Tween& tween) {
    State& state = GetState();
    for (auto* list : {&state.added, &state.running}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (it->get() != &tween) continue;
            std::unique_ptr<Tween> owned = std::move(*it);
            // While the step walks `running` by index, leave the emptied slot; it is swept after.
            if (!((state.updating || state.busy > 0) && list == &state.running)) list->erase(std::next(it).base());
            return owned;
        }
    }
    return nullptr;
}

uint64_t TweenManager::NextId() { return GetState().nextId++; }

void TweenManager::Register(Tween& tween) { GetState().byId[tween.GetId()] = &tween; }

void TweenManager::Forget(uint64_t id) { GetState().byId.erase(id); }

uint64_t TweenManager::EpochOf(const Scene* scene) {
    if (scene == nullptr) return 0;
    if (!scene->IsLoaded()) return PENDING_EPOCH;
    const auto& epochs = GetState().sceneEpochs;
    auto found = epochs.find(scene);
    return found == epochs.end() ? 0 : found->second;
}

void TweenManager::OnSceneLoaded(Scene& scene) {
    // The previous scene is gone: end the target-less tweens it owned. Tweens on live targets
    // (persistent objects included) carry on; tweens on destroyed targets end by themselves.
    // The new scene may sit at the old one's address, so ownership is told by load epoch:
    // tweens made while the new scene was being built belong to this load.
    State& state = GetState();
    const uint64_t epoch = ++state.lastEpoch;
    state.sceneEpochs[&scene] = epoch;
    for (auto* list : {&state.running, &state.added})
        for (auto& tween : *list)
            if (tween != nullptr && tween->ownerScene == &scene && tween->ownerEpoch == PENDING_EPOCH)
                tween->ownerEpoch = epoch;
    const Scene* persistent = &SceneManager::GetPersistentScene();
    KillWhere([&](const Tween& t) {
        if (t.HasTarget() || t.ownerScene == nullptr || t.ownerScene == persistent) return false;
        return !(t.ownerScene == &scene && t.ownerEpoch == epoch);
    }, false);
}

}  // namespace engine
