// One level from its preparation to its one end: the goals, the music, the player, the map, the
// bosses, the loading window, the start board, the arrows and the goals HUD in that order; the
// start; the win or the loss, whichever comes first; the stars read from the countdown.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/driver/StateDump.h"
#include "engine/physics/SphereCollider.h"
#include "engine/messaging/Messenger.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/events/MessageKeys.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapNavigationController.h"
#include "game/level/Tile.h"
#include "game/level/GameplayCollectData.h"
#include "game/level/GameplayStart.h"
#include "game/level/IMap.h"
#include "game/level/LevelController.h"
#include "game/level/LevelState.h"
#include "game/level/LevelTargetItem.h"
#include "game/level/MapController.h"
#include "game/level/MapManager.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/AdFlow.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/GameplayPopupHandler.h"

#include <optional>

namespace kuvo {

namespace {

// Null when there is no goals controller or its state is gone, so callers must test the result.
LevelState* CurrentLevelState() {
    LevelController* goals = LevelController::Instance();
    return goals != nullptr ? goals->levelState.Resolve() : nullptr;
}

}  // namespace

// ---- Lifecycle ----

void GamePlayManager::OnSingletonAwake() {
    dumpSection = engine::StateDump::AddSection("level", [this](engine::StateDump::Json& out) { WriteDump(out); });
}

void GamePlayManager::OnSingletonDestroy() {
    player.Reset();
    // The section's callback holds a raw pointer to this object, so its registration is given up
    // together with the object.
    dumpSection = {};
}

void GamePlayManager::OnEnable() {
    endGameHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] { EndGame(); });
    loseGameHeard = engine::Messenger::AddListener(MessageKeys::LOSE_GAME, *this, [this] { LoseGame(); });
    completeLevelHeard =
        engine::Messenger::AddListener(MessageKeys::COMPLETE_LEVEL, *this, [this] { CompleteLevel(); });
}

void GamePlayManager::OnDisable() {
    endGameHeard.Remove();
    loseGameHeard.Remove();
    completeLevelHeard.Remove();
}

void GamePlayManager::Start() {
    // Without a map controller wired in, this is a bare holder of the level's state (tools, tests
    // of single parts): there is no level to prepare.
    if (mapController.Resolve() != nullptr) StartRoutine(Initialize());
}

// ---- Preparation ----

void GamePlayManager::ResetGame() {
    // The cached time is static and outlives the scene. Left above 0, it would make GameTime()
    // judge this level's stars by the last level's time.
    gameTime = 0.0f;
    // Must come before the map is built, as the build registers its creatures here; clearing later
    // would lose them.
    LevelDictTarget.Clear();
    if (LevelController* goals = levelController.Resolve()) goals->Initialize();
    if (ILevelPlayer* spawned = playerController()) spawned->Reset();
}

void GamePlayManager::PlayLevelMusic() {
    const IMap* map = GameManager::currentMap();
    // A missing map falls back to the default music instead of being passed to IsMapBoss.
    AudioController::PlayBGM(map != nullptr && MapManager::IsMapBoss(*map) ? BGMType::Boss : BGMType::Default);
}

void GamePlayManager::SpawnPlayer() {
    const CharacterSetting* setting = GameManager::CurrentCharacterSetting;
    if (setting == nullptr) {
        engine::Debug::LogError("No character is chosen: the level has no player");
        return;
    }
    engine::GameObject* object = engine::Instantiate(setting->Prefab);
    if (object == nullptr) return;
    ILevelPlayer* spawned = nullptr;
    // The template may hold several components; the assignment inside the condition keeps the
    // first one that implements the player interface.
    for (engine::Component* component : object->GetComponents<engine::Component>())
        if ((spawned = dynamic_cast<ILevelPlayer*>(component)) != nullptr) break;
    if (spawned == nullptr) {
        engine::Debug::LogErrorFormat("The template \"{}\" makes no playable character",
                                      engine::Debug::Excerpt(setting->Prefab));
        // Nothing else refers to the new object yet, so it is removed here rather than left in the
        // scene.
        engine::Destroy(object);
        return;
    }
    // Stored before InitializePlayer, so code that runs during it can already find the player
    // through playerController().
    SetPlayer(*spawned);
    object->GetTransform().SetPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    object->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    spawned->InitializePlayer(*setting);
    object->SetActive(true);
    if (CameraGroupController* cameras = cameraGroupController.Resolve()) cameras->Initialize(object->GetTransform());
    // Initialize() spawns the player ahead of the map build, so the map knows the player's
    // transform before it places anything.
    if (MapController* map = mapController.Resolve()) map->player = engine::Handle<engine::Transform>(&object->GetTransform());
}

