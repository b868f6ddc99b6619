/*
 * Plays sprite states from a controller: each frame a shared hook ticks the enabled animators,
 * which advance their state times, gather passed events, finish fades, try transitions and write
 * the blended pose to the sprite. BuildRuntime first turns the controller's names into hashes and
 * indices, and the rest works on those. A state index of -1 means none: current is -1 without a
 * playable controller, and next is -1 when no fade runs. Times are kept in seconds and divided by
 * the state's length wherever a normalized time is needed.
 */
#include "engine/render/Animator.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Animators step together once per frame, after Update, so what Update set shows this frame.
std::vector<Handle<Animator>>& Running() {
    static std::vector<Handle<Animator>> running;
    return running;
}

// Adds the frame hook once, on the first enable; the static flag keeps later calls from adding a
// second one, which would tick every animator twice a frame.
void EnsureFrameHook() {
    static bool added = false;
    if (added) return;
    added = true;
    Application::AddHook(FrameStage::AfterUpdate, 0, [] {
        // Steps a copy, because event and pose listeners run inside Tick and may enable or disable
        // animators, which changes Running() during the loop. Handles are resolved one by one for
        // the same reason: an earlier listener may have removed a later animator.
        const std::vector<Handle<Animator>> snapshot = Running();
        for (const Handle<Animator>& handle : snapshot) {
            Animator* animator = handle.Resolve();
            if (animator == nullptr || !animator->IsActiveAndEnabled()) continue;
            animator->Tick(animator->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
        }
    });
}

// Also sweeps out handles whose animator is gone, so the list doesn't grow with dead entries.
void Unregister(const Animator* animator) {
    std::erase_if(Running(), [animator](const Handle<Animator>& h) {
        const Animator* live = h.Resolve();
        return live == nullptr || live == animator;
    });
}

bool IsFinite(float v) { return std::isfinite(v); }

// Authored lengths and speeds that make no sense play as one second at normal speed.
float LengthOf(const AnimatorStateDesc& desc) { return desc.Length > 0.0f && IsFinite(desc.Length) ? desc.Length : 1.0f; }
// Speed zero is allowed and holds the state still, while LengthOf refuses zero because lengths are
// divided by.
float SpeedOf(const AnimatorStateDesc& desc) { return desc.Speed >= 0.0f && IsFinite(desc.Speed) ? desc.Speed : 1.0f; }

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const { return ShortNameHash == Animator::StringToHash(name); }

Animator::~Animator() { Unregister(this); }

// 32-bit FNV-1a: xor the byte in, then multiply. The cast to uint8_t gives characters above 127
// the same hash whether char is signed or not.
int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::Awake() {
    // A target set before Awake is kept; the search runs only when there is none.
    if (target.IsAlive()) return;
    SpriteRenderer* found = GetGameObject().GetComponentInChildren<SpriteRenderer>(true);
    if (found != nullptr) SetSpriteTarget(found);
}

void Animator::OnEnable() {
    EnsureFrameHook();
    // Removing first keeps the animator in the list once, so it is not ticked twice a frame.
    Unregister(this);
    Running().emplace_back(this);
}

void Animator::OnDisable() { Unregister(this); }

void Animator::SetSpriteTarget(SpriteRenderer* renderer) {
    target = Handle<SpriteRenderer>(renderer);
    if (renderer == nullptr) return;
    // Poses are applied relative to this look, so it must be read before ApplyPose changes the
    // renderer. The base is not read again later: a size set on the renderer from outside is
    // overwritten at the next pose if some state pulses.
    base.Picture = renderer->GetSprite();
    base.Size = renderer->GetSize();
    base.Pivot = renderer->GetPivot();
    base.Tint = renderer->GetColor();
    if (current >= 0) ApplyPose();
}

// ----------------------------------------------------------------------------- controller

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    BuildRuntime();
    // With a null or empty controller current stays -1: the pose is reset, but ApplyPose returns
    // early and the sprite keeps its last look.
    UpdatePose();
    ApplyPose();
}

