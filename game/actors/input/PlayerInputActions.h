#pragma once
// The game's input bindings: the "PlayerInputActions" document (content/input/) read into an
// action set with the maps "Player" and "UI" and five control schemes, with typed access to
// the maps, their actions and the schemes, and callback receivers per map.
//
// A document that can't be read, or lacks a map or action the game names, logs an error and
// leaves the wrapper without a set (IsValid() false): every operation is then a no-op and the
// on-screen stick remains the only way to steer.
#include "engine/core/Subscription.h"
#include "engine/input/InputActionAsset.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kuvo {

using InputContext = engine::InputActionCallbackContext;

// Callback receivers: one handler per action, each called for started, performed and canceled.
class IPlayerActions {
public:
    virtual ~IPlayerActions() = default;
    virtual void OnMove(const InputContext& context) = 0;
    virtual void OnLook(const InputContext& context) = 0;
    virtual void OnFire(const InputContext& context) = 0;
    virtual void OnMouseControlCamera(const InputContext& context) = 0;
    virtual void OnRun(const InputContext& context) = 0;
    virtual void OnJump(const InputContext& context) = 0;
};

class IUIActions {
public:
    virtual ~IUIActions() = default;
    virtual void OnNavigate(const InputContext& context) = 0;
    virtual void OnSubmit(const InputContext& context) = 0;
    virtual void OnCancel(const InputContext& context) = 0;
    virtual void OnPoint(const InputContext& context) = 0;
    virtual void OnClick(const InputContext& context) = 0;
    virtual void OnScrollWheel(const InputContext& context) = 0;
    virtual void OnMiddleClick(const InputContext& context) = 0;
    virtual void OnRightClick(const InputContext& context) = 0;
    virtual void OnTrackedDevicePosition(const InputContext& context) = 0;
    virtual void OnTrackedDeviceOrientation(const InputContext& context) = 0;
};

// One map's view: the map, its actions, and its list of callback receivers. Receivers are not
// owned; one that is a component stops being called once it is destroyed, any other must stay
// alive while registered.
template <typename Receiver, size_t N>
class ActionMapView {
public:
    using Handler = void (Receiver::*)(const InputContext&);

    engine::InputActionMap* Get() const { return map; }
    void Enable() { if (map != nullptr) map->Enable(); }
    void Disable() { if (map != nullptr) map->Disable(); }
    bool IsEnabled() const { return map != nullptr && map->IsEnabled(); }

    // Joins the list and subscribes the receiver's handlers; nothing when it is null or already in the list.
    void AddCallbacks(Receiver* receiver);
    // Takes the receiver's handlers off the actions (it stays in the list).
    void UnregisterCallbacks(Receiver* receiver);
    // Leaves the list and unregisters, when it was in the list.
    void RemoveCallbacks(Receiver* receiver);
    // Unregisters and drops every receiver, then adds this one: at most one receiver remains.
    void SetCallbacks(Receiver* receiver);
    int GetReceiverCount() const { return static_cast<int>(receivers.size()); }

protected:
    engine::InputAction* Action(size_t index) const { return actions[index]; }

private:
    friend class PlayerInputActions;
    struct ReceiverSubscription {
        Receiver* Owner;
        engine::Subscription Started, Performed, Canceled;
    };
    void Bind(engine::InputActionMap* boundMap, std::array<engine::InputAction*, N> boundActions,
              std::array<Handler, N> boundHandlers);
    void Unbind();

    engine::InputActionMap* map = nullptr;
    std::array<engine::InputAction*, N> actions{};
    std::array<Handler, N> handlers{};
    std::vector<Receiver*> receivers;
    std::vector<ReceiverSubscription> subscriptions;
};

class PlayerActions : public ActionMapView<IPlayerActions, 6> {
public:
    engine::InputAction* Move() const { return Action(0); }
    engine::InputAction* Look() const { return Action(1); }
    engine::InputAction* Fire() const { return Action(2); }
    engine::InputAction* MouseControlCamera() const { return Action(3); }
    engine::InputAction* Run() const { return Action(4); }
    engine::InputAction* Jump() const { return Action(5); }
};

