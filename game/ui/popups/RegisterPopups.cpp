/*
 * Maps each popup type to the layer it belongs on and the function that builds it. Only function
 * pointers are handed over, so no popup is built here.
 */
#include "game/ui/popups/RegisterPopups.h"

#include "engine/core/GameObject.h"
#include "game/ui/framework/PopupHandler.h"
#include "game/ui/framework/PopupLayers.h"
#include "game/ui/framework/PopupRegistry.h"
#include "game/ui/popups/AdBreakPopup.h"
#include "game/ui/popups/BoosterOptionsPopup.h"
#include "game/ui/popups/ConfirmPopup.h"
#include "game/ui/popups/EnergyPopup.h"
#include "game/ui/popups/LevelComplete.h"
#include "game/ui/popups/LevelFail.h"
#include "game/ui/popups/LevelPlay.h"
#include "game/ui/popups/NotificationPopup.h"
#include "game/ui/popups/PausePopup.h"
#include "game/ui/popups/RewardAdTimePopup.h"

namespace kuvo {

void RegisterPopups() {
    // One type answers for the whole batch. This works only while NotificationPopup is registered
    // here along with the rest: if it were registered elsewhere first, the other nine would be
    // skipped.
    if (PopupRegistry::IsRegistered(PopupType::NotificationPopup)) return;
    PopupRegistry::Register(PopupType::NotificationPopup, PopupLayerKind::Notification, NotificationPopup::Build);
    PopupRegistry::Register(PopupType::ConfirmPopup, PopupLayerKind::Notification, ConfirmPopup::Build);
    // The type and the class differ in name here: a request for NoEnergyPopup is served by
    // EnergyPopup.
    PopupRegistry::Register(PopupType::NoEnergyPopup, PopupLayerKind::Top, EnergyPopup::Build);
    PopupRegistry::Register(PopupType::AdBreakPopup, PopupLayerKind::Top, AdBreakPopup::Build);
    PopupRegistry::Register(PopupType::LevelPlayPopup, PopupLayerKind::Top, LevelPlay::Build);
    PopupRegistry::Register(PopupType::BoosterOptionPopup, PopupLayerKind::Top, BoosterOptionsPopup::Build);
    // These four go on the Gameplay layer, as they act on a running level; a new popup needs its
    // own line with the layer it should appear on.
    PopupRegistry::Register(PopupType::LevelCompletePopup, PopupLayerKind::Gameplay, LevelComplete::Build);
    PopupRegistry::Register(PopupType::LevelFailPopup, PopupLayerKind::Gameplay, LevelFail::Build);
    PopupRegistry::Register(PopupType::PausePopup, PopupLayerKind::Gameplay, PausePopup::Build);
    PopupRegistry::Register(PopupType::RewardAdTimePopup, PopupLayerKind::Gameplay, RewardAdTimePopup::Build);
}

}  // namespace kuvo
