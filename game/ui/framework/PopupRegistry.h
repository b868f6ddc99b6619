#pragma once
// How popups get into their layers. The layers sit here, the popups above them (game/ui/popups
// and the screens' folders), so each popup kind registers itself once, from its layer's
// Register...() function called by game/GameBoot.cpp, with:
//   - its PopupType (one registration per kind: a second one is refused with an error);
//   - the layer that hosts it (PopupLayerKind);
//   - a builder that makes its object tree under the layer's canvas and returns its Popup.
// Each layer builder (PopupLayers) then builds every popup registered for its kind, in the
// order they were registered, and the layer registers them when it wakes.
//
//   void RegisterLevelPopups() {
//       PopupRegistry::Register(PopupType::PausePopup, PopupLayerKind::Gameplay, [](engine::Transform& layer) -> Popup&
//       {
//           PopupFrame frame = PopupFrame::Build(layer, PopupType::PausePopup, {.Title = "Paused"});
//           PausePopup& popup = frame.AddPopup<PausePopup>();
//           ... buttons with UIFactory, into frame.Body / frame.Buttons ...
//           return popup;
//       });
//   }
//
// A builder makes its popup's root a child of `layer` (PopupFrame does), named after the kind
// ("PausePopup") so the play driver finds it by path and `wait-popup PausePopup` by kind. The
// layer builder sets the popup's kind and animation settings (content/popup_settings.json) when
// the builder left them unset, and leaves the popup inactive until it is shown.
#include "game/core/types/PopupType.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace kuvo {

class Popup;

// Which layer hosts a popup kind.
enum class PopupLayerKind { Top, Gameplay, Home, Notification };

class PopupRegistry {
public:
    using Builder = std::function<Popup&(engine::Transform& layer)>;
    struct Entry {
        PopupType Type = PopupType::None;
        PopupLayerKind Layer = PopupLayerKind::Top;
        Builder Build;
    };

    // False (logged) for PopupType::None, an empty builder, or a kind registered already.
    static bool Register(PopupType type, PopupLayerKind layer, Builder builder);
    static bool IsRegistered(PopupType type);
    // The kinds of one layer, in registration order.
    static std::vector<Entry> EntriesFor(PopupLayerKind layer);
    // Forgets every registration (tests).
    static void Clear();
};

}  // namespace kuvo
