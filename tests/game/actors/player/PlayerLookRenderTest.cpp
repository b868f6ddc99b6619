// Draws the twelve playable characters side by side -- standing, walking, eating, grown,
// growing and dying -- and saves the picture in the build folder (tests/player_look.png) for a
// person to look at.
#include "PlayerFixture.h"
#include "game/actors/player/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPass.h"
#include "game/core/events/MessageKeys.h"

#include <filesystem>

namespace kuvo::player_test {
namespace {

class PlayerLookRenderTest : public PlayerFixture {};

// Stages the whole cast, then spends time in two stretches: 50 frames for the grown ones to finish
// growing, and 9 more after the other moods begin, so that those are caught under way.
TEST_F(PlayerLookRenderTest, SavesAPictureOfEveryCharacterInEveryMood) {
    engine::WindowSettings window;
    window.Title = "player look render test";
    window.Width = 1280;
    window.Height = 720;
    window.Hidden = true;
    window.Resizable = false;
    auto shown = engine::Window::Create(window);
    // A machine without a graphics context skips the test. Once there is a window, a missing
    // renderer counts as a failure.
    if (!shown) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
    engine::Renderer* renderer = engine::Renderer::Create(nullptr, {window.Width, window.Height});
    ASSERT_NE(renderer, nullptr);
    {
        // The pass callback holds a reference to this local, so the frame has to be rendered
        // before the block closes.
        engine::WorldPass world;
        renderer->AddPass(engine::WORLD_PASS, [&world](engine::Renderer& r) { world.Draw(r); });
        engine::GameObject& ground = scene->AddObject("Ground");
        ground.GetTransform().SetLocalScale({60.0f, 1.0f, 60.0f});
        ground.AddComponent<engine::MeshRenderer>(engine::MeshType::Plane, engine::Color{0.56f, 0.82f, 0.42f, 1.0f})
            .SetSortingLayerName("Environment");
        // The rig is switched off so that the fixed view set below holds while frames are stepped.
        rig->SetEnabled(false);
        camera->GetTransform().SetPosition({0.0f, 12.0f, -12.5f});
        // Looking down at 45 degrees from a height of 12, the centre of the view meets the ground
        // 12 units ahead, at z = -0.5, which is the middle row of characters.
        camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
        camera->SetFieldOfView(40.0f);
        camera->SetBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});

        // Row by row: four moods per family, each character with its own stick.
        const CharacterItemType cast[] = {
            CharacterItemType::Vorla,   CharacterItemType::Vorla2,   CharacterItemType::Vorla3,   CharacterItemType::Vorla4,
            CharacterItemType::Grindle, CharacterItemType::Grindle2, CharacterItemType::Grindle3, CharacterItemType::Grindle4,
            CharacterItemType::Kappo,   CharacterItemType::Kappo2,   CharacterItemType::Kappo3,   CharacterItemType::Kappo4};
        enum class Mood { Standing, WalkingRight, WalkingLeft, Eating, Grown, Growing, Dying };
        // Entry i poses cast[i], so both arrays need twelve entries in the same order.
        const Mood moods[] = {Mood::Standing, Mood::WalkingRight, Mood::Eating, Mood::Dying,
                              Mood::Grown,    Mood::WalkingLeft,  Mood::Growing, Mood::Eating,
                              Mood::Standing, Mood::Grown,        Mood::WalkingRight, Mood::Dying};
        // Keeps each character's input reachable after the spawning loop, when the fixture's own
        // pointer refers only to the last one.
        std::vector<std::shared_ptr<FakeInput>> sticks;
        std::vector<PlayerController*> players;
        for (int i = 0; i < 12; ++i) {
            // A fresh input goes into the fixture before each spawn. With a shared one, steering
            // one walker would steer them all.
            input = std::make_shared<FakeInput>();
            sticks.push_back(input);
            PlayerController& p = SpawnPlayer(cast[i]);
            // Integer division picks the row and the remainder the column: i = 6 is column 2 of
            // row 1, so x = -8 + 10 = 2 and z = 4 - 4.5 = -0.5. The height is the one at which an
            // ungrown character rests.
            p.GetTransform().SetPosition({-8.0f + 5.0f * static_cast<float>(i % 4), 1.01f, 4.0f - 4.5f * static_cast<float>(i / 4)});
            players.push_back(&p);
            // A carrot of the starting size beside every character, for scale.
            engine::GameObject& carrot = scene->AddObject("Carrot");
            // The -1.01 cancels the character's root height, so with its pivot at the bottom edge
            // the carrot stands on the ground.
            carrot.GetTransform().SetPosition(p.GetTransform().GetPosition() + glm::vec3(1.6f, -1.01f, -0.6f));
            auto& look = carrot.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji("🥕"));
            look.SetPivot({0.5f, 0.0f});
            look.SetSortingOrder(11);
        }
        // Every character hears a level-up message: grow the grown ones first and let their
        // growth effects play out before the picture.
        for (int i = 0; i < 12; ++i)
            if (moods[i] == Mood::Grown)
                for (int level = 0; level < 3; ++level) players[static_cast<size_t>(i)]->OnLevelUp();
        // Done before any mood is applied: otherwise the walkers would wander off and the bites
        // and deaths would be over by the time of the picture.
        scene->StepFrames(50);
        // One bare transform serves as the food for both eating characters.
        engine::Transform& eaten = scene->AddObject("Eaten").GetTransform();
        for (int i = 0; i < 12; ++i) {
            PlayerController& p = *players[static_cast<size_t>(i)];
            switch (moods[i]) {
                case Mood::WalkingRight: sticks[static_cast<size_t>(i)]->direction = {1.0f, 0.0f}; break;
                case Mood::WalkingLeft: sticks[static_cast<size_t>(i)]->direction = {-1.0f, 0.0f}; break;
                case Mood::Eating: p.EatItem(eaten); break;
                case Mood::Growing:
                    // This one alone: its own growth, not the message every character hears.
                    GamePlayManager::SetScaleCharacterEffect(p.GetTransform(), 2.0f, 0.4f, 0.0f);
                    p.animationController->OnLevelUp(44.0f);
                    break;
                case Mood::Dying: p.Death(); break;
                // The grown ones had their level-ups above, and the standing ones need nothing.
                case Mood::Grown:
                case Mood::Standing: break;
            }
        }
        scene->StepFrames(9);

        renderer->RenderFrame();
        const std::string path = (std::filesystem::current_path() / "player_look.png").string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
        // The size only shows that a real picture was written. Its content is not compared with
        // anything.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
    engine::Renderer::Destroy();
}

}  // namespace
}  // namespace kuvo::player_test
