/*
 * Keeps the goals of a level in step with what is eaten. Initialize throws away the old goal items
 * and registrations and makes new items from the current map; AddTarget then records a creature
 * and offers it to the items, so it has to run after Initialize. An eat message looks the creature
 * up, credits its setting to the run, lets the first willing item take it and ends with the
 * completion check. The listeners that start all this last from OnEnable to OnDisable.
 */
#include "game/level/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/messaging/Messenger.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/IMap.h"
#include "game/level/MapColor.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "engine/ui/Image.h"
#include "game/level/LevelState.h"
#include "game/level/LevelTargetItem.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/theme/ThemedButton.h"

#include <algorithm>

namespace kuvo {

// Packs the slot into the upper 32 bits and the generation into the lower: slot 5, generation 2
// gives 21474836482. The same slot under another generation is another key, so a record doesn't
// carry over to it.
uint64_t LevelController::KeyOf(const engine::Transform& t) {
    return static_cast<uint64_t>(t.GetInstanceSlot()) << 32 | t.GetInstanceGeneration();
}

void LevelController::OnSingletonDestroy() {
    gameStartHeard.Remove();
    levelUpHeard.Remove();
    eatItemHeard.Remove();
    endGameHeard.Remove();
}

void LevelController::OnEnable() {
    auto hidePause = [this] {
        if (ThemedButton* pause = PauseButton.Resolve()) pause->GetGameObject().SetActive(false);
    };
    if (TutorialManager::IsTutorialStep(1)) hidePause();
    // OnGameStart is a coroutine that waits a frame, so it goes through StartRoutine to run to its
    // end.
    gameStartHeard = engine::Messenger::AddListener(MessageKeys::GAME_START, *this, [this] { StartRoutine(OnGameStart()); });
    levelUpHeard = engine::Messenger::AddListener(MessageKeys::ON_LEVEL_UP, *this, [this](const float&) {
        if (LevelState* state = levelState.Resolve()) state->OnLevelUp();
    });
    // The message carries a handle; a transform already gone resolves to null, which OnEatItem
    // ignores.
    eatItemHeard = engine::Messenger::AddListener(MessageKeys::ON_EAT_ITEM, *this,
                                                  [this](const MessageKeys::TransformHandle& eaten) { OnEatItem(eaten.Resolve()); });
    endGameHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] { OnEndGame(); });
    if (GameManager::currentLevel == 1 && TutorialManager::CurrentStep() == 2) hidePause();
}

void LevelController::OnDisable() {
    gameStartHeard.Remove();
    levelUpHeard.Remove();
    eatItemHeard.Remove();
    endGameHeard.Remove();
}

void LevelController::ShowHud() {
    if (engine::GameObject* hud = hudRoot.Resolve()) hud->SetActive(true);
}

void LevelController::Initialize() {
    for (const auto& item : ListTargetItems)
        if (LevelTargetItem* live = item.Resolve()) engine::Destroy(&live->GetGameObject());
    ListTargetItems.clear();
    DictTargetSetting.clear();
    curentMap = GameManager::currentMap();
    if (curentMap == nullptr) return;
    if (engine::Image* shade = MapEnvLayerShadow.Resolve()) {
        const GameSettings* settings = GameManager::gameSettings();
        const std::string* look = settings != nullptr && settings->mapAssetSetting
                                      ? settings->mapAssetSetting->GetMapFlareShadow(curentMap->BorderTile)
                                      : nullptr;
        // Missing settings, a set without an entry and a text that gives no colour all end as an
        // empty value, which switches the shade off.
        const std::optional<engine::Color> colour = look != nullptr ? ParseMapColor(*look) : std::nullopt;
        shade->GetGameObject().SetActive(colour.has_value());
        if (colour) shade->SetColor(*colour);
    }
    engine::Transform* parent = TargetItemParent.Resolve();
    for (const ITarget& target : curentMap->Targets) {
        engine::GameObject* object = engine::Instantiate(LevelTargetItem::TEMPLATE, parent);
        LevelTargetItem* item = object != nullptr ? object->GetComponent<LevelTargetItem>() : nullptr;
        // A goal that can't be made is skipped, so the list may be shorter than the map's targets.
        if (item == nullptr) continue;
        item->InitializeTarget(target);
        ListTargetItems.emplace_back(item);
    }
}

void LevelController::AddTarget(const CharacterSetting& setting, engine::Transform& target) {
    // A second call for the same creature keeps the first record, since emplace doesn't overwrite,
    // yet still offers it to the items. The setting is held by pointer and must outlive the
    // registration.
    DictTargetSetting.emplace(KeyOf(target), Registered{engine::Handle<engine::Transform>(&target), &setting});
    for (const auto& item : ListTargetItems)
        if (LevelTargetItem* live = item.Resolve()) live->AddTargetTransform(setting, target);
}

const CharacterSetting* LevelController::GetCharacterSetting(const engine::Transform& target) const {
    auto found = DictTargetSetting.find(KeyOf(target));
    return found != DictTargetSetting.end() ? found->second.setting : nullptr;
}

bool LevelController::IsTargetCompleted(const ITarget& target) const {
    return std::any_of(ListTargetItems.begin(), ListTargetItems.end(), [&target](const auto& item) {
        const LevelTargetItem* live = item.Resolve();
        return live != nullptr && live->IsTargetCompleted(target);
    });
}

void LevelController::PauseGame() {
    GameplayPopupHandler::Show(PopupType::PausePopup, [] { engine::Time::SetTimeScale(0.0f); }, {});
}

void LevelController::OnEatItem(const engine::Transform* target) {
    if (GamePlayManager::isEnd() || target == nullptr) return;
    if (const CharacterSetting* setting = GetCharacterSetting(*target)) GamePlayManager::AddCollectedEnemy(*setting);
    LevelState* state = levelState.Resolve();
    // The first item to take the creature ends the loop, so one creature fills one goal. With
    // three items and the second taking it, SetLevelState runs twice and the third item isn't
    // asked.
    for (const auto& item : ListTargetItems) {
        if (state != nullptr) state->SetLevelState();
        if (LevelTargetItem* live = item.Resolve(); live != nullptr && live->TakeTarget(*target)) break;
    }
    CheckLevelComplete();
}

// A goal whose item is gone counts as met, and so does an empty list: counts of 0 and 2 hold the
// broadcast back, 0 and 0 send it.
void LevelController::CheckLevelComplete() {
    const bool anyLeft = std::any_of(ListTargetItems.begin(), ListTargetItems.end(), [](const auto& item) {
        const LevelTargetItem* live = item.Resolve();
        return live != nullptr && live->TargetCount > 0;
    });
    if (!anyLeft) engine::Messenger::Broadcast(MessageKeys::COMPLETE_LEVEL);
}

engine::Routine LevelController::OnGameStart() {
    if (engine::GameObject* stick = JoystickController.Resolve()) stick->SetActive(true);
    LevelState* state = levelState.Resolve();
    if (state == nullptr) co_return;
    state->Reset();
    co_await engine::NextFrame();
    // The state may be destroyed during the waited frame, so its handle is resolved again instead
    // of using the earlier pointer.
    if (LevelState* live = levelState.Resolve()) live->OnGameStart();
}

void LevelController::OnEndGame() {
    if (engine::GameObject* stick = JoystickController.Resolve()) stick->SetActive(false);
}

}  // namespace kuvo