// Rebuilds everything from the controller and puts parameters back to their defaults. States and
// parameters must be filled before transitions, which look both up.
void Animator::BuildRuntime() {
    stateHashes.clear();
    parameters.clear();
    transitions.clear();
    current = next = -1;
    currentTime = nextTime = fadeDuration = fadeElapsed = 0.0f;
    currentMark = nextMark = -1.0f;
    usesPicture = usesPulse = usesBob = usesTint = false;
    if (controller == nullptr) return;

    for (const AnimatorStateDesc& state : controller->States) {
        stateHashes.push_back(StringToHash(state.Name));
        // The flags record which channels at least one state uses. ApplyPose leaves the other
        // channels of the renderer alone, so other code can drive them.
        usesPicture |= !state.Picture.IsNone();
        usesPulse |= state.Pulse != 0.0f;
        usesBob |= state.Bob != 0.0f;
        usesTint |= state.Tint != Colors::WHITE;
    }
    for (const AnimatorParameter& p : controller->Parameters) {
        // Triggers start unset whatever default was authored. A Bool is stored as exactly 0 or 1,
        // and an Int drops its fraction, so 2.7 becomes 2.
        float value = p.Type == AnimatorParameterType::Trigger ? 0.0f : p.DefaultValue;
        if (p.Type == AnimatorParameterType::Bool) value = value != 0.0f ? 1.0f : 0.0f;
        if (p.Type == AnimatorParameterType::Int) value = std::trunc(value);
        parameters.push_back({StringToHash(p.Name), p.Type, value});
    }
    for (const AnimatorTransition& t : controller->Transitions) {
        // A From of -1 stands for any state. A transition without conditions is made to wait for
        // its exit time, or it would fire at the first chance.
        RuntimeTransition rt{t.From.empty() ? -1 : FindState(StringToHash(t.From)), FindState(StringToHash(t.To)), {},
                             std::max(0.0f, t.Duration), t.HasExitTime || t.Conditions.empty(), t.ExitTime,
                             t.CanTransitionToSelf};
        // FindState also returns -1 for an unknown name, so a misspelled From has to be caught
        // here or it would pass as any state.
        bool valid = rt.To >= 0 && (t.From.empty() || rt.From >= 0);
        for (const AnimatorCondition& c : t.Conditions) {
            const int hash = StringToHash(c.Parameter);
            auto at = std::find_if(parameters.begin(), parameters.end(), [hash](const RuntimeParameter& p) { return p.Hash == hash; });
            if (at == parameters.end()) { valid = false; break; }
            // Conditions hold positions in parameters, so that list must not be reordered or
            // shortened while transitions exist.
            rt.Conditions.push_back({static_cast<int>(at - parameters.begin()), c.Mode, c.Threshold});
        }
        if (!valid) {
            Debug::LogErrorFormat("Animator: transition '{}' -> '{}' names a state or parameter the controller lacks; skipped",
                                  t.From.empty() ? "Any State" : t.From, t.To);
            continue;
        }
        transitions.push_back(std::move(rt));
    }
    if (controller->States.empty()) return;
    current = controller->DefaultState.empty() ? 0 : FindState(StringToHash(controller->DefaultState));
    if (current < 0) {
        Debug::LogErrorFormat("Animator: default state '{}' does not exist; starting in '{}'", controller->DefaultState,
                              controller->States.front().Name);
        current = 0;
    }
}

int Animator::FindState(int hash) const {
    auto at = std::find(stateHashes.begin(), stateHashes.end(), hash);
    return at == stateHashes.end() ? -1 : static_cast<int>(at - stateHashes.begin());
}

// ----------------------------------------------------------------------------- parameters

void Animator::WarnOnce(int hash, const std::string& message) const {
    // One list serves all messages, so a hash that was warned about stays silent for other
    // operations as well, even after a new controller is set.
    if (std::find(warned.begin(), warned.end(), hash) != warned.end()) return;
    warned.push_back(hash);
    Debug::LogWarning(message);
}

// The first parameter with the hash decides: if its type differs, the search stops and the caller
// gets null, as for a missing one. Setters then do nothing and getters return false or zero.
const Animator::RuntimeParameter* Animator::FindParameter(int hash, AnimatorParameterType type, const char* operation) const {
    for (const RuntimeParameter& p : parameters) {
        if (p.Hash != hash) continue;
        if (p.Type == type) return &p;
        WarnOnce(hash, fmt::format("Animator: {} on parameter {} of another type; ignored", operation, hash));
        return nullptr;
    }
    WarnOnce(hash, fmt::format("Animator: parameter {} does not exist ({}); ignored", hash, operation));
    return nullptr;
}