void GamePlayManager::AbandonLevel(std::string_view reason) {
    engine::Debug::LogErrorFormat("Level {} can't be played ({}): back home", GameManager::currentLevel, reason);
    GameLoading::CloseLoading();
    LoadSceneAsync(SceneType::HomeScene, false);
}

engine::Routine GamePlayManager::Initialize() {
    phase = LevelPhase::Preparing;
    mapLoaded = false;
    // When no map has been chosen yet, currentMap() picks the highest level reached and sets
    // currentLevel too.
    const IMap* map = GameManager::currentMap();
    MapController* builder = mapController.Resolve();
    // A level without a map is not launched: there would be nothing to play and no way to end it.
    if (map == nullptr || builder == nullptr) {
        // A missing builder ends up here as well and is logged with the same reason.
        AbandonLevel("no map");
        co_return;
    }
    // Every creature the map places is registered with the goals and for the player's eat.
    enemyTargetHeard = builder->onEnemyTarget.AddListener(
        *this, [](const CharacterSetting& character, const ISetting& setting, engine::Transform& spawned) {
            SetEnemyTarget(character, setting, spawned);
        });
    // The order matters: the reset empties the registry and prepares the goals, which the map
    // build then fills through the listener above.
    ResetGame();
    PlayLevelMusic();
    SpawnPlayer();
    bool waitLogged = false;
    // The build goes ahead once a player resolves. SpawnPlayer may have failed, so the wait is
    // logged, but once rather than on each frame.
    while (playerController() == nullptr) {
        if (!waitLogged) engine::Debug::LogWarning("Waiting for the level's player to be spawned");
        waitLogged = true;
        co_await engine::NextFrame();
    }

    // Empty means that the builder has not reported yet, which is different from a reported
    // failure. The loop below tests for a report, not for its value. The callback writes through a
    // reference into this routine's frame.
    std::optional<bool> built;
    builder->InitializeMap(*map, [&built](bool ok) { built = ok; });
    while (!built) co_await engine::EndOfFrame();
    mapLoaded = *built;
    if (!mapLoaded) {
        AbandonLevel("the map can't be built");
        co_return;
    }
    co_await engine::EndOfFrame();
    // The controller is resolved again because it may have gone during the waits above.
    if (MapController* live = mapController.Resolve()) live->SpawnBoss();

    // Counted from the boss step, the loading window closes after 0.5 s, the board opens at 1 s
    // and the arrows and goals HUD follow at 3 s.
    co_await engine::WaitForSeconds(CLOSE_LOADING_WAIT);
    GameLoading::CloseLoading();
    co_await engine::WaitForSeconds(OPEN_BOARD_WAIT);
    if (GameplayStart* board = gameplayStart.Resolve()) board->GameStart();
    // GameStart() or an early start may already have moved the phase on; the test keeps a running
    // level from being set back.
    if (phase == LevelPhase::Preparing) phase = LevelPhase::StartBoard;
    co_await engine::WaitForSeconds(SHOW_HUD_WAIT);
    InitializeArrowsAndGoalsHud();
}

void GamePlayManager::InitializeArrowsAndGoalsHud() {
    // The off-screen arrows start here, once the map and its bosses stand.
    if (MapNavigationController* arrows = MapNavigationController::Instance()) arrows->Initialize();
    // If the player started during the wait, PlayGame() has already shown the HUD, so ShowHud()
    // must accept a second call.
    if (LevelController* goals = levelController.Resolve()) goals->ShowHud();
}

// ---- Start ----

