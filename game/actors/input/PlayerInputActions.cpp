/*
 * Loads the input document, resolves the maps and actions the game names, and connects receivers
 * to them. Construction reads and parses the text, then BindMaps looks up everything before
 * binding the two map views; if any step fails the set is dropped and later calls do nothing or
 * return empty results. Receivers join through a view, which holds three subscriptions per action
 * for each of them. The views point into the set without owning it, so Dispose unbinds them before
 * destroying it.
 */
#include "game/actors/input/PlayerInputActions.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include "SourcePaths.h"

namespace kuvo {

namespace {

// An empty content path from the application falls back to the folder fixed at build time.
std::string ContentFolder() {
    const std::string& path = engine::Application::ContentPath();
    return path.empty() ? std::string(GAME_CONTENT_DIR) : path;
}

// Looks up every action of a map by name; false (with the error logged) when one is missing.
template <size_t N>
bool FindActions(const engine::InputActionAsset& asset, const char* mapName, const std::array<const char*, N>& names,
                 engine::InputActionMap*& outMap, std::array<engine::InputAction*, N>& outActions) {
    // The outputs are filled as the search goes, so after a false result they may be partly set
    // and must not be used.
    outMap = asset.FindActionMap(mapName);
    if (outMap == nullptr) {
        engine::Debug::LogErrorFormat("Error: the input actions have no map \"{}\"", mapName);
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        outActions[i] = outMap->FindAction(names[i]);
        if (outActions[i] == nullptr) {
            engine::Debug::LogErrorFormat("Error: the input actions' map \"{}\" has no action \"{}\"", mapName, names[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionMapView

template <typename Receiver, size_t N>
void ActionMapView<Receiver, N>::Bind(engine::InputActionMap* boundMap, std::array<engine::InputAction*, N> boundActions,
                                      std::array<Handler, N> boundHandlers) {
    // The arrays run in parallel: the action at an index calls the handler at that same index.
    map = boundMap;
    actions = boundActions;
    handlers = boundHandlers;
}

template <typename Receiver, size_t N>
void ActionMapView<Receiver, N>::Unbind() {
    // Destroying the subscriptions takes the handlers off the actions, so this belongs before the
    // pointers are forgotten.
    subscriptions.clear();
    receivers.clear();
    map = nullptr;
    actions.fill(nullptr);
}

template <typename Receiver, size_t N>
void ActionMapView<Receiver, N>::AddCallbacks(Receiver* receiver) {
    // The duplicate check keeps a receiver from being called twice for one event.
    if (receiver == nullptr || std::find(receivers.begin(), receivers.end(), receiver) != receivers.end()) return;
    receivers.push_back(receiver);
    // Without a map the receiver is only listed and counted; Bind does not subscribe receivers
    // that are already listed.
    if (map == nullptr) return;
    // A receiver that is a component is the listeners' owner: it is never called once destroyed.
    const auto* component = dynamic_cast<const engine::Component*>(receiver);
    const engine::ListenerOwner owner = component != nullptr ? engine::ListenerOwner(*component) : engine::ListenerOwner();
    for (size_t i = 0; i < N; ++i) {
        engine::InputAction* action = actions[i];
        const Handler handler = handlers[i];
        const auto call = [receiver, handler](const InputContext& context) { (receiver->*handler)(context); };
        // One entry covers one action's three phases, so a receiver has 6 entries in the player
        // view and 10 in the UI view, all with the same Owner.
        subscriptions.push_back({receiver, action->started.AddListener(owner, call), action->performed.AddListener(owner, call),
                                 action->canceled.AddListener(owner, call)});
    }
}

template <typename Receiver, size_t N>
void ActionMapView<Receiver, N>::UnregisterCallbacks(Receiver* receiver) {
    // Erasing an entry destroys its three subscriptions, which ends the calls for that action.
    std::erase_if(subscriptions, [receiver](const ReceiverSubscription& s) { return s.Owner == receiver; });
}

template <typename Receiver, size_t N>
void ActionMapView<Receiver, N>::RemoveCallbacks(Receiver* receiver) {
    const auto it = std::find(receivers.begin(), receivers.end(), receiver);
    if (it == receivers.end()) return;
    receivers.erase(it);
    UnregisterCallbacks(receiver);
}

template <typename Receiver, size_t N>
void ActionMapView<Receiver, N>::SetCallbacks(Receiver* receiver) {
    // UnregisterCallbacks does not touch the list, so it is cleared separately below. That must
    // happen before AddCallbacks, which would otherwise refuse a receiver that was already listed
    // and leave it without handlers.
    for (Receiver* existing : std::vector<Receiver*>(receivers)) UnregisterCallbacks(existing);
    receivers.clear();
    AddCallbacks(receiver);
}

// The member templates are defined in this source file, so other files can link only against the
// instances named here. A view with another receiver type or action count needs its own line.
template class ActionMapView<IPlayerActions, 6>;
template class ActionMapView<IUIActions, 10>;

// ---------------------------------------------------------------------------------------------
// PlayerInputActions

std::string PlayerInputActions::ReadDocument(const std::string& contentFolder) {
    const std::string path = (contentFolder.empty() ? ContentFolder() : contentFolder) + "/" + DOCUMENT_FILE;
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Debug::LogErrorFormat("Error: can't read the input actions \"{}\"", path);
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary string lives until the other constructor finishes, and that one copies the text
// into documentText.
PlayerInputActions::PlayerInputActions() : PlayerInputActions(ReadDocument()) {}

PlayerInputActions::PlayerInputActions(std::string_view text) : documentText(text) {
    std::string error;
    asset = engine::InputActionAsset::FromJson(documentText, error);
    if (asset == nullptr) {
        engine::Debug::LogErrorFormat("Error: the input actions \"{}\" are broken: {}", DOCUMENT_NAME, error);
        return;
    }
    // A set lacking a required map or action is dropped whole, so IsValid also means that every
    // named action was found.
    if (!BindMaps()) asset.reset();
}

PlayerInputActions::~PlayerInputActions() { Dispose(); }

bool PlayerInputActions::BindMaps() {
    engine::InputActionMap* playerMap = nullptr;
    std::array<engine::InputAction*, 6> playerActions{};
    engine::InputActionMap* uiMap = nullptr;
    std::array<engine::InputAction*, 10> uiActions{};
    // Both lookups come before either Bind. If the second fails, neither view has been given
    // pointers into the set that the constructor is about to destroy.
    if (!FindActions(*asset, "Player", PLAYER_ACTION_NAMES, playerMap, playerActions)) return false;
    if (!FindActions(*asset, "UI", UI_ACTION_NAMES, uiMap, uiActions)) return false;
    // The handlers must follow the order of PLAYER_ACTION_NAMES and of the indices in
    // PlayerActions: index 2 is "Fire", OnFire and Fire(). They all have the same type, so a
    // swapped pair would still compile and call the wrong handler.
    player.Bind(playerMap, playerActions,
                {&IPlayerActions::OnMove, &IPlayerActions::OnLook, &IPlayerActions::OnFire,
                 &IPlayerActions::OnMouseControlCamera, &IPlayerActions::OnRun, &IPlayerActions::OnJump});
    // The same ordering rule ties this list to UI_ACTION_NAMES and the UIActions accessors.
    ui.Bind(uiMap, uiActions,
            {&IUIActions::OnNavigate, &IUIActions::OnSubmit, &IUIActions::OnCancel, &IUIActions::OnPoint,
             &IUIActions::OnClick, &IUIActions::OnScrollWheel, &IUIActions::OnMiddleClick, &IUIActions::OnRightClick,
             &IUIActions::OnTrackedDevicePosition, &IUIActions::OnTrackedDeviceOrientation});
    return true;
}

// Acts on the whole set, unlike Enable on a view, which affects just its own map.
void PlayerInputActions::Enable() { if (asset) asset->Enable(); }
void PlayerInputActions::Disable() { if (asset) asset->Disable(); }

void PlayerInputActions::Dispose() {
    // Unbinding comes first so that no subscription or action pointer outlives the actions it
    // refers to. A repeated call is harmless, as when the destructor follows an explicit Dispose.
    player.Unbind();
    ui.Unbind();
    asset.reset();
    // Cached positions belong to the destroyed set, so they go back to not looked up.
    schemeIndices.fill(-1);
}

std::optional<engine::InputBindingMask> PlayerInputActions::GetBindingMask() const {
    // An empty result can also mean that there is no set; IsValid tells the cases apart.
    return asset ? asset->GetBindingMask() : std::nullopt;
}

void PlayerInputActions::SetBindingMask(std::optional<engine::InputBindingMask> mask) {
    if (asset) asset->SetBindingMask(std::move(mask));
}

std::optional<std::vector<engine::InputDeviceKind>> PlayerInputActions::GetDevices() const {
    return asset ? asset->GetDevices() : std::nullopt;
}

void PlayerInputActions::SetDevices(std::optional<std::vector<engine::InputDeviceKind>> devices) {
    if (asset) asset->SetDevices(std::move(devices));
}

std::vector<engine::InputControlScheme> PlayerInputActions::GetControlSchemes() const {
    return asset ? asset->GetControlSchemes() : std::vector<engine::InputControlScheme>{};
}

bool PlayerInputActions::Contains(const engine::InputAction* action) const {
    return asset && asset->Contains(action);
}

std::vector<engine::InputAction*> PlayerInputActions::GetActions() const {
    return asset ? asset->GetAllActions() : std::vector<engine::InputAction*>{};
}

std::vector<engine::InputBinding> PlayerInputActions::GetBindings() const {
    return asset ? asset->GetAllBindings() : std::vector<engine::InputBinding>{};
}

engine::InputAction* PlayerInputActions::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // Never throws: a missing action the caller insisted on is logged instead.
    if (!asset) {
        if (throwIfNotFound) engine::Debug::LogErrorFormat("Can't find action \"{}\": no input actions", nameOrId);
        return nullptr;
    }
    // The flag is passed on, so with a set present the asset handles a missing action.
    return asset->FindAction(nameOrId, throwIfNotFound);
}

int PlayerInputActions::FindBinding(const engine::InputBindingMask& mask, engine::InputAction*& outAction) const {
    // Cleared first so that the caller gets null, not a stale pointer, along with -1 when there is
    // no set.
    outAction = nullptr;
    return asset ? asset->FindBinding(mask, outAction) : -1;
}

const engine::InputControlScheme* PlayerInputActions::Scheme(size_t which) {
    if (!asset) return nullptr;
    int& index = schemeIndices[which];
    // -1 marks a scheme not yet looked up; once found, its index is kept and later calls skip the
    // search by name.
    if (index == -1) index = asset->FindControlSchemeIndex(SCHEME_NAMES[which]);
    if (index < 0) {
        engine::Debug::LogErrorFormat("Can't find control scheme \"{}\"", SCHEME_NAMES[which]);
        return nullptr;
    }
    return &asset->GetControlSchemes()[static_cast<size_t>(index)];
}

}  // namespace kuvo
