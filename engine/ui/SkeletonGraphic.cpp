/*
 * Plays simple periodic motions on a single picture. Initialize or SetAnimation picks an animation
 * by name and zeroes the clock, Update advances that clock, and Draw turns it into a pose through
 * EvaluatePose and hands the renderer one image. The animation is kept as a name and looked up in
 * the data whenever it is needed. A name that no longer resolves therefore gives the rest pose.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace engine {

const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const SkeletonAnimation& a : Animations) {
        if (a.Name == name) return &a;
    }
    return nullptr;
}

void SkeletonGraphic::Clear() {
    skeletonDataAsset.reset();
    current.clear();
    time = 0.0f;
    initialised = false;
}

// The graphic counts as initialised even when there is no data yet. If data is assigned
// afterwards, overwrite must be true for its starting animation to begin.
void SkeletonGraphic::Initialize(bool overwrite) {
    if (initialised && !overwrite) return;
    initialised = true;
    current.clear();
    time = 0.0f;
    if (skeletonDataAsset == nullptr) return;
    const std::string& start = startingAnimation.empty() ? skeletonDataAsset->DefaultAnimation : startingAnimation;
    if (!start.empty()) SetAnimation(start, startingLoop);
}

bool SkeletonGraphic::SetAnimation(std::string_view name, bool shouldLoop) {
    // Checked before anything is changed, so an unknown name leaves the running animation and its
    // time as they were.
    if (skeletonDataAsset == nullptr || skeletonDataAsset->FindAnimation(name) == nullptr) {
        Debug::LogWarningFormat("Can't find animation \"{}\" for \"{}\"", name, GetGameObject().GetName());
        return false;
    }
    current = std::string(name);
    loop = shouldLoop;
    time = 0.0f;
    return true;
}

const SkeletonAnimation* SkeletonGraphic::FindCurrent() const {
    return skeletonDataAsset != nullptr && !current.empty() ? skeletonDataAsset->FindAnimation(current) : nullptr;
}

// A looping animation never completes, and neither does an empty or unknown one.
bool SkeletonGraphic::IsComplete() const {
    const SkeletonAnimation* animation = FindCurrent();
    return animation != nullptr && !loop && time >= animation->Duration;
}

SkeletonGraphic::Pose SkeletonGraphic::EvaluatePose() const {
    Pose pose;
    const SkeletonAnimation* animation = FindCurrent();
    // Written as a negated comparison so that a NaN duration gives the rest pose as well, as zero
    // and negative ones do.
    if (animation == nullptr || !(animation->Duration > 0.0f)) return pose;
    float phase = time / animation->Duration;
    // With time 2.5 and duration 2 the phase is 1.25: looping wraps it to 0.25, non-looping holds
    // it at 1.
    phase = loop ? phase - std::floor(phase) : std::min(phase, 1.0f);
    const float wave = std::sin(phase * 2.0f * std::numbers::pi_v<float>);
    // The bob is 0 at phase 0, the full Bob at 0.5 and 0 again at 1, so a positive Bob never sinks
    // below the rest position.
    pose.OffsetY = animation->Bob * 0.5f * (1.0f - std::cos(phase * 2.0f * std::numbers::pi_v<float>));
    pose.Scale = {1.0f + animation->Squash * wave, 1.0f - animation->Squash * wave};
    pose.Lean = animation->SwayDegrees * wave;
    return pose;
}

void SkeletonGraphic::Update() {
    if (!IsValid() || current.empty()) return;
    // A negative or NaN timeScale freezes the clock instead of running it backwards.
    time += Time::DeltaTime() * (timeScale > 0.0f ? timeScale : 0.0f);
}

void SkeletonGraphic::Draw(CanvasRenderer& renderer, float alpha) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !IsValid()) return;
    const Rect area = rect->GetWorldRect();
    const Pose pose = EvaluatePose();
    // Scaled about the bottom centre (the feet), lifted by the bob, leaning sideways by the sway.
    const glm::vec2 size = area.Size() * pose.Scale;
    // The tilt becomes a sideways shift of the whole picture: 10 degrees at height 100 moves it by
    // tan(10°) × 50, about 8.8.
    const float lean = std::tan(pose.Lean * std::numbers::pi_v<float> / 180.0f) * area.Height * 0.5f;
    ImageDraw draw;
    draw.Area = {area.Center().x - size.x * 0.5f + lean, area.Y + pose.OffsetY * area.Height, size.x, size.y};
    draw.Picture = skeletonDataAsset->Picture.IsNone() ? nullptr : &skeletonDataAsset->Picture;
    draw.Tint = GetDrawColor();
    draw.Tint.a *= alpha;
    draw.PreserveAspect = true;
    if (draw.Tint.a > 0.0f) renderer.DrawImage(draw);
}

}  // namespace engine