bool GamePlayManager::IsGameReady() {
    const GamePlayManager* level = Instance();
    if (level == nullptr) return false;
    const GameplayStart* board = level->gameplayStart.Resolve();
    // Readiness is read from the board's own flag, not from the phase, and a board that is gone
    // counts as not ready.
    return board != nullptr && board->canStart;
}

void GamePlayManager::PlayGame() {
    // A new record replaces the previous level's, so boosters and creatures are counted from zero.
    GameManager::InitializeCollectData(GameManager::CurrentCharacterSetting);
    // Leaves the Win or Lose of the last level, which makes isEnd() false and lets EndLevelOnce()
    // accept an outcome again.
    gameState = GameState::Start;
    phase = LevelPhase::Playing;
    // The goals HUD belongs on screen once the level runs, even when Start came before its time.
    if (LevelController* goals = levelController.Resolve()) goals->ShowHud();
    // Sent last, so listeners find the collect record, the state and the phase already set.
    engine::Messenger::Broadcast(MessageKeys::GAME_START);
}

// ---- End, once ----

void GamePlayManager::EndGame() {
    // Runs as a listener to the message that EndLevelOnce() broadcasts, so a win and a loss share
    // this step.
    AudioController::StopGameMusic();
    AnalyticManager::LogEvent("EndLevel", "EndLevel");
}

void GamePlayManager::LoseGame() { EndLevelOnce(GameState::Lose); }

void GamePlayManager::CompleteLevel() { EndLevelOnce(GameState::Win); }

void GamePlayManager::EndLevelOnce(GameState outcome) {
    // The first outcome stands: a loss reported after a win in the same frame is dropped. The
    // state is static, so after a finished level this also drops outcomes until PlayGame() runs
    // again.
    if (isEnd()) return;
    // Set before the broadcast, so a listener that reports another outcome in answer is turned
    // away by the test above.
    gameState = outcome;
    phase = outcome == GameState::Win ? LevelPhase::Won : LevelPhase::Lost;
    engine::Messenger::Broadcast(MessageKeys::END_GAME);
    // The ad flow may call back after this scene is gone. The handle then resolves to null and no
    // popup is opened, where a raw pointer would dangle.
    const engine::Handle<GamePlayManager> self(this);
    AdFlow::CheckAdBreak([self, outcome] {
        if (GamePlayManager* level = self.Resolve()) level->StartRoutine(level->ShowEndPopupRoutine(outcome));
    });
    AdFactory::ShowBanner();
}

engine::Routine GamePlayManager::ShowEndPopupRoutine(GameState outcome) {
    // The second is counted from the ad flow's callback, so an ad break comes on top of it.
    co_await engine::WaitForSeconds(END_POPUP_WAIT);
    // Looked up after the wait, as the player may have gone in the meantime.
    if (ILevelPlayer* spawned = playerController()) spawned->GetPlayerObject().SetActive(false);
    GameplayPopupHandler::Show(outcome == GameState::Win ? PopupType::LevelCompletePopup : PopupType::LevelFailPopup,
                               {}, {});
}

// ---- Stars ----

float GamePlayManager::GameTime() {
    // The first positive reading is kept: read at 42 s left, it stays 42 while the countdown moves
    // on. Without a level state the result is 0 and the next call tries again.
    if (gameTime <= 0.0f)
        if (const LevelState* state = CurrentLevelState()) gameTime = state->GetGameTime();
    return gameTime;
}

// This can fix the cached time as a side effect; a preview during play goes through
// GetCurrentGameStar() instead.
int GamePlayManager::GameStarAchieved() { return GameManager::GetLevelStar(GameTime()); }

int GamePlayManager::GetCurrentGameStar(float time) { return GameManager::GetLevelStar(time); }

// For a map of 120 s, 1 star gives 10, 2 stars give 60 and other values give 119. Without a map
// the last case gives -1, which GameTime() treats as not read yet.
float GamePlayManager::GetGameTime(int star) {
    const IMap* map = GameManager::currentMap();
    const float time = map != nullptr ? static_cast<float>(map->Time) : 0.0f;
    if (star == 1) return 10.0f;
    if (star == 2) return time * 0.5f;
    return time - 1.0f;
}

