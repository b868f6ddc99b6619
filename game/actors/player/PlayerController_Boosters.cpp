// What the character itself holds of a booster's effect, and the booster states' hooks.
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tweens.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/player/PlayerController.h"
#include "game/level/GamePlayManager.h"
#include "game/ui/haptics/VibrationMG.h"

namespace kuvo {
namespace {

constexpr float OPACITY_BACK_SECONDS = 1.0f;
constexpr float SCALE_BACK_SECONDS = 0.5f;
constexpr float SPEED_BACK_SECONDS = 0.5f;

}  // namespace

// Gives the same vibration for every booster; the type matters only in EndUseBooster.
void PlayerController::StartUseBooster(BoosterItemType /*type*/, float /*value*/) { VibrationMG::Vibration(); }

// The tween callbacks hold a handle and resolve it on each call, so one that fires after the
// character is gone does nothing.
void PlayerController::EndUseBooster(BoosterItemType type) {
    const engine::Handle<PlayerController> self(this);
    switch (type) {
        case BoosterItemType::Manghost: {
            // Stops an earlier fade first, otherwise two tweens would write the same opacity in
            // turn.
            opacityTween.Kill();
            const auto show = [self](float opacity) {
                PlayerController* p = self.Resolve();
                if (p == nullptr) return;
                p->currentOpacity = opacity;
                if (engine::RenderComponent* body = p->skeletonMesh.Resolve())
                    body->SetMaterialColor(engine::RenderComponent::MAIN_COLOR, {1.0f, 1.0f, 1.0f, opacity});
            };
            // Starts from the present opacity to avoid a jump: from 0.4 it climbs to 1 over the
            // full second. The completion call writes exactly 1.
            opacityTween = engine::Tweens::Float(currentOpacity, 1.0f, OPACITY_BACK_SECONDS, show)
                               .SetTarget(*this)
                               .OnComplete([show] { show(1.0f); })
                               .GetHandle();
            break;
        }
        case BoosterItemType::Mushize:
            // Returns to the Size of the current level entry, not to a size remembered from before
            // the booster, so a change of entry in the meantime is respected.
            GamePlayManager::SetScaleCharacterEffect(GetTransform(), skinSetting != nullptr ? skinSetting->Size : 1.0f,
                                                     SCALE_BACK_SECONDS, 0.0f);
            break;
        case BoosterItemType::Speeberry: {
            speedTween.Kill();
            const auto write = [self](float speed) {
                if (PlayerController* p = self.Resolve()) p->additionSpeed = speed;
            };
            // GetWalkingSpeed includes additionSpeed, so the character slows gradually: with
            // movementSpeed 7 and an addition of 3, it goes from 11 to 8 in half a second.
            speedTween = engine::Tweens::Float(additionSpeed, 0.0f, SPEED_BACK_SECONDS, write)
                             .SetTarget(*this)
                             .OnComplete([write] { write(0.0f); })
                             .GetHandle();
            break;
        }
        default: break;
    }
}

void PlayerController::SetNavmeshAgent(bool enabled) {
    if (engine::NavMeshAgent* agent = navMeshAgent.Resolve()) agent->SetEnabled(enabled);
}

bool PlayerController::IsBoosterInitialized() const {
    const BoosterSystem::BoosterController* boosters = boosterController.Resolve();
    return boosters != nullptr && boosters->IsInitialized;
}

}  // namespace kuvo
