/*
 * Builds the tutorial section of the state dump from TutorialManager's static state, with the hand
 * and the story box each described by a helper that gives null when there is nothing to describe.
 * Nothing is cached: each dump calls Build again.
 */
#include "game/tutorial/TutorialDumpSection.h"

#include "engine/core/GameObject.h"
#include "engine/driver/StateDump.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialContentBox.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialInfoPopup.h"
#include "game/tutorial/TutorialManager.h"

#include <string>
#include <string_view>

namespace kuvo {

namespace {

using Json = nlohmann::ordered_json;

Json HandState() {
    const TutorialHand* hand = TutorialManager::CurrentTutorHand.Resolve();
    // The hand is held by handle, so one that is gone resolves to null here.
    if (hand == nullptr) return nullptr;
    const glm::vec3 target = hand->GetPointedPosition();
    Json out;
    out["kind"] = hand->IsJoystickHand ? "joystick" : "tap";
    // A hand that was reset still exists, inactive; it is then described with shown false, not as
    // null.
    out["shown"] = hand->GetGameObject().IsActiveInHierarchy();
    out["takesTaps"] = hand->TakesTaps();
    // The hand's y counts up from the bottom and the dump's counts down from the top: on a screen
    // 1920 high, y 500 becomes 1420.
    out["target"] = {{"x", target.x}, {"y", static_cast<float>(engine::Screen::GetHeight()) - target.y}};
    return out;
}

Json StoryState() {
    const engine::GameObject* box = TutorialManager::CurrentContentBox.Resolve();
    // Unlike the hand, a hidden box counts as no story.
    if (box == nullptr || !box->IsActiveInHierarchy()) return nullptr;
    // The spots are named "StorySpot<spot>".
    std::string spot;
    if (const engine::Transform* parent = box->GetTransform().GetParent()) {
        constexpr std::string_view PREFIX = "StorySpot";
        const std::string& name = parent->GetGameObject().GetName();
        // "StorySpotTop" gives "Top"; a parent named otherwise is reported by its whole name, and
        // a box without a parent leaves the spot empty.
        spot = name.rfind(PREFIX, 0) == 0 ? name.substr(PREFIX.size()) : name;
    }
    const engine::Text* text = nullptr;
    // A story shows either in a content box or in an info popup, and each keeps its own text
    // handle.
    if (const auto* contentBox = box->GetComponent<TutorialContentBox>())
        text = contentBox->ContentText.Resolve();
    else if (const auto* popup = box->GetComponent<TutorialInfoPopup>())
        text = popup->ContentText.Resolve();
    return {{"spot", spot}, {"text", text != nullptr ? text->GetText() : std::string()}};
}

}  // namespace

Json TutorialDumpSection::Build() {
    Json out;
    out["step"] = TutorialManager::CurrentStep();
    out["subStep"] = TutorialManager::CurrentSubStep();
    out["completed"] = TutorialManager::IsTutorialCompleted();
    out["running"] = TutorialManager::IsTutorial;
    // The step object is separate from the saved step above, so the two numbers are dumped side by
    // side and may differ.
    if (const auto& step = TutorialManager::CurrentTutorialStep)
        out["runningStep"] = {{"step", step->CurrentTutorialStep},
                              {"subStep", step->SubStep},
                              {"maxSubStep", step->MaxSubStep},
                              {"finished", step->IsFinished}};
    else
        out["runningStep"] = nullptr;
    out["fading"] = TutorialManager::IsFadingShown();
    out["hand"] = HandState();
    out["story"] = StoryState();
    return out;
}

void TutorialDumpSection::Register() {
    // Static so that it outlives this call; a plain local would end the registration on return.
    static engine::DriverRegistration registration;
    registration = engine::StateDump::AddSection(SECTION_NAME, [](Json& out) { out = Build(); });
}

}  // namespace kuvo