void GamePlayManager::ForceCompleteLevel(int star) {
    if (star <= 0 || Instance() == nullptr) return;
    // Must be set before the goals complete: the win then finds a cached time and leaves the
    // countdown unread.
    gameTime = GetGameTime(star);
    if (LevelController* goals = LevelController::Instance()) goals->ForceCompleteLevel();
}

// ---- Goals and the collect record ----

const CharacterSetting* GamePlayManager::GetCharacterSetting(const engine::Transform& targetTran) {
    const LevelController* goals = LevelController::Instance();
    return goals != nullptr ? goals->GetCharacterSetting(targetTran) : nullptr;
}

bool GamePlayManager::IsTargetCompleted(const ITarget& target) {
    const LevelController* goals = LevelController::Instance();
    return goals != nullptr && goals->IsTargetCompleted(target);
}

void GamePlayManager::AddUsedBooster(BoosterItemType type) {
    // There is no record until InitializeCollectData() has run; uses before that are not counted.
    if (GameManager::gameplayCollectData) GameManager::gameplayCollectData->AddUsedBooster(type);
}

void GamePlayManager::AddCollectedEnemy(const CharacterSetting& setting) {
    if (!GameManager::gameplayCollectData) return;
    // The two calls differ by argument type, which chooses between the enemy and the boss count.
    // Other character types are ignored.
    if (setting.GetCharacterType() == CharacterType::Enemy)
        GameManager::gameplayCollectData->AddCollectedEnemy(setting.GetEnemyType());
    else if (setting.GetCharacterType() == CharacterType::Boss)
        GameManager::gameplayCollectData->AddCollectedEnemy(setting.GetBossType());
}

// ---- Play driver ----

