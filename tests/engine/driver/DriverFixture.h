/*
 * Gives driver tests a complete small game to play scripts against and records how it responded.
 * SetUp builds the scene, canvas and input and then registers the popup and loading queries, which
 * read the fixture's own fields each time they are asked. Run parses a script and passes it to
 * RunSource, which steps frames until the application quits or the limit is reached. Meanwhile
 * button listeners count clicks, the probes log pointer events and action values, and dumps go to
 * a temporary file. Tests then read these records and the exit code.
 */
#pragma once
// An 800x600 test scene with a canvas of buttons a script can and can't reach, a stick that
// records its pointer events, the movement and jump actions bound to a controller's stick and
// the space key, a popup layer and a loading window whose state the test sets, and a runner
// that plays a script on 0.05 s frames.
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/driver/DriverCommand.h"
#include "engine/driver/LoadingWindowQuery.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::test {

// Records the pointer events it gets, as the on-screen stick does.
class StickProbe final : public Component,
                         public IPointerDownHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    std::vector<std::string> log;
    std::vector<glm::vec2> positions;

private:
    // Repeats of the same event in a row make one entry in the log, but every event adds a
    // position. Down, begin, drag, drag, up gives four names before the last one is added to five
    // positions, so the two lists can't be matched by index.
    void Note(const char* what, const PointerEventData& e) {
        if (log.empty() || log.back() != what) log.emplace_back(what);
        positions.push_back(e.position);
    }
};

// Samples what the game reads each frame, and runs the test's schedule of popups and loading.
class FrameProbe final : public Component {
public:
    // The schedule runs before the actions are sampled, so whatever it changes is in place for the
    // same frame's readings. An action left null adds no samples.
    void Update() override {
        if (schedule) schedule(Time::FrameCount());
        if (move != nullptr) moves.push_back(move->ReadValueVector2());
        if (jump != nullptr) jumps.push_back(jump->IsPressed());
    }
    std::function<void(int64_t frame)> schedule;
    InputAction* move = nullptr;
    InputAction* jump = nullptr;
    std::vector<glm::vec2> moves;
    std::vector<bool> jumps;
};

// Actions are looked up as map name, slash, action name, so renaming Player, Move or Jump here
// means changing the lookups in BuildInput too.
constexpr const char* ACTIONS = R"({
  "name": "Driver", "maps": [{"name": "Player", "id": "m1",
    "actions": [
      {"name": "Move", "type": "Value", "id": "a1", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "Jump", "type": "Button", "id": "a2", "expectedControlType": "Button", "initialStateCheck": false}],
    "bindings": [
      {"name": "", "id": "b1", "path": "<Gamepad>/leftStick", "groups": ";Gamepad", "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b2", "path": "<Keyboard>/space", "groups": "", "action": "Jump", "isComposite": false, "isPartOfComposite": false}]}],
  "controlSchemes": []})";

class DriverFixture : public UIFixture {
protected:
    static constexpr float FRAME = 0.05f;

    void SetUp() override {
        UIFixture::SetUp();
        InputSystem::Reset();
        HeadlessHostOptions options;
        options.FixedDelta = FRAME;
        // Releases the old scene before the new one is constructed; assigning straight over it
        // would have both alive for a moment. The canvas and the probe go into the new scene, so
        // they are built after this.
        scene.reset();
        scene = std::make_unique<testing_support::TestScene>(options);
        BuildCanvas();
        BuildInput();
        // Both callbacks hold a pointer to this fixture and read its fields when called, so a test
        // can change the state in the middle of a run. They have to be unregistered before the
        // fixture goes.
        popupLayer = PopupLayerRegistry::Register("TestLayer", [this] { return layerState; });
        loadingQuery = LoadingWindowQuery::Register([this] { return loadingUp; });
        dumpStream = std::tmpfile();
    }

    // The runner goes first because it was given the dump stream, which must stay open as long as
    // the runner exists. The registrations follow, since their callbacks point into this fixture,
    // and the base class is torn down last.
    void TearDown() override {
        runner.reset();
        popupLayer.Remove();
        loadingQuery.Remove();
        actions.reset();
        InputSystem::Reset();
        if (dumpStream != nullptr) std::fclose(dumpStream);
        UIFixture::TearDown();
    }

    GameObject& MakeButton(Transform& parent, const std::string& name, const Rect& area,
                           const std::string& label = "") {
        Image& image = MakeImage(parent, name, area);
        Button& button = image.GetGameObject().AddComponent<Button>();
        // The name is captured by value, as the listener outlives the caller's string. The token
        // is stored in the fixture so that it lasts as long as the test.
        buttonClicks.push_back(button.onClick.AddListener([this, name] { ++clicks[name]; }));
        if (!label.empty()) {
            GameObject& text = GetScene().CreateUIObject("Label", &image.GetTransform());
            RectOf(text).Stretch();
            text.AddComponent<Text>().SetText(label);
        }
        return image.GetGameObject();
    }

