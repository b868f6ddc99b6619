/*
 * Plays the intro story as a chain: Awake hides it, Start fades it in, and the end of that fade
 * calls StepOne, which starts StoryOne; StoryOne hands over to StoryTwo, and StoryTwo calls
 * EndStory. storyRoutine names the routine now running, so that Skip can stop it. IsEnded lets the
 * first end win, watched or skipped.
 */
#include "game/tutorial/TutorialScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/core/extensions/WaitFor.h"
#include "game/tutorial/TutorialManager.h"

namespace kuvo {

namespace {

constexpr float FADE_IN_SECONDS = 0.5f;
constexpr float SLASH_SECONDS = 20.0f;
constexpr glm::vec2 SLASH_ANCHOR_MIN{0.8f, 0.0f};
constexpr glm::vec2 SLASH_ANCHOR_MAX{0.8f, 1.0f};
constexpr glm::vec2 SLASH_PIVOT{0.8f, 0.5f};
constexpr float PANEL_FADE_SECONDS = 0.5f;
constexpr float BEFORE_PANEL_ONE = 1.5f;
constexpr float PANEL_SHOWN = 6.0f;
constexpr float AFTER_PANEL = 1.0f;
constexpr float BEFORE_PANEL_TWO = 1.0f;
constexpr float FADE_OUT_SECONDS = 0.2f;

void FadeTo(const engine::Handle<engine::CanvasGroup>& group, float alpha, float seconds) {
    if (engine::CanvasGroup* g = group.Resolve()) engine::Tweens::Fade(*g, alpha, seconds);
}

}  // namespace

void TutorialScene::Awake() {
    TutorialManager::CloseLoadingWindow();
    if (engine::CanvasGroup* group = canvasGroup.Resolve()) group->SetAlpha(0.0f);
    if (engine::Button* skip = SkipButton.Resolve())
        skipClicked = skip->onClick.AddListener(*this, [this] { EndStory(); });
}

void TutorialScene::Start() {
    engine::CanvasGroup* group = canvasGroup.Resolve();
    if (group == nullptr) return;
    // The tween may finish after this component is gone, so it holds a handle and resolves it
    // then, not a bare this.
    const engine::Handle<TutorialScene> self(this);
    engine::Tweens::Fade(*group, 1.0f, FADE_IN_SECONDS).OnComplete([self] {
        if (TutorialScene* scene = self.Resolve()) scene->StepOne();
    });
}

void TutorialScene::StepOne() {
    // Skip appears only now: an EndStory during the fade-in would find no routine to stop, and
    // StepOne would still start one.
    if (engine::Button* skip = SkipButton.Resolve()) skip->GetGameObject().SetActive(true);
    if (engine::RectTransform* slash = SlashRect.Resolve()) {
        // Both anchors keep the same x on the way from 0.2 to 0.8, so the band moves without
        // growing wider.
        engine::UITweens::AnchorMin(*slash, SLASH_ANCHOR_MIN, SLASH_SECONDS);
        engine::UITweens::AnchorMax(*slash, SLASH_ANCHOR_MAX, SLASH_SECONDS);
        engine::UITweens::Pivot(*slash, SLASH_PIVOT, SLASH_SECONDS);
    }
    storyRoutine = StartRoutine(StoryOne());
}

// The fades run beside the waits: each wait starts when its fade starts.
engine::Routine TutorialScene::StoryOne() {
    TutorialManager::DisableFading();
    co_await WaitFor::Seconds(BEFORE_PANEL_ONE);
    FadeTo(GroupContent1, 1.0f, PANEL_FADE_SECONDS);
    co_await WaitFor::Seconds(PANEL_SHOWN);
    FadeTo(GroupContent1, 0.0f, PANEL_FADE_SECONDS);
    // The fade takes 0.5 s of this second. With BEFORE_PANEL_TWO, the screen holds no panel for
    // 0.5 + 1.0 = 1.5 s.
    co_await WaitFor::Seconds(AFTER_PANEL);
    // The id is replaced here, so a Skip from now on stops StoryTwo.
    storyRoutine = StartRoutine(StoryTwo());
}

engine::Routine TutorialScene::StoryTwo() {
    co_await WaitFor::Seconds(BEFORE_PANEL_TWO);
    FadeTo(GroupContent2, 1.0f, PANEL_FADE_SECONDS);
    co_await WaitFor::Seconds(PANEL_SHOWN);
    FadeTo(GroupContent2, 0.0f, PANEL_FADE_SECONDS);
    co_await WaitFor::Seconds(AFTER_PANEL);
    // This routine is the one EndStory would stop: it ends here by itself.
    storyRoutine = {};
    EndStory();
}

void TutorialScene::EndStory() {
    if (IsEnded) return;
    // Set before the calls below, so that a second tap or a call that leads back here returns at
    // once.
    IsEnded = true;
    if (storyRoutine.Value != 0) StopRoutine(storyRoutine);
    storyRoutine = {};
    FadeTo(canvasGroup, 0.0f, FADE_OUT_SECONDS);
    TutorialManager::NextTutorialSubStep();
}

void TutorialScene::OnDisable() {
    // Leaving the scene: the story's tweens stop where they are, the slash's long drift too.
    if (engine::Scene* scene = GetScene()) engine::TweenManager::KillByScene(*scene, false);
}

}  // namespace kuvo