void GamePlayManager::WriteDump(nlohmann::ordered_json& out) const {
    // Indexed by the value of LevelPhase, so the order must match the enum and a new phase needs
    // its text at the same place.
    static constexpr const char* PHASES[] = {"preparing", "start board", "playing", "won", "lost"};
    // After a win UnlockNextLevel() has already moved this on: with level 7 won it reads 8,
    // although the map is still that of level 7.
    out["number"] = GameManager::currentLevel;
    out["state"] = PHASES[static_cast<int>(phase)];
    const LevelState* state = CurrentLevelState();
    // Read from the countdown directly, because GameTime() would cache the value and a dump taken
    // during play would then fix the stars.
    const float left = state != nullptr ? state->GetGameTime() : 0.0f;
    out["timeLeft"] = left;
    out["countdownRunning"] = state != nullptr && state->IsCountdownRunning();
    out["extraTimeOffered"] = state != nullptr && state->IsOfferingExtraTime();
    out["starsNow"] = GetCurrentGameStar(left);
    const GameplayStart* board = gameplayStart.Resolve();
    out["startBoard"] = board != nullptr && board->IsBoardShown();
    nlohmann::ordered_json targets = nlohmann::ordered_json::array();
    if (const LevelController* goals = levelController.Resolve())
        for (const auto& handle : goals->GetTargetItems())
            if (const LevelTargetItem* item = handle.Resolve()) {
                // Where the creatures that still count for the goal stand, for a bot to steer to.
                nlohmann::ordered_json where = nlohmann::ordered_json::array();
                // Creatures that are gone or inactive are left out, so this list can be shorter
                // than the goal's remaining count.
                for (const auto& creature : item->ListTargetTransform)
                    if (const engine::Transform* t = creature.Resolve(); t != nullptr && t->GetGameObject().IsActiveInHierarchy()) {
                        const glm::vec3 p = t->GetPosition();
                        where.push_back({{"x", p.x}, {"z", p.z}, {"scale", t->GetLocalScale().x}});
                    }
                targets.push_back({{"kind", EnumName(item->target.targetType)},
                                   {"type", item->target.Type},
                                   {"amount", item->AmountTarget},
                                   {"left", item->TargetCount},
                                   {"creatures", std::move(where)}});
            }
    out["targets"] = std::move(targets);
    // Every creature of the level still about, its size and its scale: the player eats what is no
    // bigger than its own scale, so a bot reads the scale to know what it may eat.
    nlohmann::ordered_json creatures = nlohmann::ordered_json::array();
    // A creature whose setting has been handed out by Take() is no longer in the registry and is
    // not listed here, even if its object still exists.
    LevelDictTarget.ForEachLive([&creatures](const engine::Transform& t, const ISetting& setting) {
        if (!t.GetGameObject().IsActiveInHierarchy()) return;
        const glm::vec3 p = t.GetPosition();
        // The collider's radius is in local units and is multiplied by the scale: 0.5 at scale 3
        // is written as 1.5. Without a collider the radius is 0.
        const auto* contact = t.GetGameObject().GetComponent<engine::SphereCollider>();
        creatures.push_back({{"name", t.GetGameObject().GetName()}, {"x", p.x}, {"z", p.z}, {"size", setting.Size},
                             {"scale", t.GetLocalScale().x},
                             {"radius", contact != nullptr ? contact->GetRadius() * t.GetLocalScale().x : 0.0f}});
    });
    out["creatures"] = std::move(creatures);
    // The map's cells, '#' where an obstacle or the border stands: with the creatures, all a bot
    // needs to find its way.
    if (const MapController* map = mapController.Resolve(); map != nullptr && map->GetGrid() != nullptr) {
        const MapGrid& grid = *map->GetGrid();
        // A reader finds cell (x, y) at origin + x * stepX + y * stepY, which relies on evenly
        // spaced cells. With origin (-10, -10) and steps (2, 0) and (0, 2), cell (3, 1) lies at
        // (-4, -8).
        const glm::vec3 origin = grid.GetWorldPositionCenter(0, 0);
        const glm::vec3 stepX = grid.GetWorldPositionCenter(1, 0) - origin;
        const glm::vec3 stepY = grid.GetWorldPositionCenter(0, 1) - origin;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        // Rows are written from y = 0 upwards, so rows[y][x] is the cell (x, y).
        for (int y = 0; y < grid.GetHeight(); ++y) {
            std::string row(static_cast<size_t>(grid.GetWidth()), '.');
            for (int x = 0; x < grid.GetWidth(); ++x) {
                const MapCell* cell = grid.GetValue(x, y);
                const Tile* tile = cell != nullptr ? cell->GetValue() : nullptr;
                // A cell without a tile is marked as blocked too, so a bot does not plan a way
                // through it.
                if (tile == nullptr || tile->GetTileState() == TileState::Obstacle) row[static_cast<size_t>(x)] = '#';
            }
            rows.push_back(std::move(row));
        }
        out["grid"] = {{"origin", {{"x", origin.x}, {"z", origin.z}}},
                       {"stepX", {{"x", stepX.x}, {"z", stepX.z}}},
                       {"stepY", {{"x", stepY.x}, {"z", stepY.z}}},
                       {"rows", std::move(rows)}};
    }
    // Written as an empty object when there is no record, so the key is present in each dump.
    nlohmann::ordered_json collect = nlohmann::ordered_json::object();
    if (const GameplayCollectData* data = GameManager::gameplayCollectData.get()) {
        collect["level"] = data->LevelID;
        // ordered_json keeps its members in a vector, so adding "bosses" may move "enemies" and
        // leave this reference dangling. Each group is therefore filled before the next key is
        // added.
        auto& enemies = collect["enemies"] = nlohmann::ordered_json::object();
        for (const auto& [kind, count] : data->DictCollectedEnemy) enemies[std::string(EnumName(kind))] = count;
        auto& bosses = collect["bosses"] = nlohmann::ordered_json::object();
        for (const auto& [kind, count] : data->DictCollectedBoss) bosses[std::string(EnumName(kind))] = count;
        auto& boosters = collect["boosters"] = nlohmann::ordered_json::object();
        for (const auto& [kind, count] : data->DictUsedBooster) boosters[std::string(EnumName(kind))] = count;
    }
    out["collect"] = std::move(collect);
}

}  // namespace kuvo
