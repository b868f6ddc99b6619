/*
 * Connects the booster code to the rest of the game and reports its state for the dump.
 * Registration hands over templates and callbacks; the inventory set-up, item logging, panel
 * building and selection set-up happen later, when their hooks are called. The dump section reads
 * the save record, the booster factory, the panel and the level player's controller afresh at each
 * write. Since several of these can be absent, the writer tests each pointer and falls back to an
 * empty value or leaves a key out.
 */
#include "game/actors/boosters/RegisterBoosters.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/driver/StateDump.h"
#include "game/actors/boosters/BananaProjectile.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/boosters/BoosterEffectView.h"
#include "game/actors/boosters/BoosterInjection.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/actors/boosters/BoosterPanelController.h"
#include "game/actors/boosters/BoosterStates.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/save/DataManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameSceneBuilder.h"
#include "game/ui/framework/TopPopupHandler.h"

namespace kuvo {
namespace {

using namespace BoosterSystem;

// Keeps the list's order and gives repeated kinds an entry each. Starting from an explicit array
// makes an empty list come out as [] and not null.
engine::StateDump::Json ListOf(const std::vector<BoosterData>& list) {
    engine::StateDump::Json out = engine::StateDump::Json::array();
    for (const BoosterData& entry : list) out.push_back({{"boosterType", EnumName(entry.boosterType)}, {"Amount", entry.Amount}});
    return out;
}

// Null when there is no level player, when its component is not a PlayerController, or when the
// controller's handle no longer resolves, so callers must test the result.
const BoosterController* LevelBoosters() {
    ILevelPlayer* level = GamePlayManager::playerController();
    if (level == nullptr) return nullptr;
    const auto* player = dynamic_cast<const PlayerController*>(&level->GetPlayerComponent());
    return player != nullptr ? player->boosterController.Resolve() : nullptr;
}

// Fills the section's object. A reader of the dump must expect two keys to come and go:
// "panelBusy" needs a panel, and "pullRange" needs the pulling booster to be running. The other
// keys are written at each call.
void WriteDump(engine::StateDump::Json& out) {
    const SaveLoadSystem::BoosterDB& record = SaveLoadSystem::DataManager::boosterDB;
    out["slotsUnlocked"] = record.SlotUnlock();
    out["debugBooster"] = SaveLoadSystem::BoosterDB::IsDebugBooster();
    engine::StateDump::Json offered = engine::StateDump::Json::array();
    for (const auto& setting : BoosterManager::ListBoosterSettings()) offered.push_back(EnumName(setting->boosterType));
    out["offered"] = offered;
    const BoosterManager::BoosterFactory* factory = BoosterManager::LocalBoosterFactory.get();
    // The factory's stock wins while a factory exists; without one the saved list stands in.
    // "loadout" below comes from the save record in both cases.
    out["stock"] = factory != nullptr ? ListOf(factory->GetStock()) : ListOf(record.ListBoosterData);
    out["loadout"] = ListOf(record.ListUseBoosterData);
    engine::StateDump::Json inPlay = engine::StateDump::Json::array();
    if (factory != nullptr)
        for (const PlayerBooster& booster : factory->ListPlayerBoosters())
            inPlay.push_back({{"boosterType", EnumName(booster.boosterType)}, {"Amount", booster.Amount}});
    out["inPlay"] = inPlay;
    engine::StateDump::Json panel = engine::StateDump::Json::array();
    // Slots whose handle no longer resolves are skipped, so the array can be shorter than the
    // panel's own list.
    if (const BoosterPanelController* p = BoosterPanelController::Instance()) {
        out["panelBusy"] = p->IsUsingBooster;
        for (const auto& handle : p->ListBoosterItem)
            if (const BoosterItem* item = handle.Resolve())
                panel.push_back({{"boosterType", EnumName(item->boosterType)},
                                 {"Amount", item->Amount},
                                 {"locked", item->IsLocked},
                                 {"filling", item->usingBooster}});
    }
    out["panel"] = panel;
    const BoosterController* controller = LevelBoosters();
    // Stays null both without a controller and when the controller reports no running state. The
    // two dynamic casts below rely on this, as casting a null pointer simply gives null.
    const BoosterBase* running = controller != nullptr ? controller->RunningState() : nullptr;
    out["running"] = running != nullptr ? EnumName(running->GetBoosterType()) : "None";
    out["timeLeft"] = running != nullptr ? running->GetTimeLeft() : 0.0f;
    out["using"] = controller != nullptr && controller->IsUsingBooster;
    out["obstaclesBroken"] = controller != nullptr ? controller->ObstaclesBroken : 0;
    out["navigationPings"] = controller != nullptr ? controller->NavigationPings : 0;
    // Starts as JSON null and becomes an object only while the banana state runs and its last
    // projectile is still flying.
    engine::StateDump::Json projectile = nullptr;
    if (const auto* banana = dynamic_cast<const BananaBoosterState*>(running))
        if (const BananaProjectile* flying = banana->projectile.Resolve(); flying != nullptr && flying->IsFlying()) {
            const glm::vec3 at = flying->GetTransform().GetPosition();
            projectile = {{"x", at.x}, {"z", at.z}};
        }
    out["projectile"] = projectile;
    if (const auto* pull = dynamic_cast<const AutoGrabBoosterState*>(running)) out["pullRange"] = pull->GetRange();
}

}  // namespace

void RegisterBoosters() {
    BoosterPanelController::RegisterTemplate();
    RegisterBoosterEffectTemplates();
    Models::BoosterModel::RegisterBoosterOptionTemplate();
    // These lambdas capture nothing, so they can be kept for the whole run without holding on to
    // any object.
    GameManager::SetBoosterHooks({[] { BoosterManager::InitializeInventoryBoosters(); },
                                  [] { BoosterManager::LogBoosterItemEvents(); }});
    GameSceneBuilder::AddPlugin("BoosterPanel",
                                [](engine::Scene& scene) { BoosterPanelController::BuildBoosterPanel(scene); });
    // The selection's gateway lives on the layer that stays for the whole run; the level-start
    // and booster-option popups built into that layer host its two views.
    TopPopupHandler::SetFirstFrameHook([](TopPopupHandler& layer) {
        using Models::BoosterModel::BoosterInjection;
        if (!BoosterInjection::AnyViewBuilt()) return;  // no popup hosts the selection
        // Looks for the gateway before adding it, so running the hook again on the same layer
        // reuses the component instead of stacking a second one.
        BoosterInjection* injection = layer.GetGameObject().GetComponent<BoosterInjection>();
        if (injection == nullptr) injection = &layer.GetGameObject().AddComponent<BoosterInjection>();
        injection->InitializeBoosterInjection();
    });
    RegisterBoosterDumpSection();
}

// The static is initialised on the first call and keeps the registration afterwards. Calling this
// alone and then RegisterBoosters therefore adds one section, not two.
void RegisterBoosterDumpSection() {
    static const engine::DriverRegistration dump = engine::StateDump::AddSection("boosters", WriteDump);
}

}  // namespace kuvo
