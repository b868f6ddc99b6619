/*
 * Keeps a chosen index in step with its caption and builds the option list as scene objects when
 * it opens. Show creates a canvas with a blocker, a panel and a button per option, whose click
 * listeners lead back to Hide and SetValue. The list is a snapshot: options changed while it is
 * open appear at the next opening. The list handle tells open from closed, so Show sets it and
 * Hide resets it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

int Dropdown::Clamp(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// The value is stored and the caption refreshed before listeners run, so they see the new state.
// With three options, SetValue(7) stores 2, and raises nothing when 2 was already chosen.
void Dropdown::SetValue(int newValue) {
    const int clamped = Clamp(newValue);
    const bool changed = clamped != value;
    value = clamped;
    RefreshShownValue();
    if (changed) onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int newValue) {
    value = Clamp(newValue);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, Sprite()});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options are public and may have shrunk since the value was set, so the index is clamped
    // again for display; the stored value stays as it is.
    const OptionData* shown = options.empty() ? nullptr : &options[static_cast<size_t>(Clamp(value))];
    if (Text* caption = captionText.Resolve()) caption->SetText(shown != nullptr ? shown->text : std::string());
    if (Image* picture = captionImage.Resolve()) {
        picture->SetSprite(shown != nullptr ? shown->image : Sprite());
        picture->SetEnabled(shown != nullptr && !shown->image.IsNone());
    }
}

void Dropdown::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    auto* own = dynamic_cast<RectTransform*>(&GetTransform());
    if (canvas == nullptr || own == nullptr) return;
    canvas = canvas->GetRootSortingCanvas();
    auto* canvasRect = canvas->GetRectTransform();
    if (canvasRect == nullptr) return;
    Scene& scene = GetGameObject().GetScene();
    // The listeners hold a handle and resolve it at the click, so a dropdown destroyed in the
    // meantime is skipped.
    const Handle<Dropdown> self(this);

    // The list gets a canvas of its own on top of everything, stretched over the root canvas.
    GameObject& root = scene.CreateUIObject("Dropdown List", canvasRect);
    auto& listCanvas = root.AddComponent<Canvas>();
    listCanvas.overrideSorting = true;
    listCanvas.sortingOrder = LIST_SORTING_ORDER;
    static_cast<RectTransform&>(root.GetTransform()).Stretch();
    list = Handle<GameObject>(&root);

    GameObject& blocker = scene.CreateUIObject("Blocker", &root.GetTransform());
    static_cast<RectTransform&>(blocker.GetTransform()).Stretch();
    blocker.AddComponent<Image>().SetColor(Colors::CLEAR);
    listClicks.push_back(blocker.AddComponent<Button>().onClick.AddListener(*this, [self] {
        if (Dropdown* d = self.Resolve()) d->Hide();
    }));

    // The panel hangs below the dropdown, as wide as it.
    const Rect area = own->GetWorldRect();
    // The world rectangle is in screen pixels, the panel's size in canvas units: 300 pixels at
    // scale 1.5 make a width of 200. A scale of zero or less counts as 1 to keep the division
    // valid.
    const float scale = canvas->GetScaleFactor() > 0.0f ? canvas->GetScaleFactor() : 1.0f;
    glm::vec2 topLeft;
    RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, {area.X, area.Y}, nullptr, topLeft);
    const glm::vec2 canvasMin = canvasRect->GetRect().Min();
    GameObject& panel = scene.CreateUIObject("Panel", &root.GetTransform());
    auto& panelRect = static_cast<RectTransform&>(panel.GetTransform());
    panelRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    panelRect.SetPivot({0.0f, 1.0f});
    panelRect.SetSizeDelta({area.Width / scale, itemHeight * static_cast<float>(options.size())});
    // The point is in the canvas's local space, but the panel is anchored to the lower-left
    // corner, so the rectangle's minimum is taken off. With a minimum of (-400, -300), point
    // (-100, 50) becomes (300, 350).
    panelRect.SetAnchoredPosition(topLeft - canvasMin);
    panel.AddComponent<Image>().SetColor(listColor);

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = scene.CreateUIObject("Item " + std::to_string(i) + ": " + options[i].text, &panel.GetTransform());
        auto& itemRect = static_cast<RectTransform&>(item.GetTransform());
        itemRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        itemRect.SetPivot({0.5f, 1.0f});
        itemRect.SetSizeDelta({0.0f, itemHeight});
        // Items hang from the panel's top edge and go down: at height 40, item 2 sits at -80.
        itemRect.SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        auto& background = item.AddComponent<Image>();
        background.SetColor(static_cast<int>(i) == value ? Color{0.85f, 0.9f, 1.0f, 1.0f} : listColor);
        const int index = static_cast<int>(i);
        listClicks.push_back(item.AddComponent<Button>().onClick.AddListener(*this, [self, index] {
            if (Dropdown* d = self.Resolve()) {
                d->Hide();
                d->SetValue(index);
            }
        }));
        GameObject& label = scene.CreateUIObject("Label", &item.GetTransform());
        static_cast<RectTransform&>(label.GetTransform()).Stretch(10.0f, 0.0f, 10.0f, 0.0f);
        auto& text = label.AddComponent<Text>();
        text.SetText(Text::EscapeRichText(options[i].text));
        text.SetFontSize(itemFontSize);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetColor(itemTextColor);
    }
}

// Can be called with no list open or with its object already gone; the handle and the
// subscriptions are dropped either way.
void Dropdown::Hide() {
    if (GameObject* shown = list.Resolve()) {
        shown->SetActive(false);   // gone for this frame's remaining events too
        Destroy(shown);
    }
    list.Reset();
    listClicks.clear();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list's objects sit under the root canvas, not under the dropdown, so they have to be
    // closed explicitly here.
    Hide();
}

}  // namespace engine