Animator::RuntimeParameter* Animator::FindParameter(int hash, AnimatorParameterType type, const char* operation) {
    return const_cast<RuntimeParameter*>(std::as_const(*this).FindParameter(hash, type, operation));
}

bool Animator::HasParameter(int hash) const {
    return std::any_of(parameters.begin(), parameters.end(), [hash](const RuntimeParameter& p) { return p.Hash == hash; });
}

void Animator::SetBool(int hash, bool value) {
    if (RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Bool, "SetBool")) p->Value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int hash) const {
    const RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Bool, "GetBool");
    return p != nullptr && p->Value != 0.0f;
}
void Animator::SetTrigger(int hash) {
    // Stays set until a transition with a condition on it fires, or ResetTrigger clears it.
    if (RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "SetTrigger")) p->Value = 1.0f;
}
void Animator::ResetTrigger(int hash) {
    if (RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "ResetTrigger")) p->Value = 0.0f;
}
bool Animator::IsTriggerSet(int hash) const {
    const RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p != nullptr && p->Value != 0.0f;
}
void Animator::SetFloat(int hash, float value) {
    // A stored NaN would fail every comparison but NotEqual, so the old value is kept instead.
    if (!IsFinite(value)) {
        WarnOnce(hash, fmt::format("Animator: SetFloat of a value that is not finite on parameter {}; ignored", hash));
        return;
    }
    if (RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Float, "SetFloat")) p->Value = value;
}
float Animator::GetFloat(int hash) const {
    const RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Float, "GetFloat");
    return p != nullptr ? p->Value : 0.0f;
}
// Ints are stored as floats: exact up to 2^24, far past any animation counter.
void Animator::SetInteger(int hash, int value) {
    if (RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Int, "SetInteger")) p->Value = static_cast<float>(value);
}
int Animator::GetInteger(int hash) const {
    const RuntimeParameter* p = FindParameter(hash, AnimatorParameterType::Int, "GetInteger");
    return p != nullptr ? static_cast<int>(p->Value) : 0;
}

// ----------------------------------------------------------------------------- states

void Animator::Play(int stateHash, float normalizedTime) {
    const int state = FindState(stateHash);
    if (state < 0) {
        WarnOnce(stateHash, fmt::format("Animator: Play of state {}, which does not exist; ignored", stateHash));
        return;
    }
    const AnimatorStateDesc& desc = controller->States[state];
    current = state;
    const float start = IsFinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    // Start times above 1 are kept: 1.5 in a state 2 seconds long starts at 3 seconds, midway
    // through the second cycle if it loops.
    currentTime = start * LengthOf(desc);
    // Events fire when their time lies above the mark. A start at zero uses -1 so that an event at
    // time 0 still fires; a later start skips the events up to and including that point.
    currentMark = start > 0.0f ? start : -1.0f;
    next = -1;
    fadeDuration = fadeElapsed = nextTime = 0.0f;
    UpdatePose();
    ApplyPose();
}

void Animator::CrossFade(int stateHash, float seconds) {
    const int state = FindState(stateHash);
    if (state < 0) {
        WarnOnce(stateHash, fmt::format("Animator: CrossFade to state {}, which does not exist; ignored", stateHash));
        return;
    }
    // A zero, negative or non-finite fade becomes a plain Play, which restarts the state even if
    // it is already current.
    if (!(seconds > 0.0f) || !IsFinite(seconds)) { Play(stateHash); return; }
    // Already there or on the way there: a repeated call doesn't restart the fade. During a fade,
    // asking for the state being left does start a new one.
    if (next == state || (next < 0 && current == state)) return;
    StartTransition(state, seconds);
}

