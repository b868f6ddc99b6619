#pragma once
// A character shown on the canvas with named animation states. Our characters are emoji
// pictures, so a "skeleton" is a picture plus a list of animations, each a simple periodic
// motion of the whole picture (a bob up and down, a squash and stretch, a sway). Setting an
// animation restarts it; a non-looping one holds its last pose once complete.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SkeletonAnimation {
    std::string Name;
    float Duration = 1.0f;       // seconds per cycle, > 0
    float Bob = 0.0f;            // vertical travel, fraction of the height
    float Squash = 0.0f;         // scale change, fraction (x grows as y shrinks)
    float SwayDegrees = 0.0f;    // tilt to either side (drawn as a sideways lean)
};

// The authored data asset of one character.
struct SkeletonData {
    Sprite Picture;
    std::vector<SkeletonAnimation> Animations;
    std::string DefaultAnimation;
    const SkeletonAnimation* FindAnimation(std::string_view name) const;
};

class SkeletonGraphic final : public Graphic {
public:
    std::shared_ptr<const SkeletonData> skeletonDataAsset;
    std::string startingAnimation;   // empty: the data's default animation
    bool startingLoop = true;

    // Forgets the data and the running animation; draws nothing until initialised again.
    void Clear();
    // Starts from the data asset: the starting animation from its first frame. With overwrite
    // off an already initialised graphic is left as it is.
    void Initialize(bool overwrite);
    bool IsValid() const { return initialised && skeletonDataAsset != nullptr; }

    // False, with a warning, when the data has no animation of that name.
    bool SetAnimation(std::string_view name, bool loop);
    const std::string& GetCurrentAnimationName() const { return current; }
    float GetAnimationTime() const { return time; }
    bool IsComplete() const;
    // Multiplies the speed of every animation, >= 0.
    float timeScale = 1.0f;

    // The pose at the current time: offset (fraction of the size), scale and sway.
    struct Pose {
        float OffsetY = 0.0f;
        glm::vec2 Scale{1.0f};
        float Lean = 0.0f;
    };
    Pose EvaluatePose() const;

    void Update() override;
    void Draw(CanvasRenderer& renderer, float alpha) override;

private:
    const SkeletonAnimation* FindCurrent() const;
    std::string current;
    bool loop = true;
    float time = 0.0f;
    bool initialised = false;
};

}  // namespace engine
