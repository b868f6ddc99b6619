// The popup layers the scenes build: the top layer that survives scene loads (and the later
// copies that give way to it), what the scene flow's clear does to it, its first-frame hook,
// the layers' static operations, and what the play driver sees of them.
#include "engine/core/SceneManager.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "game/ui/framework/GameplayHelper.h"
#include "game/ui/framework/HomePopupHandler.h"
#include "tests/game/ui/framework/PopupFixture.h"

namespace kuvo::test {
namespace {

// Builds top and gameplay popup layers as scenes do and checks which instance answers the static
// calls, across scene loads, replacement and destruction. The set-up registers popup kinds but
// builds no layer, so a test decides when one exists. Static calls go to the current instance and
// do nothing when there is none. The two layers differ in a key rule: a second top layer gives way
// to the first, while a new gameplay layer takes the place of the old one.
constexpr PopupType HOME_POPUP = PopupType::MissionPopup;
constexpr PopupType LEVEL_END = PopupType::LevelCompletePopup;

class PopupLayersTest : public PopupFixture {
protected:
    // Registration follows the base set-up, which empties the registry. Two kinds go to the top
    // layer so one can cover the other, and one goes to the gameplay layer.
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterRecording(HOME_POPUP, PopupLayerKind::Top);
        RegisterRecording(PopupType::StarChestPopup, PopupLayerKind::Top);
        RegisterRecording(LEVEL_END, PopupLayerKind::Gameplay);
    }
    // Returns a pointer into the given vector, or null when no layer has that name. The pointer is
    // good only until the vector changes, so a new snapshot needs a new probe.
    static const engine::PopupLayerState* Probe(const std::vector<engine::PopupLayerRegistry::Layer>& layers,
                                                std::string_view name) {
        for (const auto& layer : layers)
            if (layer.Name == name) return &layer.State;
        return nullptr;
    }
};

// Loads one scene twice to get a second top layer, then checks that the first keeps its popups and
// queue until they are cleared explicitly.
TEST_F(PopupLayersTest, TopLayerSurvivesSceneLoadsAndTheLoadersClearEmptiesIt) {
    int built = 0;
    engine::SceneManager::RegisterScene("FirstScene", [&](engine::Scene& s) {
        ++built;
        PopupLayers::CreateTopLayer(s);
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("FirstScene"));
    Step();
    TopPopupHandler* top = TopPopupHandler::Instance();
    ASSERT_NE(top, nullptr);
    TopPopupHandler::Show(HOME_POPUP, {});
    // Covers the first popup, so the layer goes into the load with one popup on screen and one
    // queued, and a loss of either would show.
    TopPopupHandler::Show(PopupType::StarChestPopup, {});
    Step(ANIM_FRAMES);

    // Loading the same scene again builds a second top layer, which gives way to the first.
    ASSERT_TRUE(engine::SceneManager::LoadScene("FirstScene"));
    Step(2);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(TopPopupHandler::Instance(), top) << "the first layer stays, with its popups";
    ASSERT_NE(top->GetPopupWithType(HOME_POPUP), nullptr);
    // Counts top layers among the new scene's roots. The surviving layer is not one of them, so 0
    // means that the copy is gone; a copy that stayed would give 1.
    int layers = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        layers += root->GetComponent<TopPopupHandler>() != nullptr;
    EXPECT_EQ(layers, 0) << "the copy destroyed its own root";
    EXPECT_EQ(top->GetQueuedTypes(), std::vector<PopupType>{HOME_POPUP});
    EXPECT_TRUE(Visible(top->GetPopupWithType(PopupType::StarChestPopup))) << "nothing is cleared by the load itself";

    // What the scene flow does after every load.
    TopPopupHandler::ClearAllPopup();
    Step(ANIM_FRAMES);
    EXPECT_EQ(top->FindCurrentPopup(), nullptr);
    EXPECT_TRUE(top->GetQueuedTypes().empty());
    EXPECT_FALSE(top->IsHasPopupShowing());
    // Clearing must leave the layer usable, not just empty.
    TopPopupHandler::Show(HOME_POPUP, {});
    Step(ANIM_FRAMES);
    EXPECT_TRUE(Visible(top->GetPopupWithType(HOME_POPUP))) << "and the layer opens popups again";
}

// No layer is built here, so each call meets a missing instance. It must return without a crash
// and without running its callbacks, which share one counter: a single run would make it 1.
TEST_F(PopupLayersTest, StaticOperationsWithoutALayerDoNothing) {
    int calls = 0;
    const PopupHandler::Action count = [&] { ++calls; };
    TopPopupHandler::ClearAllPopup();
    TopPopupHandler::Show(HOME_POPUP, count);
    TopPopupHandler::Hide(HOME_POPUP, count);
    TopPopupHandler::ForceHide(HOME_POPUP, count);
    GameplayPopupHandler::Show(LEVEL_END, count, count);
    GameplayPopupHandler::Hide(LEVEL_END, count);
    HomePopupHandler::Show(HOME_POPUP, count);
    NotificationPopupHandler::ShowNotification("Hello", count);
    NotificationPopupHandler::ShowConfirmNotification("Sure?", count, count);
    Step(ANIM_FRAMES);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TopPopupHandler::Instance(), nullptr);
}

// The time scale is set to 0 in the show callback, so the moment it changes tells when that
// callback ran: not after two frames of the six-frame animation, but after ten.
TEST_F(PopupLayersTest, GameplayLayerFreezesOnlyOnceItsPopupIsFullyShown) {
    GameplayPopupHandler& layer = PopupLayers::CreateGameplayLayer(GetScene());
    ASSERT_EQ(GameplayPopupHandler::Instance(), &layer);
    ASSERT_NE(GameplayHelper::Instance(), nullptr);
    EXPECT_EQ(GameplayHelper::Instance()->IGameplayPopup(), &layer);
    int hidden = 0;
    GameplayPopupHandler::Show(
        LEVEL_END, [] { engine::Time::SetTimeScale(0.0f); }, [&] { ++hidden; });
    Step(2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Step(ANIM_FRAMES);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Normal speed returns before the hide, so the result doesn't depend on how a hide runs while
    // time stands still.
    engine::Time::SetTimeScale(1.0f);
    GameplayPopupHandler::Hide(LEVEL_END, {});
    Step(ANIM_FRAMES);
    EXPECT_EQ(hidden, 1);

    // The next game scene's layer replaces this one.
    GameplayPopupHandler& next = PopupLayers::CreateGameplayLayer(GetScene());
    EXPECT_EQ(GameplayPopupHandler::Instance(), &next);
    // Once the newer layer is destroyed, the instance must become null and not fall back to the
    // earlier layer.
    engine::Destroy(&next.GetGameObject());
    Step();
    EXPECT_EQ(GameplayPopupHandler::Instance(), nullptr) << "a destroyed layer is no instance";
}

// The hook is set before a layer exists and waits for that layer's first frame. The second layer
// gives way to the first and must not call it, even over three more frames.
TEST_F(PopupLayersTest, FirstFrameHookRunsOnceOnTheLayerThatStays) {
    std::vector<TopPopupHandler*> calls;
    TopPopupHandler::SetFirstFrameHook([&](TopPopupHandler& layer) { calls.push_back(&layer); });
    TopPopupHandler& first = PopupLayers::CreateTopLayer(GetScene());
    EXPECT_TRUE(calls.empty()) << "not before its first frame";
    Step();
    PopupLayers::CreateTopLayer(GetScene());
    Step(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], &first);
}

// Takes one snapshot in the middle of a change of popups and one after it, to check the phases,
// the order and the queue the driver reads.
TEST_F(PopupLayersTest, DriverSeesEachLayersPopupsWithTheirPhasesAndTheQueue) {
    PopupLayers::CreateTopLayer(GetScene());
    TopPopupHandler::Show(HOME_POPUP, {});
    Step(ANIM_FRAMES);
    EXPECT_TRUE(engine::PopupLayerRegistry::IsShown("MissionPopup"));
    TopPopupHandler::Show(PopupType::StarChestPopup, {});
    // One frame leaves both animations running, so the covered popup is listed twice: as Hiding
    // among the popups and by name in the queue.
    Step();
    std::vector<engine::PopupLayerRegistry::Layer> layers = engine::PopupLayerRegistry::Snapshot();
    const engine::PopupLayerState* top = Probe(layers, "TopPopupHandler");
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->Popups.size(), 2u);
    EXPECT_EQ(top->Popups[0].Kind, "StarChestPopup") << "the current popup first";
    EXPECT_EQ(top->Popups[0].Phase, engine::PopupPhase::Showing);
    EXPECT_EQ(top->Popups[1].Kind, "MissionPopup");
    EXPECT_EQ(top->Popups[1].Phase, engine::PopupPhase::Hiding);
    EXPECT_EQ(top->Queued, std::vector<std::string>{"MissionPopup"});

    Step(ANIM_FRAMES);
    layers = engine::PopupLayerRegistry::Snapshot();
    // The vector has been replaced, so the earlier pointer can't be used any more. The list is now
    // down to one popup, as the covered one has finished hiding.
    top = Probe(layers, "TopPopupHandler");
    ASSERT_EQ(top->Popups.size(), 1u);
    EXPECT_EQ(top->Popups[0].Phase, engine::PopupPhase::Shown);
    EXPECT_FALSE(engine::PopupLayerRegistry::IsOnScreen("MissionPopup"));
    EXPECT_TRUE(engine::PopupLayerRegistry::IsShown("StarChestPopup"));
}

}  // namespace
}  // namespace kuvo::test
