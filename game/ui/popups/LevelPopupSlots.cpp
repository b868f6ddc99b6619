/*
 * Assembles tiles from UIFactory parts and turns reward data into the strings they can show.
 * BuildItemSlot creates the card with its icon and amount and returns raw pointers that borrow
 * from the object tree under the parent. AddSlotMark later hangs a hidden mark on that same card,
 * and its caller switches the returned object on when needed.
 */
#include "game/ui/popups/LevelPopupSlots.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/records/ItemDataSO.h"
#include "game/core/settings/GameRewardSetting.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"

#include <fmt/format.h>

namespace kuvo {
namespace {

// Unchecked downcast: the object must carry a RectTransform, otherwise the behaviour is undefined.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

}  // namespace

ItemSlot BuildItemSlot(engine::Transform& parent, std::string name, std::string_view emoji, std::string amount) {
    const ThemeData& theme = Theme::Get();
    const glm::vec2 size{ITEM_SLOT_WIDTH, ITEM_SLOT_HEIGHT};
    engine::RectTransform& card = UIFactory::Panel(parent, std::move(name), PanelStyle::Card, size);
    // The preferred size tells a parent layout group to reserve 96 by 104 for the tile.
    UIFactory::SetPreferredSize(card.GetGameObject(), size);
    ItemSlot slot;
    slot.Root = &card.GetGameObject();
    slot.Icon = &UIFactory::Icon(card, "Icon", emoji, 50.0f);
    UIFactory::Place(RectOf(slot.Icon->GetGameObject()), {0.5f, 1.0f}, {0.0f, -12.0f}, glm::vec2(50.0f));
    slot.Icon->GetGameObject().SetActive(!emoji.empty());
    slot.Amount = &UIFactory::Label(card, "Amount", std::move(amount), TextSize::Body, theme.Palette.TextDark);
    UIFactory::Place(RectOf(slot.Amount->GetGameObject()), {0.5f, 0.0f}, {0.0f, 12.0f},
                     {ITEM_SLOT_WIDTH - 12.0f, 36.0f});
    slot.Root->SetActive(true);
    return slot;
}

// Needs a slot with Root set, as BuildItemSlot returns it. The positive offsets push the mark 10
// units out past the card's corner.
engine::GameObject& AddSlotMark(const ItemSlot& slot, std::string name, std::string_view emoji) {
    engine::Image& mark = UIFactory::Icon(slot.Root->GetTransform(), std::move(name), emoji, 40.0f);
    UIFactory::Place(RectOf(mark.GetGameObject()), {1.0f, 1.0f}, {10.0f, 10.0f}, glm::vec2(40.0f));
    mark.GetGameObject().SetActive(false);
    return mark.GetGameObject();
}

std::string RewardIcon(const MapReward& reward) {
    const ItemDataSO* item = GameRewardSetting::GetItemDataSO(reward);
    return item != nullptr ? item->Icon : std::string();
}

std::string AmountText(int amount) { return fmt::format("x{}", amount); }

}  // namespace kuvo
