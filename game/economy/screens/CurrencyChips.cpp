/*
 * Assembles the currency chips from themed parts and reports what they show. Each chip is a
 * ChipView from UIFactory with a HUD component added to the same object; MakeChip gives that
 * component handles to the view's text, icon and plus button. The energy chip gets two more
 * children, a countdown and an infinite icon, both hidden until EnergyHUD shows them. The state
 * dump asks the HUDs for their contents.
 */
#include "game/economy/screens/CurrencyChips.h"

#include "engine/core/GameObject.h"
#include "engine/driver/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/screens/CurrencyHUDs.h"
#include "game/ui/theme/ChipView.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <string>

namespace kuvo {

namespace {

constexpr std::string_view STAR_ICON = "⭐";
constexpr std::string_view ENERGY_ICON = "⚡";
constexpr std::string_view GEM_ICON = "💎";
constexpr std::string_view INFINITE_ICON = "♾️";
constexpr float COUNTDOWN_WIDTH = 84.0f;  // "04:59" at the caption size, with a little air

// The cast is unchecked, so the object must be a UI object whose transform is a RectTransform.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// A themed chip carrying the HUD component T, its references set as a scene would author them.
template <typename T> T& MakeChip(engine::Transform& parent, std::string_view name, std::string_view emoji, bool plus) {
    // The chip replaces every click listener of its button when it starts, this placeholder too.
    ChipView& view = plus ? UIFactory::Chip(parent, std::string(name), emoji, "0", [] {})
                          : UIFactory::Chip(parent, std::string(name), emoji, "0");
    const ChipData& look = Theme::Get().Chip;
    T& chip = view.GetGameObject().AddComponent<T>();
    chip.spriteICon = std::string(emoji);
    chip.showPlus = plus;
    chip.durationAnim = Theme::Get().Animation.CountUp;
    chip.minWidth = static_cast<int>(look.MinWidth);
    chip.minHeight = static_cast<int>(look.Height);
    chip.tmpValue = engine::Handle<engine::Text>(view.FindValue());
    chip.imgIcon = engine::Handle<engine::Image>(view.FindIcon());
    // A chip made without a plus has no such button, and imgPlus stays empty.
    if (ThemedButton* button = view.FindPlus())
        chip.imgPlus = engine::Handle<engine::GameObject>(&button->GetGameObject());
    return chip;
}

// Points btnHUD at the plus button, so that ListenToClicks takes that one and does not fall back
// to a button on the chip's own object. The star chip skips this, as its HUD listens to no clicks.
template <typename T> void BindPlusButton(T& chip, ChipView& view) {
    if (ThemedButton* button = view.FindPlus()) chip.btnHUD = engine::Handle<engine::Button>(button->FindButton());
}

}  // namespace

StarHUD& AddStarChip(engine::Transform& parent, std::string_view name) {
    return MakeChip<StarHUD>(parent, name, STAR_ICON, false);
}

GemHUD& AddGemChip(engine::Transform& parent, std::string_view name) {
    GemHUD& chip = MakeChip<GemHUD>(parent, name, GEM_ICON, true);
    BindPlusButton(chip, *chip.GetGameObject().template GetComponent<ChipView>());
    return chip;
}

EnergyHUD& AddEnergyChip(engine::Transform& parent, std::string_view name) {
    EnergyHUD& chip = MakeChip<EnergyHUD>(parent, name, ENERGY_ICON, true);
    ChipView& view = *chip.GetGameObject().GetComponent<ChipView>();
    BindPlusButton(chip, view);
    const ThemeData& theme = Theme::Get();
    const ChipData& look = theme.Chip;
    engine::GameObject& pill = chip.GetGameObject();

    // The pill holds, left to right: the icon, the number (or the infinite icon), the countdown
    // and the "+" button; the number's room narrows by the countdown's.
    const float left = look.Height;
    // For a height of 40 and a small gap of 8, left is 40, plusRoom is 44 and right is 44 + 84 =
    // 128, so the number gets what remains of the width after 168.
    const float plusRoom = look.Height + theme.Spacing.SmallGap * 0.5f;
    const float right = plusRoom + COUNTDOWN_WIDTH;
    if (engine::Text* value = view.FindValue()) RectOf(value->GetGameObject()).Stretch(left, 0.0f, right, 0.0f);
    // Binds the view again with the space the number cannot use. The icon and the number must
    // exist here, as both are dereferenced.
    view.Bind(*view.FindIcon(), *view.FindValue(), view.FindPlus(), left + right);
    // Replaces the width MakeChip set, which has no room for the countdown.
    chip.minWidth = static_cast<int>(look.MinWidth + COUNTDOWN_WIDTH);

    engine::Text& countdown =
        UIFactory::Label(pill.GetTransform(), "Countdown", "05:00", TextSize::Caption, look.Label);
    countdown.SetFontStyle(engine::FontStyle::Bold);
    UIFactory::Place(RectOf(countdown.GetGameObject()), {1.0f, 0.5f}, {-plusRoom, 0.0f},
                     {COUNTDOWN_WIDTH, look.Height});
    chip.tmpCountdown = engine::Handle<engine::Text>(&countdown);
    countdown.GetGameObject().SetActive(false);

    engine::Image& infinite = UIFactory::Icon(pill.GetTransform(), "InfiniteIcon", INFINITE_ICON, look.IconSize * 0.8f);
    // Centres the icon vertically: at height 40 and icon size 30 it is 24 high, leaving 8 above
    // and below. Its side margins equal the number's, so the two share one place and EnergyHUD
    // shows one of them at a time.
    const float inset = (look.Height - look.IconSize * 0.8f) * 0.5f;
    RectOf(infinite.GetGameObject()).Stretch(left, inset, right, inset);
    chip.InfiniteIcon = engine::Handle<engine::GameObject>(&infinite.GetGameObject());
    infinite.GetGameObject().SetActive(false);
    return chip;
}

engine::HorizontalLayoutGroup& AddCurrencyChips(engine::Transform& parent) {
    engine::HorizontalLayoutGroup& row = UIFactory::Row(parent, "CurrencyChips");
    AddStarChip(row.GetTransform());
    AddEnergyChip(row.GetTransform());
    AddGemChip(row.GetTransform());
    return row;
}

void RegisterCurrencyChipsDump() {
    // Static, so the section stays registered after this function returns.
    static engine::DriverRegistration section;
    section = engine::StateDump::AddSection("chips", [](engine::StateDump::Json& out) {
        out = engine::StateDump::Json::array();
        for (const HUDItem* chip : HUDItem::FindAll()) {
            engine::StateDump::Json entry;
            entry["chip"] = chip->GetChipName();
            entry["text"] = chip->GetShownText();
            entry["value"] = chip->GetCurrentValue();
            if (const auto* energy = dynamic_cast<const EnergyHUD*>(chip)) {
                const std::string countdown = energy->GetShownCountdown();
                // EnergyHUD gives an empty string for a hidden countdown, which becomes a JSON
                // null here.
                entry["countdown"] = countdown.empty() ? engine::StateDump::Json() : engine::StateDump::Json(countdown);
                entry["unlimited"] = energy->IsInfiniteShown();
            }
            out.push_back(std::move(entry));
        }
    });
}

}  // namespace kuvo
