#pragma once
// A headless 1280×720 scene with the shipped theme and popup settings, a clean popup registry,
// and test popups that record what happens to them (shows, after-hide steps, callbacks), built
// with the popups' own frame so they look and behave like the game's.
#include "SourcePaths.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/driver/CanvasElements.h"
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"
#include "game/core/save/DataManager.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/framework/Popup.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/PopupLayers.h"
#include "game/ui/framework/PopupRegistry.h"
#include "game/ui/framework/PopupSettingSO.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kuvo::test {

// Writes "<kind>:show" and "<kind>:after-hide" into a shared log.
class RecordingPopup final : public Popup {
public:
    std::vector<std::string>* log = nullptr;
    void HandleBeforeShow() override {
        Popup::HandleBeforeShow();
        Note("show");
    }
    void HandleAfterHide() override {
        Note("after-hide");
        Popup::HandleAfterHide();
    }
    void Note(const std::string& what) {
        if (log != nullptr) log->push_back(std::string(EnumName(GetPopupType())) + ":" + what);
    }
};

class PopupFixture : public ::testing::Test {
protected:
    static constexpr float ANIM = 0.1f;    // seconds: six 1/60 s frames
    static constexpr int ANIM_FRAMES = 8;  // enough frames for an animation to end

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        Theme::Reset();
        ASSERT_TRUE(Theme::Load(GAME_CONTENT_DIR));
        ASSERT_TRUE(PopupSettings::Load(GAME_CONTENT_DIR));
        engine::EventSystem::Reset();
        engine::InputSystem::Reset();
        ResetRegistries();
        SaveLoadSystem::DataManager::gameDB = SaveLoadSystem::GameDB();
        scene = std::make_unique<testing_support::TestScene>();
    }

    void TearDown() override {
        scene.reset();
        ResetRegistries();
        engine::EventSystem::Reset();
        engine::EventSystem::SetNavigationScopeProvider(nullptr);
        engine::InputSystem::Reset();
        engine::Time::SetTimeScale(1.0f);
        PopupSettings::Reset();
        Theme::Reset();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    static void ResetRegistries() {
        PopupRegistry::Clear();
        PopupLayers::ClearLayerPlugins();
        TopPopupHandler::SetFirstFrameHook({});
    }

    engine::Scene& GetScene() const { return scene->GetScene(); }

    // Frames pass, then the canvases are laid out as they would be drawn.
    void Step(int frames = 1) {
        scene->StepFrames(frames);
        engine::UISystem::UpdateCanvases();
    }

    // A recording popup of `type` for `layer`, animating as `show`/`hide` over ANIM seconds,
    // with one button ("BtnOk", "OK") that counts its clicks.
    void RegisterRecording(PopupType type, PopupLayerKind layer, AnimPopupType show = AnimPopupType::FadeIn,
                           AnimPopupType hide = AnimPopupType::FadeIn) {
        auto setting = std::make_shared<PopupSettingSO>();
        setting->ShowPopupType = show;
        setting->HidePopupType = hide;
        setting->AnimDuration = ANIM;
        PopupRegistry::Register(type, layer, [this, type, setting](engine::Transform& parent) -> Popup& {
            PopupFrame frame = PopupFrame::Build(parent, type, {.Title = std::string(EnumName(type))});
            frame.AddText("Message", "A popup for the tests.");
            const std::string name(EnumName(type));
            UIFactory::Button(frame.Buttons->GetTransform(), "BtnOk", "OK", ButtonStyle::Primary,
                              [this, name] { ++clicks[name]; });
            RecordingPopup& popup = frame.AddPopup<RecordingPopup>();
            popup.log = &log;
            popup.SetPopupSetting(setting);
            return popup;
        });
    }

    static bool Visible(const Popup* popup) { return popup != nullptr && popup->GetGameObject().IsActiveInHierarchy(); }

    // The reachable element the driver names (by path, or by "text"), as a tap would find it.
    static std::optional<engine::CanvasElement> Reach(std::string_view target) {
        engine::DriverTarget driverTarget;
        driverTarget.ByText = target.size() >= 2 && target.front() == '"' && target.back() == '"';
        driverTarget.Value = std::string(driverTarget.ByText ? target.substr(1, target.size() - 2) : target);
        std::string why;
        return engine::CanvasElements::TryResolve(driverTarget, why);
    }

    // A finger's tap on what the driver names: false when it can't be reached.
    bool Tap(std::string_view target) {
        const std::optional<engine::CanvasElement> element = Reach(target);
        if (!element) return false;
        TapAt(element->ScreenRect.Center());
        return true;
    }
    void TapAt(glm::vec2 at) {
        engine::EventSystem::InjectPointer(0, at, engine::EventSystem::PointerPhase::Down);
        Step();
        engine::EventSystem::InjectPointer(0, at, engine::EventSystem::PointerPhase::Up);
        Step();
    }

    // Plays a driver script on the scene (taps by path or "text", waits for popups by kind); the
    // run's exit code (0 when every command was carried out).
    int RunScript(std::string_view text, int maxFrames = 1200) {
        std::vector<engine::DriverCommand> commands;
        engine::DriverScriptError error;
        EXPECT_TRUE(engine::DriverScript::Parse(text, commands, error)) << error.Line << ": " << error.Message;
        engine::ScriptRunner runner(std::make_unique<engine::ScriptCommandSource>(std::move(commands)));
        runner.Begin();
        for (int i = 0; i < maxFrames && !engine::Application::IsQuitting(); ++i) Step();
        const int code = engine::Application::GetExitCode();
        engine::Application::ClearQuit();
        return code;
    }

    std::unique_ptr<testing_support::TestScene> scene;
    std::vector<std::string> log;
    std::map<std::string, int> clicks;
};

}  // namespace kuvo::test
