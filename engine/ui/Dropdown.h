#pragma once
// A pick-one-of-many control: shows the chosen option's text (and picture) in its caption;
// a press opens the list of options over everything (its own canvas on top, with a
// full-screen blocker that closes it when pressed outside); picking one sets the value and
// raises onValueChanged.
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace engine {

class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        Sprite image;
    };
    static constexpr int LIST_SORTING_ORDER = 30000;

    std::vector<OptionData> options;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    UIEvent<int> onValueChanged;
    // Look of the list.
    float itemHeight = 40.0f;
    float itemFontSize = 24.0f;
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

    int GetValue() const { return value; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int newValue);
    void SetValueWithoutNotify(int newValue);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list != nullptr; }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    int Clamp(int v) const;
    int value = 0;
    Handle<GameObject> list;
    std::vector<Subscription> listClicks;   // of the shown list's blocker and items
};

}  // namespace engine
