#pragma once
// The full-screen loading window that covers every scene change, and a short cover held over
// the home screen as it arrives. Lives in the first scene and survives scene loads; every
// operation is static and does nothing while there is no instance. The scene that arrives
// closes the window; one that never does leaves it up.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/driver/DriverRegistration.h"

namespace engine {
class GameObject;
}

namespace kuvo {

class GameLoading final : public engine::PersistentSingleton<GameLoading> {
public:
    // Authored: the two windows, children of the manager's canvas, both off at the start.
    engine::Handle<engine::GameObject> GameLoadingWindow;
    engine::Handle<engine::GameObject> CoverLoadingWindow;

    // The loading window is up.
    static bool IsShowing();
    static void ShowLoading();
    // Shows the window and closes it again after `seconds` of game time.
    static void ShowLoading(float seconds);
    static void CloseLoading();
    // Shows the cover for `duration` seconds of game time; a cover still pending is cut short
    // and replaced.
    static void ShowTempCoverLoading(float duration);
    // The cover is up.
    static bool IsCoverShowing();

protected:
    void OnSingletonAwake() override;

private:
    engine::Routine CoverRoutine(float duration);
    engine::Routine CloseLoadingRoutine(float seconds);
    static void SetActive(const engine::Handle<engine::GameObject>& window, bool active);

    // The pending wait of the cover; 0 when none.
    engine::RoutineId CoverAwait{};
    engine::DriverRegistration driverQuery;
};

}  // namespace kuvo
