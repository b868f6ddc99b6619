// Draws the character with each booster running -- with obstacles and creatures about for the
// breaking, throwing and pulling ones -- and the booster panel on top, one picture per booster
// in the build folder (tests/booster_<Kind>.png), for a person to look at.
#include "BoosterFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/actors/boosters/BoosterInjection.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/actors/boosters/BoosterSlot.h"
#include "game/ui/theme/UIFactory.h"

#include <filesystem>

namespace kuvo::booster_test {
namespace {

using B = BoosterItemType;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class BoosterRenderTest : public BoosterFixture {};

// Plays the nine kinds in groups of three, one group per loadout, and takes a picture of each
// while or just after it runs. Few things are checked here: that the booster is running, that the
// picture is saved and that it is not tiny.
TEST_F(BoosterRenderTest, SavesAPictureOfEveryBoosterRunning) {
    engine::WindowSettings window;
    window.Title = "booster render test";
    window.Width = 1280;
    window.Height = 720;
    // The window is never shown; it is there for its OpenGL context. Where none can be made the
    // test is skipped, not failed.
    window.Hidden = true;
    window.Resizable = false;
    auto shown = engine::Window::Create(window);
    if (!shown) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
    engine::Renderer* renderer = engine::Renderer::Create(nullptr, {window.Width, window.Height});
    ASSERT_NE(renderer, nullptr);
    {
        engine::WorldPass world;
        // The pass keeps a reference to the local world, so frames may only be rendered inside
        // this block.
        renderer->AddPass(engine::WORLD_PASS, [&world](engine::Renderer& r) { world.Draw(r); });
        engine::GameObject& ground = scene->AddObject("Ground");
        ground.GetTransform().SetLocalScale({60.0f, 1.0f, 60.0f});
        ground.AddComponent<engine::MeshRenderer>(engine::MeshType::Plane, engine::Color{0.56f, 0.82f, 0.42f, 1.0f})
            .SetSortingLayerName("Environment");
        // The rig is switched off so that the camera keeps the pose set below. Looking 45 degrees
        // down from a height of 9, it meets the ground 9 units ahead, at z = -0.5, close to where
        // the character is put.
        rig->SetEnabled(false);
        camera->GetTransform().SetPosition({0.0f, 9.0f, -9.5f});
        camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
        camera->SetFieldOfView(40.0f);
        camera->SetBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});

