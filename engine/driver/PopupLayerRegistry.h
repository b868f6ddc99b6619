#pragma once
// How the driver sees popups: every popup layer registers a probe that tells, when asked, what
// the layer has on screen and what it keeps queued, by the popup kinds' names ("ShopPopup").
// `wait-popup`, `wait-gone` and the dump's "popups" member read only this; with no layer
// registered nothing is ever shown, so `wait-popup` times out and `wait-gone` holds at once.
//
//   class PopupHandler : public Component {
//       void Awake() override {
//           driverProbe = engine::PopupLayerRegistry::Register("TopPopupHandler", [this] { return DescribeForDriver();
//           });
//       }
//       engine::DriverRegistration driverProbe;   // unregisters when the layer dies
//   };
//
// The probe runs between frames, never while the layer is being destroyed (the registration,
// a member, goes first).
#include "engine/driver/DriverRegistration.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PopupPhase { Showing, Shown, Hiding, Hidden };

struct PopupOnLayer {
    std::string Kind;                      // the popup kind's name
    PopupPhase Phase = PopupPhase::Shown;  // Showing and Hiding: its animation is running
};

struct PopupLayerState {
    std::vector<PopupOnLayer> Popups;  // on the layer now: the current one, and any shown beside it
    std::vector<std::string> Queued;   // kinds set aside to be shown again, the next one first
};

class PopupLayerRegistry {
public:
    using Probe = std::function<PopupLayerState()>;
    struct Layer {
        std::string Name;
        PopupLayerState State;
    };

    // Layers are reported in registration order. Names need not be unique.
    [[nodiscard]] static DriverRegistration Register(std::string layerName, Probe probe);

    static std::vector<Layer> Snapshot();
    // Some layer has a popup of that kind fully shown.
    static bool IsShown(std::string_view kind);
    // Some layer has a popup of that kind in any phase but Hidden.
    static bool IsOnScreen(std::string_view kind);
    // "showing", "shown", "hiding", "hidden".
    static const char* PhaseName(PopupPhase phase);
};

}  // namespace engine