// Changes the playback state only; the pose follows at the next UpdatePose, which Tick calls right
// after trying transitions.
void Animator::StartTransition(int to, float duration) {
    if (duration <= 0.0f) {
        current = to;
        currentTime = 0.0f;
        currentMark = -1.0f;
        next = -1;
        return;
    }
    // A fade that interrupts another lands from the state it was fading to.
    if (next >= 0) {
        // If a fade from A to B is interrupted by C, B becomes current at the time it had reached,
        // with its event mark, and C starts from zero. A drops out at once.
        current = next;
        currentTime = nextTime;
        currentMark = nextMark;
    }
    next = to;
    nextTime = 0.0f;
    nextMark = -1.0f;
    fadeDuration = duration;
    fadeElapsed = 0.0f;
}

AnimatorStateInfo Animator::MakeInfo(int state, float seconds) const {
    if (state < 0) return {};
    const AnimatorStateDesc& desc = controller->States[state];
    const float length = LengthOf(desc);
    // The normalized time is not wrapped: 2.5 seconds into a 1 second loop gives 2.5, whole cycles
    // plus the fraction.
    return {stateHashes[state], seconds / length, length, desc.Loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return MakeInfo(current, currentTime); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return MakeInfo(next, nextTime); }

float Animator::GetTransitionProgress() const {
    if (next < 0 || fadeDuration <= 0.0f) return 0.0f;
    return std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f);
}

// ----------------------------------------------------------------------------- stepping

bool Animator::ConditionsHold(const RuntimeTransition& t) const {
    // All conditions must hold, and an empty list passes on to the exit time.
    for (const RuntimeCondition& c : t.Conditions) {
        const float v = parameters[c.Parameter].Value;
        bool holds = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If: holds = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = v == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = v > c.Threshold; break;
            case AnimatorConditionMode::Less: holds = v < c.Threshold; break;
            case AnimatorConditionMode::Equals: holds = v == c.Threshold; break;
            case AnimatorConditionMode::NotEqual: holds = v != c.Threshold; break;
        }
        if (!holds) return false;
    }
    // Compared with the unwrapped time, so an exit time of 1.5 means midway through the second
    // cycle, and once reached it stays reached while the state plays on.
    if (t.HasExitTime) return MakeInfo(current, currentTime).NormalizedTime >= t.ExitTime;
    return true;
}

// Fires at most one transition per call. Within each pass the controller's order is the priority,
// so reordering its transitions changes behaviour.
bool Animator::TryFireTransition() {
    // Any-state transitions first, then those of the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const RuntimeTransition& t : transitions) {
            const bool anyState = t.From < 0;
            if ((pass == 0) != anyState) continue;
            if (!anyState && t.From != current) continue;
            if (anyState && t.To == current && !t.CanTransitionToSelf) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are used up only by the transition that fires; one that fails another
            // condition leaves them set for later.
            for (const RuntimeCondition& c : t.Conditions) {
                RuntimeParameter& p = parameters[c.Parameter];
                if (p.Type == AnimatorParameterType::Trigger) p.Value = 0.0f;
            }
            StartTransition(t.To, t.Duration);
            return true;
        }
    }
    return false;
}

void Animator::CollectEvents(int state, float& mark, float seconds, std::vector<std::string>& out) const {
    const AnimatorStateDesc& desc = controller->States[state];
    const float now = MakeInfo(state, seconds).NormalizedTime;
    if (desc.Events.empty() || !(now > mark)) {
        mark = std::max(mark, now);
        return;
    }
    // Whole cycles passed in one step are bounded, so a huge step can't stall the frame.
    constexpr int MAX_CYCLES_PER_STEP = 16;
    // The starting mark of -1 is raised to 0 to give cycle 0. A state that doesn't loop has just
    // that cycle, so its events can't repeat as time runs on.
    const int firstCycle = desc.Loop ? static_cast<int>(std::floor(std::max(mark, 0.0f))) : 0;
    // From mark 2.5 to 100.2 this looks at cycles 2 to 18. Events after those are dropped, since
    // mark still jumps to now.
    const int lastCycle = desc.Loop ? std::min(static_cast<int>(std::floor(now)), firstCycle + MAX_CYCLES_PER_STEP) : 0;
    std::vector<std::pair<float, const std::string*>> passed;
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimatorEvent& e : desc.Events) {
            const float at = static_cast<float>(cycle) + std::clamp(e.NormalizedTime, 0.0f, 1.0f);
            if (at > mark && at <= now) passed.emplace_back(at, &e.Name);
        }
    }
    // Events are listed in authored order, which need not be by time; the stable sort keeps that
    // order among equal times.
    std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, name] : passed) out.push_back(*name);
    mark = now;
}