        // The order matters: index k belongs to group k / 3 and to slot k % 3, so Squareberry, at
        // index 4, is tapped in the middle slot of the second group.
        const std::vector<B> kinds = {B::Speeberry, B::Mushize,  B::Starmortal, B::Manghost, B::Squareberry,
                                      B::Banamerang, B::Pumpshole, B::Sunflow,    B::Wooway};
        PlayerController& p = StartWith({kinds[0], kinds[1], kinds[2]}, 5);
        // The block gets a visible box and an icon as children, so they go away with it. The
        // pointer is returned for the caller to destroy the block after the picture.
        const auto block = [this](glm::vec3 at) {
            engine::GameObject& b = AddBlock(at, {1, 1});
            engine::GameObject& body = scene->AddObject("BlockLook", &b.GetTransform());
            body.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
            body.AddComponent<engine::MeshRenderer>(engine::MeshType::Box, engine::Color{0.31f, 0.56f, 0.23f, 1.0f});
            engine::GameObject& icon = scene->AddObject("BlockIcon", &b.GetTransform());
            icon.GetTransform().SetLocalPosition({0.0f, 1.3f, 0.0f});
            icon.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji("🌳")).SetSize(0.9f);
            return &b;
        };
        const auto creature = [this](const char* emoji, float scale, glm::vec3 at) {
            engine::GameObject& c = AddCreature(PlayerController::ENEMY_TAG, scale, at);
            c.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji(emoji)).SetPivot({0.5f, 0.0f});
        };

        for (size_t k = 0; k < kinds.size(); ++k) {
            const B kind = kinds[k];
            SCOPED_TRACE(EnumName(kind));
            // True at index 3 and 6; the first three kinds were already chosen by StartWith.
            if (k % 3 == 0 && k > 0) {
                // The next three go into the loadout, and the level starts again with a new panel.
                for (const auto& item : panel->ListBoosterItem) engine::Destroy(&item.Resolve()->GetGameObject());
                panel->ListBoosterItem.clear();
                // With its items destroyed and the list emptied, the panel is marked as not set
                // up, so that it makes its slots again for the new loadout.
                panel->Initialized = false;
                for (size_t j = k; j < k + 3; ++j) DBMapping::AddBooster(kinds[j], 5 - Owned(kinds[j]));
                // The chosen boosters are restored from this record, so it is emptied first. With
                // the old three still in it, only one of the next three would fit into a loadout
                // of four.
                DataManager::boosterDB.ListUseBoosterData.clear();
                BoosterManager::InitializeInventoryBoosters();
                for (size_t j = k; j < k + 3; ++j)
                    BoosterManager::LocalBoosterFactory->SelectBooster(kinds[j], BoosterItemType::None, {});
                p.InitializePlayer(Character());
                Step(2);
            }
            // Back to the middle at the same height, since the prop positions below are given
            // relative to the origin.
            p.GetTransform().SetPosition({0.0f, PlayerPosition().y, 0.0f});
            std::vector<engine::GameObject*> props;
            if (kind == B::Squareberry) {
                // These three stand 2.5 to 2.7 units from the character, the one added after them
                // about 5.9.
                for (glm::vec3 at : {glm::vec3(2.5f, 0, 0.5f), glm::vec3(-2.0f, 0, 1.5f), glm::vec3(1.0f, 0, 2.5f)})
                    props.push_back(block(at));
                props.push_back(block({5.5f, 0, 2.0f}));  // out of reach: stays
            }
            if (kind == B::Banamerang) props.push_back(block({6.0f, 0, 0.0f}));
            if (kind == B::Pumpshole) {
                creature("🥕", 0.6f, {3.0f, 0, 1.0f});
                creature("🍆", 0.6f, {-3.0f, 0, 2.0f});
                creature("🦖", 2.5f, {3.5f, 0, 3.5f});  // bigger than the character: stays
            }
            Step(1);
            // The picture is taken one frame for the tap, this wait and another 0.1 seconds after
            // the booster starts: 0.24 seconds for Squareberry, 0.32 for Banamerang and 0.72 for
            // the others.
            const float wait = kind == B::Squareberry ? 0.12f : kind == B::Banamerang ? 0.2f : 0.6f;
            Tap(static_cast<int>(k % 3));
            StepSeconds(wait);
            // Gives the character a direction for the last 0.1 seconds, so the picture shows it on
            // the move; it is set back to zero before the next booster.
            if (kind == B::Speeberry) input->direction = {1.0f, 0.0f};
            StepSeconds(0.1f);
            input->direction = {0.0f, 0.0f};
            // Squareberry is the one kind that does not have to be the running state when its
            // picture is taken.
            if (kind != B::Squareberry) {
                EXPECT_EQ(Running(), kind);
            }

            // The canvases are laid out and drawn into the renderer's canvas before the frame is
            // rendered, because the screenshot takes the last rendered frame.
            engine::UISystem::UpdateCanvases();
            engine::UISystem::DrawCanvases(renderer->GetCanvas());
            renderer->RenderFrame();
            const std::string path =
                (std::filesystem::current_path() / ("booster_" + std::string(EnumName(kind)) + ".png")).string();
            ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
            EXPECT_GT(std::filesystem::file_size(path), 1000u);

            // Ends the level for the booster that is running; the 1.5 seconds below let it wind
            // down before the next one starts.
            engine::Messenger::Broadcast(MessageKeys::END_GAME);
            p.PlayerRigidbody.Resolve()->SetIsKinematic(false);  // the level goes on for the next picture
            StepSeconds(1.5f);
            for (engine::GameObject* prop : props) engine::Destroy(prop);
            // The same panel serves the next tap, so its flag is cleared by hand.
            panel->IsUsingBooster = false;
            Step(1);
        }
    }
    engine::Renderer::Destroy();
}

