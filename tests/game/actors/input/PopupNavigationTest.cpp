// Keyboard and controller players on popups, through the shipped "UI" action map: the arrow keys
// and a controller's d-pad move the selection among the buttons of the popup on top, in screen
// direction, Enter and the A button press the selected one, and nothing behind the popup is
// ever reached.
#include "engine/input/InputDevices.h"
#include "game/actors/input/PopupNavigationInput.h"
#include "game/ui/popups/EnergyPopup.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/popups/RegisterPopups.h"
#include "tests/game/ui/framework/PopupFixture.h"

#include <SDL2/SDL.h>

namespace kuvo::test {
namespace {

constexpr SDL_JoystickID PAD = 77;

class PopupNavigationTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopups();
        PopupNavigationInput::RideOnTopLayer();
        PopupServices::Get().ShowAdForGift = [this](PopupServices::Action, PopupServices::Action) { ++adsAsked; };
        // The screen behind, with a button of its own.
        engine::Canvas& screen = UIFactory::ScreenCanvas(GetScene(), "Canvas");
        UIFactory::Button(screen.GetTransform(), "BtnBehind", "Behind", ButtonStyle::Light,
                          [this] { ++behindPressed; });
        top = &PopupLayers::CreateTopLayer(GetScene());
        PopupLayers::CreateNotificationLayer(GetScene());
        Step();
    }
    void TearDown() override {
        PopupServices::Reset();
        PopupFixture::TearDown();
    }

    std::string Selected() const {
        const engine::GameObject* selected = engine::EventSystem::FindSelectedGameObject();
        return selected != nullptr ? selected->GetName() : "";
    }
    void Key(SDL_Scancode scancode, SDL_Keycode keycode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        engine::InputSystem::HandleEvent(event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        engine::InputSystem::HandleEvent(event);
        Step();
    }
    void Pad(SDL_GameControllerButton button) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.which = PAD;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = SDL_PRESSED;
        engine::InputSystem::HandleEvent(event);
        event.type = SDL_CONTROLLERBUTTONUP;
        event.cbutton.state = SDL_RELEASED;
        engine::InputSystem::HandleEvent(event);
        Step();
    }

    TopPopupHandler* top = nullptr;
    int adsAsked = 0;
    int behindPressed = 0;
};

TEST_F(PopupNavigationTest, ArrowKeysWalkThePopupsButtonsAndEnterPressesTheSelectedOne) {
    ASSERT_NE(top->GetGameObject().GetComponent<PopupNavigationInput>(), nullptr);
    ASSERT_TRUE(top->GetGameObject().GetComponent<PopupNavigationInput>()->IsReading());
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(Selected(), "") << "no popup on screen: the keys steer the player, not the screen";

    TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
    Step(30);
    const struct {
        SDL_Scancode Scancode;
        SDL_Keycode Keycode;
        const char* Expected;
    } KEYS[] = {
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "BtnWatchAd"},  // the first key selects the popup's first button
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, "BtnShop"},
        {SDL_SCANCODE_UP, SDLK_UP, "BtnClose"},        // up to the corner's close button
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "BtnShop"},     // back down to the nearer of the two
        {SDL_SCANCODE_A, SDLK_a, "BtnWatchAd"},        // WASD too
        {SDL_SCANCODE_LEFT, SDLK_LEFT, "BtnWatchAd"},  // nothing further left
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "BtnWatchAd"},  // never down to the screen behind
        {SDL_SCANCODE_D, SDLK_d, "BtnShop"},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, "BtnClose"},  // nothing level with it: up and across
        {SDL_SCANCODE_LEFT, SDLK_LEFT, "BtnShop"},     // the nearest that way, down and across
        {SDL_SCANCODE_LEFT, SDLK_LEFT, "BtnWatchAd"},
    };
    for (const auto& key : KEYS) {
        const std::string from = Selected();
        Key(key.Scancode, key.Keycode);
        EXPECT_EQ(Selected(), key.Expected) << "from " << from << " by " << SDL_GetScancodeName(key.Scancode);
    }
    ThemedButton* watch = engine::EventSystem::FindSelectedGameObject()->GetComponent<ThemedButton>();
    EXPECT_TRUE(watch->IsFocusShown()) << "the selected button shows its ring";

    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(adsAsked, 1);
    EXPECT_EQ(behindPressed, 0);

    // The player's pointer takes over: the ring goes.
    ASSERT_TRUE(Tap("\"Shop\""));
    EXPECT_FALSE(watch->IsFocusShown());
}

TEST_F(PopupNavigationTest, ControllerDpadAndAButtonReachThePopupOnTopOnly) {
    engine::InputSystem::GetDevices().AddGamepad(PAD);
    TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
    Step(30);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Selected(), "BtnShop");

    // A notification over it takes the selection; nothing of the popup under it can be reached.
    int closed = 0;
    NotificationPopupHandler::ShowNotification("Comming Soon", [&] { ++closed; });
    Step(30);
    EXPECT_EQ(Selected(), "BtnClose");
    EXPECT_EQ(engine::EventSystem::FindSelectedGameObject()->GetTransform().GetParent()->GetGameObject().GetName(),
              "Buttons")
        << "the notification's button, not the energy popup's close";
    for (SDL_GameControllerButton way : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                         SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
        Pad(way);
        EXPECT_EQ(engine::EventSystem::FindSelectedGameObject()->GetTransform().GetParent()->GetGameObject().GetName(),
                  "Buttons");
    }
    Pad(SDL_CONTROLLER_BUTTON_A);
    Step(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Selected(), "BtnWatchAd") << "back on the popup underneath, at its first button";
}

TEST_F(PopupNavigationTest, ThePlayDriversKeysReachThePopupAsAPlayersDo) {
    TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
    EXPECT_EQ(RunScript("wait-popup NoEnergyPopup 2\n"
                        "key Right 0.1\n"
                        "key Right 0.1\n"
                        "key Return 0.1\n"),
              0);
    EXPECT_EQ(Selected(), "BtnShop");
}

}  // namespace
}  // namespace kuvo::test