void Animator::Tick(float deltaTime) {
    if (current < 0) return;
    // A negative or non-finite delta or speed gives a zero step, so time never runs backwards, and
    // the pose is still applied.
    const float dt = IsFinite(deltaTime) && IsFinite(speed) ? std::max(0.0f, deltaTime) * std::max(0.0f, speed) : 0.0f;
    std::vector<std::string> events;
    currentTime += dt * SpeedOf(controller->States[current]);
    CollectEvents(current, currentMark, currentTime, events);
    if (next >= 0) {
        nextTime += dt * SpeedOf(controller->States[next]);
        CollectEvents(next, nextMark, nextTime, events);
        // The fade runs on dt without the state speeds, while both states advance at their own. A
        // step past the end finishes it: 0.15 twice ends a 0.2 second fade, and the new state
        // keeps its full time.
        fadeElapsed += dt;
        if (fadeElapsed >= fadeDuration) {
            current = next;
            currentTime = nextTime;
            currentMark = nextMark;
            next = -1;
            fadeElapsed = fadeDuration = nextTime = 0.0f;
        }
    }
    // Transitions wait while a fade runs, but one can fire in the same tick that a fade ends.
    // CrossFade is what interrupts a running fade.
    if (next < 0) TryFireTransition();
    UpdatePose();
    ApplyPose();
    // Listeners run last, on copied names, so one that calls Play or SetController can't disturb a
    // half-done step.
    for (const std::string& name : events) OnAnimationEvent.Invoke(name);
}

AnimatorPose Animator::StatePose(int state, float seconds) const {
    const AnimatorStateDesc& desc = controller->States[state];
    float phase = seconds / LengthOf(desc);
    // A loop keeps the fraction; other states stop at phase 1, where the wave is back at about
    // zero. At 5 seconds in a 2 second loop the phase is 0.5 and the wave 1, so a Pulse of 0.1
    // gives scale 1.1.
    phase = desc.Loop ? phase - std::floor(phase) : std::min(phase, 1.0f);
    const float wave = std::sin(std::numbers::pi_v<float> * phase);   // 0 at both ends, 1 at mid-cycle
    return {desc.Picture, 1.0f + desc.Pulse * wave, desc.Bob * wave, desc.Tint};
}

void Animator::UpdatePose() {
    if (current < 0) { pose = {}; return; }
    pose = StatePose(current, currentTime);
    if (next < 0) return;
    const AnimatorPose to = StatePose(next, nextTime);
    const float w = GetTransitionProgress();
    // Linear blend: from scale 1.0 to 1.2 at a quarter of the fade gives 1.05.
    pose.Scale += (to.Scale - pose.Scale) * w;
    pose.OffsetY += (to.OffsetY - pose.OffsetY) * w;
    pose.Tint += (to.Tint - pose.Tint) * w;
    if (w >= 0.5f) pose.Picture = to.Picture;   // pictures can't blend: swap halfway
}

void Animator::ApplyPose() {
    if (current < 0) return;
    if (SpriteRenderer* renderer = target.Resolve()) {
        // A state without a picture shows the base one, so the picture of the state before doesn't
        // linger.
        if (usesPicture) renderer->SetSprite(pose.Picture.IsNone() ? base.Picture : pose.Picture);
        if (usesPulse) renderer->SetSize(base.Size * pose.Scale);
        if (usesBob) renderer->SetPivot({base.Pivot.x, base.Pivot.y - pose.OffsetY});
        if (usesTint) {
            const Color tinted = base.Tint * pose.Tint;
            // Alpha comes from the renderer as it is now, so fades made by other code survive the
            // tint.
            renderer->SetColor({tinted.r, tinted.g, tinted.b, renderer->GetAlpha()});
        }
    }
    // Sent even when there is no live sprite, so listeners can use the pose on their own.
    OnPose.Invoke(pose);
}

}  // namespace engine
