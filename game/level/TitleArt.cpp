/*
 * Builds the title art from UI objects and animates a row of them. The fruit row is laid out from
 * a fixed table whose positions and sizes are multiplied by one scale, and the name is two labels,
 * a shadow with the face as its child. BobbingRow works apart from both: it records its children's
 * resting heights once, then lifts them from those heights each frame.
 */
#include "game/level/TitleArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace kuvo {

namespace {

struct TitleFruit {
    std::string_view Emoji;
    float X, Y, Size;  // canvas units at scale 1, from the row's centre
};

// An arc of fruit rising to the hungry face in the middle.
constexpr std::array<TitleFruit, 5> FRUITS{{
    {"🍉", -250.0f, -14.0f, 96.0f},
    {"🍓", -132.0f, 8.0f, 112.0f},
    {"😋", 0.0f, 20.0f, 150.0f},
    {"🍌", 132.0f, 8.0f, 112.0f},
    {"🍇", 250.0f, -14.0f, 96.0f},
}};

// Valid just for UI objects, whose transform is a RectTransform; the cast isn't checked.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

}  // namespace

engine::RectTransform& TitleArt::Fruits(engine::Transform& parent, std::string name, glm::vec2 offset, float scale) {
    engine::GameObject& row = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    engine::RectTransform& rect = RectOf(row);
    // The box holds the whole arc: at scale 1 the outer fruit reach 250 + 48 = 298 of the 310
    // units on either side.
    UIFactory::Place(rect, {0.5f, 0.5f}, offset, glm::vec2(620.0f, 200.0f) * scale);
    for (size_t i = 0; i < FRUITS.size(); ++i) {
        const TitleFruit& fruit = FRUITS[i];
        engine::Image& icon = UIFactory::Icon(rect, "Fruit" + std::to_string(i), fruit.Emoji, fruit.Size * scale);
        UIFactory::Place(*icon.GetRectTransform(), {0.5f, 0.5f}, glm::vec2(fruit.X, fruit.Y) * scale,
                         glm::vec2(fruit.Size * scale));
    }
    return rect;
}

engine::Text& TitleArt::Name(engine::Transform& parent, std::string name, glm::vec2 offset, float fontSize) {
    const ThemePalette& palette = Theme::Get().Palette;
    // At a font size of 100 the box is 580 by 140 and the drop is 7.
    const glm::vec2 box{fontSize * 5.8f, fontSize * 1.4f};   // the name at this size, with room to spare
    const float drop = std::round(fontSize * 0.07f);

    engine::Text& shadow = UIFactory::Label(parent, std::move(name), GAME_NAME, TextSize::Title, palette.HeaderShade);
    shadow.SetFontSize(fontSize);
    UIFactory::Place(*shadow.GetRectTransform(), {0.5f, 0.5f}, offset - glm::vec2(0.0f, drop), box);

    engine::Text& face = UIFactory::Label(shadow.GetTransform(), "Face", GAME_NAME, TextSize::Title, palette.TextLight);
    face.SetFontSize(fontSize);
    // Moving the face up by the drop cancels the shadow's shift, so the face is what sits exactly
    // at `offset`.
    UIFactory::Place(*face.GetRectTransform(), {0.5f, 0.5f}, {0.0f, drop}, box);
    return face;
}

void BobbingRow::Start() {
    // Heights are taken once and matched to children by order, so the children must be in place
    // before Start and keep their order afterwards.
    for (engine::Transform* child : GetTransform().GetChildren())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) baseY.push_back(rect->GetAnchoredPosition().y);
}

void BobbingRow::Update() {
    const float t = static_cast<float>(engine::Time::UnscaledTimeSinceStart());
    size_t index = 0;
    for (engine::Transform* child : GetTransform().GetChildren()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(child);
        // A child without a RectTransform uses up no index, just as Start stored no height for it.
        if (rect == nullptr || index >= baseY.size()) continue;
        // The negative half of the wave is cut to 0, so a child rests for half of each cycle. With
        // the default values each one lags its neighbour by 0.7 / 5 = 0.14 seconds.
        const float lift = amplitude * std::max(0.0f, std::sin(t * speed - stagger * static_cast<float>(index)));
        rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, baseY[index] + lift});
        ++index;
    }
}

}  // namespace kuvo