    // Objects made later are drawn over earlier ones, so the order of these calls decides which
    // button covers or is covered by what. Moving a line can change which presses get through.
    void BuildCanvas() {
        Canvas& canvas = MakeCanvas("Canvas");
        Transform& root = canvas.GetTransform();
        GameObject& panel = MakeBox(root, "Panel", {0, 0, 800, 600});
        MakeButton(panel.GetTransform(), "BtnPlay", {100, 100, 200, 80}, "<b>Play</b>");
        MakeButton(root, "BtnUnder", {400, 100, 100, 60}, "Under");
        // A panel in a canvas group that blocks presses, drawn after BtnUnder: over it.
        MakeImage(root, "Blocker", {380, 80, 200, 120}).GetGameObject().AddComponent<CanvasGroup>();
        GameObject& off = MakeBox(root, "Group", {0, 0, 800, 600});
        off.AddComponent<CanvasGroup>().interactable = false;
        MakeButton(off.GetTransform(), "BtnOff", {100, 300, 100, 60}, "Off");
        GameObject& through = MakeBox(root, "Through", {0, 0, 800, 600});
        through.AddComponent<CanvasGroup>().blocksRaycasts = false;
        MakeButton(through.GetTransform(), "BtnThrough", {250, 300, 100, 60});
        GameObject& faded = MakeBox(root, "Faded", {0, 0, 800, 600});
        faded.AddComponent<CanvasGroup>().SetAlpha(0.0f);
        MakeButton(faded.GetTransform(), "BtnFaded", {250, 450, 100, 60});
        GameObject& hidden = MakeBox(root, "Hidden", {0, 0, 800, 600});
        MakeButton(hidden.GetTransform(), "BtnHidden", {100, 450, 100, 60}, "Hidden");
        hidden.SetActive(false);
        // Starts at x = 850, past the right edge of the 800 wide screen.
        MakeButton(root, "Offscreen", {850, 100, 100, 60});
        MakeBox(root, "Caption", {10, 560, 300, 30}).AddComponent<Text>().SetText("Just a label");
        Image& stick = MakeImage(root, "Stick", {600, 400, 150, 150});
        stickProbe = &stick.GetGameObject().AddComponent<StickProbe>();

        // A tutorial's dimming layer over the right half, with a hole over one button.
        MakeButton(root, "BtnDimmed", {400, 300, 100, 60}, "Dimmed");
        MakeButton(root, "BtnInHole", {560, 300, 100, 60}, "In the hole");
        Canvas& overlay = MakeCanvas("Overlay", 5);
        // Covers x from 380 to 680 and y from 280 to 380, so both buttons lie beneath it. The hole
        // is placed relative to this box: 380 + 170 = 550 and 280 + 10 = 290, reaching to 670 by
        // 370. BtnInHole, at 560 to 660 by 300 to 360, fits inside it, while BtnDimmed ends at x =
        // 500 and stays covered.
        GameObject& dim = MakeBox(overlay.GetTransform(), "Dim", {380, 280, 300, 100});
        dim.AddComponent<DimmingLayer>();
        MakeBox(dim.GetTransform(), "Hole", {170, 10, 120, 80}).AddComponent<CutOut>();
    }

    void BuildInput() {
        std::string error;
        actions = InputActionAsset::FromJson(ACTIONS, error);
        ASSERT_NE(actions, nullptr) << error;
        actions->Enable();
        probe = &GetScene().CreateGameObject("Probe").AddComponent<FrameProbe>();
        probe->move = actions->FindAction("Player/Move");
        probe->jump = actions->FindAction("Player/Jump");
    }

    // Plays a script to its end (or maxFrames); the program's exit code.
    int Run(std::string_view text, int maxFrames = 1000) {
        std::vector<DriverCommand> commands;
        DriverScriptError error;
        EXPECT_TRUE(DriverScript::Parse(text, commands, error)) << "line " << error.Line << ": " << error.Message;
        return RunSource(std::make_unique<ScriptCommandSource>(std::move(commands)), maxFrames);
    }

    // Begin has to come before the first step. At 0.05 s a frame, the default limit of 1000 frames
    // allows 50 s of game time. The exit code is read either way, so a script that runs into the
    // limit also returns one; FramesRun helps to tell the two apart.
    int RunSource(std::unique_ptr<DriverCommandSource> source, int maxFrames = 1000) {
        ScriptRunnerOptions options;
        options.DumpStream = dumpStream;
        runner = std::make_unique<ScriptRunner>(std::move(source), options);
        runner->Begin();
        for (int i = 0; i < maxFrames && !Application::IsQuitting(); ++i) Step();
        return Application::GetExitCode();
    }

    // The lines "dump -" wrote.
    std::vector<nlohmann::ordered_json> DumpLines() {
        std::vector<nlohmann::ordered_json> lines;
        // Going back to the start lets every call return all the lines written so far. A stream
        // that was just written also needs a flush or a reposition before it may be read.
        std::rewind(dumpStream);
        // A dumped line has to fit in here whole, with its ending, because each piece that is read
        // is parsed as a complete JSON value.
        char buffer[1 << 16];
        while (std::fgets(buffer, sizeof buffer, dumpStream) != nullptr)
            lines.push_back(nlohmann::ordered_json::parse(buffer));
        return lines;
    }

    int64_t FramesRun() { return scene->GetHost().GetFramesStepped(); }
    // A name that was never clicked reads as 0, and so does a misspelled one, since the lookup
    // adds a missing entry.
    int Clicks(const std::string& name) { return clicks[name]; }

    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<InputActionAsset> actions;
    FrameProbe* probe = nullptr;
    StickProbe* stickProbe = nullptr;
    std::map<std::string, int> clicks;
    std::vector<Subscription> buttonClicks;
    PopupLayerState layerState;
    bool loadingUp = false;
    DriverRegistration popupLayer;
    DriverRegistration loadingQuery;
    std::FILE* dumpStream = nullptr;
};

}  // namespace engine::test
