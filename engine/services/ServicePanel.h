#pragma once
// The look of the platform stand-ins' own screens (the ad network's full-screen ad and banner,
// the store's purchase confirmation): plain shapes and text, drawn on canvases of their own in
// the persistent scene, above every canvas of the game. They know nothing of the game's theme.
//
//   GameObject& root = ServicePanel::Overlay("AdPanel", ServicePanel::AD_SORTING_ORDER);
//   RectTransform& card = ServicePanel::Card(root.GetTransform(), {560, 360});
//   ServicePanel::Label(card, "Title", "Ad", 44, {0, 110}, ServicePanel::TEXT);
//   ServicePanel::MakeButton(card, "BtnClose", "Close", {0, -110}, ServicePanel::ACCENT, [] { ... });
#include "engine/render/Color.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

class ServicePanel {
public:
    // Above every canvas the game makes; the full-screen ad covers the store's confirmation.
    static constexpr int AD_SORTING_ORDER = 32000;
    static constexpr int STORE_SORTING_ORDER = 31900;
    static constexpr int BANNER_SORTING_ORDER = 31800;
    // Canvas units: a 1280×720 reference matched half on width, half on height, so the panels
    // keep their size whichever way the screen is held.
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1280.0f, 720.0f};

    static constexpr Color DIM{0.04f, 0.05f, 0.08f, 0.86f};
    static constexpr Color CARD{0.97f, 0.97f, 0.98f, 1.0f};
    static constexpr Color TEXT{0.13f, 0.15f, 0.20f, 1.0f};
    static constexpr Color MUTED{0.42f, 0.45f, 0.52f, 1.0f};
    static constexpr Color ACCENT{0.16f, 0.47f, 0.96f, 1.0f};
    static constexpr Color NEUTRAL{0.55f, 0.58f, 0.64f, 1.0f};
    static constexpr Color STRIP{0.12f, 0.13f, 0.17f, 0.96f};

    // A root canvas named `name` in the persistent scene at `sortingOrder`, covering the screen.
    // With `dim`, a dark layer over the whole screen that takes every tap, so nothing under the
    // panel can be pressed.
    static GameObject& Overlay(std::string name, int sortingOrder, bool dim = true);
    // A rounded light card `size` units big, centred in `parent`; it takes taps.
    static RectTransform& Card(Transform& parent, glm::vec2 size, std::string name = "Card");
    // A centred single-line label at `offset` from the parent's centre; takes no taps.
    static Text& Label(Transform& parent, std::string name, std::string text, float fontSize, glm::vec2 offset,
                       const Color& colour, bool bold = false);
    // A rounded button `size` units big at `offset` from the parent's centre, with a white label.
    static Button& MakeButton(Transform& parent, std::string name, std::string label, glm::vec2 offset, glm::vec2 size,
                              const Color& colour, std::function<void()> onClick);
    // A rounded picture `size` units big (its own rounding, of radius `radius` units).
    static Image& Rounded(Transform& parent, std::string name, glm::vec2 size, glm::vec2 offset, const Color& colour,
                          float radius);
};

}  // namespace engine
