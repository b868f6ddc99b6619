/*
 * Plays one pooled icon's flight from an eaten creature to a goal's slot. Initialize places and
 * shows the icon, then runs its scaling and its path together in one sequence, whose completion
 * hands the item back to the pool. The sequence's handle stays in id, through which OnEnable and
 * OnDisable stop a flight still running.
 */
#include "game/level/EatEffectItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/CharacterSetting.h"

namespace kuvo {

std::vector<glm::vec3> EatEffectItem::FlightPath(const glm::vec3& from, const glm::vec3& target) {
    // From (300, 100) to (0, 900) the middle point is (200, 300); z is flat throughout.
    return {{from.x, from.y, 0.0f}, {from.x / 1.5f, from.y + 200.0f, 0.0f}, {target.x, target.y, 0.0f}};
}

void EatEffectItem::Initialize(const CharacterSetting& setting, const glm::vec3& from, const glm::vec3& target,
                               LitePool* pooled) {
    litePool = engine::Handle<LitePool>(pooled);
    if (engine::Image* icon = Icon.Resolve()) icon->SetEmoji(setting.Icon);
    engine::Transform& t = GetTransform();
    t.SetPosition(from);
    glm::vec3 local = t.GetLocalPosition();
    local.z = 0.0f;
    t.SetLocalPosition(local);
    // Comes before the new sequence exists: activating an inactive item runs OnEnable, which kills
    // whatever id holds, so after id is set it would stop the new flight.
    GetGameObject().SetActive(true);
    t.SetLocalScale(0.8f);

    engine::Sequence& flight = engine::Tweens::NewSequence();
    flight.Insert(0.0f, engine::Tweens::Scale(t, 1.2f, 0.5f).SetEase(engine::Ease::InOutBounce));
    flight.Insert(0.0f, engine::Tweens::Path(t, FlightPath(from, target), FLIGHT_SECONDS, 10).SetEase(engine::Ease::Linear));
    flight.Insert(0.0f, engine::Tweens::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::InOutBounce));
    flight.SetTarget(GetGameObject());
    flight.OnComplete([self = engine::Handle<EatEffectItem>(this)] {
        if (EatEffectItem* item = self.Resolve()) item->DespawnItem();
    });
    id = flight.GetHandle();
}

void EatEffectItem::DespawnItem() {
    if (LitePool* pooled = litePool.Resolve()) PoolFactoryManager::ReturnToPool(PoolType::UI, *pooled);
}

void EatEffectItem::OnEnable() { id.Kill(false); }

void EatEffectItem::OnDisable() { id.Kill(false); }

}  // namespace kuvo
