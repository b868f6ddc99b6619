// What the steps show: the stories, the hands and the fading screen. Without a manager (before
// the load scene made it, or once the tutorial ended) none of it shows.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialContentBox.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialManager.h"

namespace kuvo {

namespace {

// Index into TutorBoxParentSpots, which CreateIn fills in the order top, bottom, center, popup;
// the two have to change together.
constexpr int POPUP_SPOT = 3;

}  // namespace

void TutorialManager::SetTutorialStory(int spot, const std::string& content, const std::string& templateName) {
    TutorialManager* manager = Instance();
    if (manager == nullptr) return;
    // Checked before indexing because std::array's operator[] has no bounds check, and a spot of
    // -1 would become a huge index in the cast.
    if (spot < 0 || spot >= STORY_SPOT_COUNT) {
        engine::Debug::LogErrorFormat("Can't find the tutorial's story spot {}", spot);
        return;
    }
    engine::RectTransform* parent = manager->TutorBoxParentSpots[static_cast<size_t>(spot)].Resolve();
    if (parent == nullptr) return;
    if (spot == POPUP_SPOT) {
        // A popup story without a template shows nothing; its sub-step still waits for its own end.
        if (templateName.empty()) return;
        // The handle changes only when a popup was made, so a failed one leaves the earlier story
        // still removable.
        if (engine::GameObject* popup = engine::Instantiate(templateName, parent)) CurrentContentBox = popup;
        return;
    }
    engine::GameObject* box = engine::Instantiate(manager->TutorialContentBoxTemplate, parent);
    if (box == nullptr) return;
    // Recorded before the component lookup, so DisableTutorialStoryBox can remove the box even if
    // its template has no TutorialContentBox.
    CurrentContentBox = box;
    if (auto* contentBox = box->GetComponent<TutorialContentBox>()) contentBox->Initialize(content);
}

void TutorialManager::DisableTutorialStoryBox() {
    engine::GameObject* box = CurrentContentBox.Resolve();
    // Cleared before the box is switched off, so a second call finds nothing to remove and a story
    // recorded from here on isn't forgotten.
    CurrentContentBox.Reset();
    if (box == nullptr) return;
    // Off at once: it goes at the end of the frame, and a new story may show before then.
    box->SetActive(false);
    engine::Destroy(box);
}

TutorialHand* TutorialManager::SpawnTutorHand(bool IsFading) {
    TutorialManager* manager = Instance();
    if (manager == nullptr) return nullptr;
    engine::RectTransform* parent = manager->TutorHandParent.Resolve();
    TutorialHand* hand = CurrentTutorHand.Resolve();
    // Null when no hand was made yet or the last one is gone. Otherwise the hand the handle names
    // is reused, including one stored by SpawnTutorHandJoystick.
    if (hand == nullptr) {
        engine::GameObject* made = engine::Instantiate(manager->TutorHandTemplate, parent);
        hand = made != nullptr ? made->GetComponent<TutorialHand>() : nullptr;
        if (hand == nullptr) {
            // An object without the component would stay on the hand layer with nothing pointing
            // to it, so it is destroyed.
            if (made != nullptr) engine::Destroy(made);
            engine::Debug::LogErrorFormat("Can't find TutorialHand on the template \"{}\"", manager->TutorHandTemplate);
            return nullptr;
        }
        CurrentTutorHand = hand;
    }
    // Reached only with a usable hand, so a failed spawn leaves the fading screen as it was.
    SetFading(IsFading);
    if (parent != nullptr) hand->GetTransform().SetParent(parent, false);
    // A reused hand may still carry the scale of its last use.
    hand->GetTransform().SetLocalScale(1.0f);
    hand->GetGameObject().SetActive(false);
    return hand;
}

TutorialHand* TutorialManager::SpawnTutorHand(glm::vec3 position, bool IsFading) {
    TutorialHand* hand = SpawnTutorHand(IsFading);
    if (hand != nullptr) {
        hand->GetTransform().SetPosition(position);
        // glm::quat takes w first, so this is the identity rotation and clears any turn left on a
        // reused hand.
        hand->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return hand;
}

TutorialHand* TutorialManager::SpawnTutorHandJoystick(const engine::Transform& target, bool IsFading) {
    TutorialManager* manager = Instance();
    if (manager == nullptr) return nullptr;
    // Set before the hand is made, unlike in SpawnTutorHand, so the fading screen changes even if
    // the template fails.
    SetFading(IsFading);
    engine::GameObject* made =
        engine::Instantiate(manager->TutorJoystickHandTemplate, manager->TutorHandParent.Resolve());
    TutorialHand* hand = made != nullptr ? made->GetComponent<TutorialHand>() : nullptr;
    if (hand == nullptr) {
        if (made != nullptr) engine::Destroy(made);
        engine::Debug::LogErrorFormat("Can't find TutorialHand on the template \"{}\"",
                                      manager->TutorJoystickHandTemplate);
        return nullptr;
    }
    // Replaces the handle without destroying the hand it named. DespawnHand then reaches only the
    // new hand, so a caller that wants the earlier one gone has to keep its pointer for
    // DestroyHand.
    CurrentTutorHand = hand;
    hand->GetTransform().SetLocalScale(1.0f);
    // On the marker's middle, whatever its pivot; the stick shows through the fading screen whole.
    hand->GetTransform().SetPosition(TutorialHand::CentreOf(target));
    // The pointer form of dynamic_cast gives null for a target that isn't a canvas element; the
    // cut-out then keeps the template's size.
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&target))
        hand->FitCutOut(rect->GetWorldRect().Size());
    hand->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    hand->GetGameObject().SetActive(false);
    return hand;
}

// Hides the hand but keeps the object and its handle, so the next SpawnTutorHand can reuse it.
void TutorialManager::DespawnHand() {
    if (TutorialHand* hand = CurrentTutorHand.Resolve()) hand->GetGameObject().SetActive(false);
}

void TutorialManager::DestroyHand(engine::GameObject* hand) {
    if (hand == nullptr) return;
    // Hidden at once, gone at the end of the frame.
    hand->SetActive(false);
    engine::Destroy(hand);
}

void TutorialManager::ShowFading() { SetFading(true); }
void TutorialManager::DisableFading() { SetFading(false); }

void TutorialManager::SetFading(bool on) {
    if (engine::GameObject* fading = FindFadingScreen()) fading->SetActive(on);
}

bool TutorialManager::IsFadingShown() {
    const engine::GameObject* fading = FindFadingScreen();
    // Tests the whole hierarchy, so a screen that is switched on under an inactive parent counts
    // as not shown.
    return fading != nullptr && fading->IsActiveInHierarchy();
}

engine::GameObject* TutorialManager::FindFadingScreen() {
    TutorialManager* manager = Instance();
    return manager != nullptr ? manager->FadingScreen.Resolve() : nullptr;
}

}  // namespace kuvo
