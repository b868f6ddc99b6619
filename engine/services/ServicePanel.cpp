/*
 * Builds simple screens out of UI objects in the persistent scene. Overlay makes the root canvas,
 * and the other builders hang one child under the transform they are given, so a caller starts
 * with Overlay and passes its transform, or a card's, downwards. Card and MakeButton both get
 * their shape from Rounded, which takes its picture from a cache shared by all panels. The
 * references returned point at objects held by the scene; nothing here destroys them.
 */
#include "engine/services/ServicePanel.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

namespace {

// Holds a button's click listener for as long as the button lives.
class KeptListener final : public Component {
public:
    Subscription Listener;
};

// The cast is unchecked: it holds because the objects passed in come from MakeChild, which creates
// UI objects.
RectTransform& RectOf(GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

GameObject& MakeChild(Transform& parent, std::string name) {
    return parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
}

// Both anchors sit on the parent's centre, so the size delta is the size itself and does not
// follow the parent's.
void Centre(RectTransform& rect, glm::vec2 size, glm::vec2 offset) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

// A white rounded rectangle of `radius` pixels at each corner, nine-sliced so it stretches to
// any size; one picture per radius for the whole run.
Sprite RoundedSprite(int radius) {
    static std::map<int, Sprite> made;
    auto found = made.find(radius);
    if (found != made.end()) return found->second;
    // Two corners plus a two-pixel middle for the slicing to stretch: radius 28 gives a 58 by 58
    // picture.
    const int size = radius * 2 + 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the nearest corner's centre, for pixels in a corner square.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Between the corners the clamp returns the pixel's own position, so the distance is 0
            // and the pixel comes out fully opaque.
            const float cx = std::clamp(px, r, static_cast<float>(size) - r);
            const float cy = std::clamp(py, r, static_cast<float>(size) - r);
            const float outside = std::hypot(px - cx, py - cy) - r;
            // Softens the edge over one pixel: full at half a pixel inside the arc, none at half a
            // pixel outside. With radius 2, pixel (0, 0) lies about 2.12 from the centre (2, 2),
            // so coverage is about 0.38 and alpha 97.
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
        }
    }
    // The border equals the radius, so the slices hold exactly the arcs and stretching leaves the
    // corners round.
    Sprite sprite = Sprite::FromPixels(PixelImage::Create(size, size, std::move(rgba))).WithBorder({r, r, r, r});
    made.emplace(radius, sprite);
    return sprite;
}

}  // namespace

GameObject& ServicePanel::Overlay(std::string name, int sortingOrder, bool dim) {
    GameObject& root = SceneManager::GetPersistentScene().CreateUIObject(std::move(name));
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = REFERENCE_RESOLUTION;
    canvas.matchWidthOrHeight = 0.5f;
    canvas.FitToScreen(Screen::GetSize());
    if (dim) {
        GameObject& layer = MakeChild(root.GetTransform(), "Dim");
        RectOf(layer).Stretch();
        layer.AddComponent<Image>().SetColor(DIM);  // takes the taps meant for the game below
    }
    return root;
}

RectTransform& ServicePanel::Card(Transform& parent, glm::vec2 size, std::string name) {
    Image& card = Rounded(parent, std::move(name), size, {0.0f, 0.0f}, CARD, 28.0f);
    // Rounded switches taps off, so this has to follow it; otherwise a tap on the card would go to
    // whatever lies beneath.
    card.raycastTarget = true;
    return RectOf(card.GetGameObject());
}

Text& ServicePanel::Label(Transform& parent, std::string name, std::string text, float fontSize, glm::vec2 offset,
                          const Color& colour, bool bold) {
    GameObject& object = MakeChild(parent, std::move(name));
    RectTransform& rect = RectOf(object);
    // Anchored across the parent's full width, which makes the width below relative: on a card 560
    // wide the label is 528.
    rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({-32.0f, fontSize * 1.6f});  // the parent's width less a margin on each side
    rect.SetAnchoredPosition(offset);
    Text& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetWrap(false);
    // Text is shown literally, so markup characters in a title appear as typed.
    label.SetSupportRichText(false);
    if (bold) label.SetFontStyle(FontStyle::Bold);
    label.SetColor(colour);
    return label;
}

Button& ServicePanel::MakeButton(Transform& parent, std::string name, std::string label, glm::vec2 offset,
                                 glm::vec2 size, const Color& colour, std::function<void()> onClick) {
    // A radius of half the height turns the short sides into half circles.
    Image& face = Rounded(parent, std::move(name), size, offset, colour, size.y * 0.5f);
    face.raycastTarget = true;
    GameObject& object = face.GetGameObject();
    Button& button = object.AddComponent<Button>();
    button.SetTargetGraphic(&face);
    // The label shows the text a script taps by ("Close", "Buy").
    Text& text =
        Label(object.GetTransform(), "Label", std::move(label), size.y * 0.42f, {0.0f, 0.0f}, Colors::WHITE, true);
    // Replaces the size Label has just set, as its margin is too wide for a button: a button 200
    // wide gets a label of 192, as tall as the button.
    RectOf(text.GetGameObject()).SetSizeDelta({-8.0f, size.y});
    // The subscription is stored on the button's own object so that it outlives this function. An
    // empty onClick leaves the button without a listener.
    if (onClick) object.AddComponent<KeptListener>().Listener = button.onClick.AddListener(button, std::move(onClick));
    return button;
}

Image& ServicePanel::Rounded(Transform& parent, std::string name, glm::vec2 size, glm::vec2 offset, const Color& colour,
                             float radius) {
    GameObject& object = MakeChild(parent, std::move(name));
    Centre(RectOf(object), size, offset);
    Image& image = object.AddComponent<Image>();
    // Rounded to whole pixels so that close radii share one cached picture (27.6 and 28 both use
    // 28); anything below 2 becomes 2.
    image.SetSprite(RoundedSprite(std::max(2, static_cast<int>(std::lround(radius)))));
    image.SetType(Image::Type::Sliced);
    image.SetColor(colour);
    image.raycastTarget = false;
    return image;
}

}  // namespace engine
