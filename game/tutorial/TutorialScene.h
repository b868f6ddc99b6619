#pragma once
// The intro story of a new game, in the scene "TutorialScene": two panels that fade in and out
// on a fixed timeline, a slash of light that drifts across behind them, and a Skip button. Its
// end, watched or skipped, advances the running tutorial step (step one), whose end starts level 1.
//
// Timeline, counted from the fade-in's end (0.5 s after the first frame): the slash drifts for
// 20 s; panel one fades in at 1.5 s and out at 7.5 s; panel two fades in at 9.5 s and out at
// 15.5 s; the story ends at 16.5 s. Skip ends it at any time once it shows; it ends once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Scene;
}  // namespace engine

namespace kuvo {

class TutorialScene final : public engine::Component {
public:
    static constexpr const char* SCENE_NAME = "TutorialScene";

    // Authored.
    engine::Handle<engine::CanvasGroup> canvasGroup;  // the whole story
    engine::Handle<engine::RectTransform> SlashRect;  // decoration whose anchors and pivot drift
    engine::Handle<engine::CanvasGroup> GroupContent1;
    engine::Handle<engine::CanvasGroup> GroupContent2;
    engine::Handle<engine::Button> SkipButton;

    bool IsEnded = false;

    // Starts the timeline (the fade-in's end runs it).
    void StepOne();
    // Ends the story: the timeline stops, the story fades out and the tutorial step advances.
    // Nothing once it has ended.
    void EndStory();

    // Builds the scene's objects (the builder registered under SCENE_NAME).
    static TutorialScene& Build(engine::Scene& scene);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine StoryOne();
    engine::Routine StoryTwo();

    engine::RoutineId storyRoutine;
    engine::Subscription skipClicked;
};

}  // namespace kuvo