// The slot row and the option list laid out as the level-start and booster-option popups host
// them (tests/booster_selection.png): two slots open and filled, the first edited (its booster
// selected, the other slot's locked), a used-up booster, the third slot locked.
TEST_F(BoosterRenderTest, SavesAPictureOfTheSelection) {
    engine::WindowSettings window;
    window.Title = "booster selection render test";
    window.Width = 1280;
    window.Height = 720;
    window.Hidden = true;
    window.Resizable = false;
    auto shown = engine::Window::Create(window);
    if (!shown) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
    engine::Renderer* renderer = engine::Renderer::Create(nullptr, {window.Width, window.Height});
    ASSERT_NE(renderer, nullptr);
    {
        using namespace Models::BoosterModel;
        RegisterBoosterOptionTemplate();
        // Sunflow is left out on purpose: with none owned, its tile is the used-up one in the
        // picture.
        for (B kind : {B::Speeberry, B::Mushize, B::Starmortal, B::Manghost, B::Squareberry, B::Banamerang,
                       B::Pumpshole, B::Wooway})
            DBMapping::AddBooster(kind, 3 - Owned(kind));
        DataManager::boosterDB.BoosterSlotUnlock = 2;
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "SelectionCanvas", 50);
        UIFactory::Background(canvas.GetTransform());
        engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
        engine::RectTransform& start = UIFactory::Panel(safe, "LevelPlay", PanelStyle::Popup, {420.0f, 300.0f});
        UIFactory::Place(start, {0.0f, 0.5f}, {40.0f, 0.0f}, {420.0f, 300.0f});
        SelectBoosterHandler& row = BuildBoosterSlotRow(start);
        (void)row;
        engine::RectTransform& options = UIFactory::Panel(safe, "BoosterOptionPopup", PanelStyle::Popup, {560.0f, 640.0f});
        UIFactory::Place(options, {1.0f, 0.5f}, {-40.0f, 0.0f}, {560.0f, 640.0f});
        BoosterOptionHandler& list = BuildBoosterOptionList(options, {480.0f, 538.0f});
        // Added after the slot row and the option list exist, since it works on those two views.
        auto& injection = scene->Add<BoosterInjection>();
        BoosterManager::InitializeInventoryBoosters();
        injection.InitializeBoosterInjection();
        // Each edit keeps this order: the tap says which slot is edited, the list is enabled, and
        // only then are its tiles filled for that slot.
        injection.GetBoosterSlot(0)->OnClickedBoosterSlotButton();
        list.OnEnable();
        injection.InitializeOptionsBooster();
        list.GetBoosterOption(B::Mushize)->OnClickedOption();
        injection.GetBoosterSlot(1)->OnClickedBoosterSlotButton();
        list.OnEnable();
        injection.InitializeOptionsBooster();
        list.GetBoosterOption(B::Banamerang)->OnClickedOption();
        injection.GetBoosterSlot(0)->OnClickedBoosterSlotButton();  // the first slot is edited again
        list.OnEnable();
        injection.InitializeOptionsBooster();
        // A few frames for the new views to settle before they are drawn.
        Step(3);

        engine::UISystem::UpdateCanvases();
        engine::UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
        const std::string path = (std::filesystem::current_path() / "booster_selection.png").string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
        // Mushize sits in the first slot, the one being edited, so its tile is selected.
        // Banamerang sits in the second slot and is locked here.
        EXPECT_EQ(list.GetBoosterOption(B::Mushize)->optionState, OptionState::Selected);
        EXPECT_EQ(list.GetBoosterOption(B::Banamerang)->optionState, OptionState::Locked);
        EXPECT_EQ(list.GetBoosterOption(B::Sunflow)->optionState, OptionState::NoMore);
    }
    engine::Renderer::Destroy();
}

}  // namespace
}  // namespace kuvo::booster_test
