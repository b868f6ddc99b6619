#pragma once
// The currency chips as one piece for a screen's top bar: stars, energy and gems in a row, each
// a themed chip (UIFactory::Chip) carrying its HUD component. Objects, under `parent`:
//   CurrencyChips                      the row (sizes itself to the chips; place it with Place)
//   CurrencyChips/StarHUD              ⭐ and the star balance
//   CurrencyChips/EnergyHUD            ⚡, the energy, the refill countdown ("Countdown"), the
//                                      "InfiniteIcon" of an unlimited period, and BtnPlus
//   CurrencyChips/GemHUD               💎, the gem balance, and BtnPlus
#include <string_view>

namespace engine {
class HorizontalLayoutGroup;
class Transform;
}  // namespace engine

namespace kuvo {

class EnergyHUD;
class GemHUD;
class StarHUD;

engine::HorizontalLayoutGroup& AddCurrencyChips(engine::Transform& parent);

// The chips one at a time, for screens that show only some of them.
StarHUD& AddStarChip(engine::Transform& parent, std::string_view name = "StarHUD");
EnergyHUD& AddEnergyChip(engine::Transform& parent, std::string_view name = "EnergyHUD");
GemHUD& AddGemChip(engine::Transform& parent, std::string_view name = "GemHUD");

// The state dump's "chips" member: what every live chip shows
// ([{"chip", "text", "value", and for energy "countdown" (null when hidden) and "unlimited"}]).
void RegisterCurrencyChipsDump();

}  // namespace kuvo
