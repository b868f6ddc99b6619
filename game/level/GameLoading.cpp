/*
 * Switches two windows on and off through static calls that first look up the single instance. The
 * timed forms run as routines on that instance, so the call returns at once and the window is
 * hidden when the wait ends. The cover's routine id is shared through CoverAwait, which keeps at
 * most one cover wait pending. IsShowing also answers the driver query registered on waking.
 */
#include "game/level/GameLoading.h"

#include "engine/core/GameObject.h"
#include "engine/driver/LoadingWindowQuery.h"

namespace kuvo {

void GameLoading::OnSingletonAwake() {
    PersistentSingleton<GameLoading>::OnSingletonAwake();
    driverQuery = engine::LoadingWindowQuery::Register([] { return IsShowing(); });
}

void GameLoading::SetActive(const engine::Handle<engine::GameObject>& window, bool active) {
    if (engine::GameObject* object = window.Resolve()) object->SetActive(active);
}

bool GameLoading::IsShowing() {
    GameLoading* loading = Instance();
    if (loading == nullptr) return false;
    const engine::GameObject* window = loading->GameLoadingWindow.Resolve();
    return window != nullptr && window->IsActiveInHierarchy();
}

bool GameLoading::IsCoverShowing() {
    GameLoading* loading = Instance();
    if (loading == nullptr) return false;
    const engine::GameObject* cover = loading->CoverLoadingWindow.Resolve();
    return cover != nullptr && cover->IsActiveInHierarchy();
}

void GameLoading::ShowLoading() {
    if (GameLoading* loading = Instance()) SetActive(loading->GameLoadingWindow, true);
}

void GameLoading::ShowLoading(float seconds) {
    GameLoading* loading = Instance();
    if (loading == nullptr) return;
    SetActive(loading->GameLoadingWindow, true);
    loading->StartRoutine(loading->CloseLoadingRoutine(seconds));
}

void GameLoading::CloseLoading() {
    if (GameLoading* loading = Instance()) SetActive(loading->GameLoadingWindow, false);
}

void GameLoading::ShowTempCoverLoading(float duration) {
    GameLoading* loading = Instance();
    if (loading == nullptr) return;
    // Without this, a 2 s cover asked for 1 s into an earlier 2 s one would be hidden after 1 s,
    // when the older wait ran out.
    if (loading->CoverAwait.Value != 0) loading->StopRoutine(loading->CoverAwait);
    loading->CoverAwait = loading->StartRoutine(loading->CoverRoutine(duration));
}

engine::Routine GameLoading::CoverRoutine(float duration) {
    SetActive(CoverLoadingWindow, true);
    co_await engine::WaitForSeconds(duration);
    SetActive(CoverLoadingWindow, false);
    // Back to 0, so the next ShowTempCoverLoading doesn't stop a routine that has already ended.
    CoverAwait = {};
}

engine::Routine GameLoading::CloseLoadingRoutine(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    CloseLoading();
}

}  // namespace kuvo
