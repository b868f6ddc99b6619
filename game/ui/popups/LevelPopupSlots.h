#pragma once
// The tiles the level's popups list goals and rewards in: a small card with the creature's or
// item's emoji over its amount ("x5"), and for the fail popup a done or failed mark in its
// corner. Shared by the start, complete and fail popups so the three look alike.
#include "game/core/settings/MapReward.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace kuvo {

struct ItemSlot {
    engine::GameObject* Root = nullptr;
    engine::Image* Icon = nullptr;  // inactive when the slot has no emoji
    engine::Text* Amount = nullptr;
};

inline constexpr float ITEM_SLOT_WIDTH = 96.0f;
inline constexpr float ITEM_SLOT_HEIGHT = 104.0f;

// A tile under `parent` (a row), active.
ItemSlot BuildItemSlot(engine::Transform& parent, std::string name, std::string_view emoji, std::string amount);
// A mark ("✅", "❌") at the tile's top-right corner, inactive.
engine::GameObject& AddSlotMark(const ItemSlot& slot, std::string name, std::string_view emoji);

// The emoji of the reward's item definition; empty when the catalogue has none.
std::string RewardIcon(const MapReward& reward);
// "x" and the amount.
std::string AmountText(int amount);

}  // namespace kuvo
