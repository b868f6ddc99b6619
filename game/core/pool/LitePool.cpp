/*
 * Sends a pooled object back through PoolFactoryManager, on request or when its lifetime runs out.
 * OnEnable starts the timer routine and keeps its id in hideAwait; OnDisable stops it, so a timer
 * from one use can't cut short the next.
 */
#include "game/core/pool/LitePool.h"

#include "game/core/extensions/WaitFor.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/pool/PoolSetting.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace kuvo {

namespace {

engine::Routine AutoHideRoutine(engine::Handle<LitePool> self, float lifetime) {
    co_await WaitFor::Seconds(lifetime);   // shorter than one frame: one frame
    // The object may be destroyed during the wait, so the routine holds a handle and resolves it
    // only now.
    LitePool* item = self.Resolve();
    if (item != nullptr && item->GetGameObject().IsActiveInHierarchy()) item->ReturnToPool();
}

}  // namespace

void LitePool::ReturnToPool() {
    if (setting == nullptr) {
        engine::Debug::LogErrorFormat("Error: \"{}\" was not made by a pool and can't go back to one", GetGameObject().GetName());
        return;
    }
    PoolFactoryManager::ReturnToPool(setting->type, *this);
}

void LitePool::OnEnable() {
    // An id of 0 means no timer is stored.
    if (hideAwait.Value != 0) StopRoutine(hideAwait);
    hideAwait = {};
    if (setting == nullptr || !setting->AutoHide) return;
    hideAwait = StartRoutine(AutoHideRoutine(engine::Handle<LitePool>(this), setting->Lifetime));
}

void LitePool::OnDisable() {
    if (hideAwait.Value != 0) StopRoutine(hideAwait);
    hideAwait = {};
}

}  // namespace kuvo