class UIActions : public ActionMapView<IUIActions, 10> {
public:
    engine::InputAction* Navigate() const { return Action(0); }
    engine::InputAction* Submit() const { return Action(1); }
    engine::InputAction* Cancel() const { return Action(2); }
    engine::InputAction* Point() const { return Action(3); }
    engine::InputAction* Click() const { return Action(4); }
    engine::InputAction* ScrollWheel() const { return Action(5); }
    engine::InputAction* MiddleClick() const { return Action(6); }
    engine::InputAction* RightClick() const { return Action(7); }
    engine::InputAction* TrackedDevicePosition() const { return Action(8); }
    engine::InputAction* TrackedDeviceOrientation() const { return Action(9); }
};

class PlayerInputActions {
public:
    static constexpr const char* DOCUMENT_NAME = "PlayerInputActions";
    static constexpr const char* DOCUMENT_FILE = "input/PlayerInputActions.json";   // under the content folder
    // What the game looks up by name: the maps' actions and the control schemes.
    static constexpr std::array<const char*, 6> PLAYER_ACTION_NAMES = {"Move", "Look", "Fire", "MouseControlCamera", "Run", "Jump"};
    static constexpr std::array<const char*, 10> UI_ACTION_NAMES = {
        "Navigate", "Submit", "Cancel", "Point", "Click", "ScrollWheel", "MiddleClick", "RightClick",
        "TrackedDevicePosition", "TrackedDeviceOrientation"};
    static constexpr std::array<const char*, 5> SCHEME_NAMES = {"Keyboard&Mouse", "Gamepad", "Touch", "Joystick", "XR"};

    // The document's text from a content folder (the game's by default); empty, with an error
    // logged, when it can't be read.
    static std::string ReadDocument(const std::string& contentFolder = {});

    PlayerInputActions();                                    // from the shipped document
    explicit PlayerInputActions(std::string_view documentText);
    ~PlayerInputActions();
    PlayerInputActions(const PlayerInputActions&) = delete;
    PlayerInputActions& operator=(const PlayerInputActions&) = delete;

    bool IsValid() const { return asset != nullptr; }
    engine::InputActionAsset* GetAsset() const { return asset.get(); }
    const std::string& GetDocumentText() const { return documentText; }

    // --- the whole set ---
    void Enable();
    void Disable();
    // Destroys the action set; the views lose their map and receivers.
    void Dispose();
    std::optional<engine::InputBindingMask> GetBindingMask() const;
    void SetBindingMask(std::optional<engine::InputBindingMask> mask);
    std::optional<std::vector<engine::InputDeviceKind>> GetDevices() const;
    void SetDevices(std::optional<std::vector<engine::InputDeviceKind>> devices);
    std::vector<engine::InputControlScheme> GetControlSchemes() const;
    bool Contains(const engine::InputAction* action) const;
    std::vector<engine::InputAction*> GetActions() const;
    std::vector<engine::InputBinding> GetBindings() const;
    engine::InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const engine::InputBindingMask& mask, engine::InputAction*& outAction) const;

    // --- control schemes (null, with an error logged, when the document lacks one) ---
    const engine::InputControlScheme* KeyboardMouseScheme() { return Scheme(0); }
    const engine::InputControlScheme* GamepadScheme() { return Scheme(1); }
    const engine::InputControlScheme* TouchScheme() { return Scheme(2); }
    const engine::InputControlScheme* JoystickScheme() { return Scheme(3); }
    const engine::InputControlScheme* XRScheme() { return Scheme(4); }

    // --- the maps ---
    PlayerActions& Player() { return player; }
    const PlayerActions& Player() const { return player; }
    UIActions& UI() { return ui; }
    const UIActions& UI() const { return ui; }

private:
    bool BindMaps();
    const engine::InputControlScheme* Scheme(size_t which);

    std::string documentText;
    std::unique_ptr<engine::InputActionAsset> asset;
    PlayerActions player;
    UIActions ui;
    std::array<int, 5> schemeIndices{-1, -1, -1, -1, -1};
};

}  // namespace kuvo
