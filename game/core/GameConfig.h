#pragma once
// The game's fixed numbers. A feature whose unlock level is L opens once the highest level
// reached is greater than L. The two booster-slot levels only time the slot-unlock analytics;
// the slots themselves unlock from the environment settings.

namespace kuvo {

struct GameConfig {
    static constexpr int MAX_ENERGY = 5;                // energy refills while below this
    static constexpr float TIME_NEXT_ENERGY = 300.0f;   // seconds per refilled energy
    static constexpr int LEVEL_UNLOCK_MISSION = 3;
    static constexpr int LEVEL_UNLOCK_DAILY_REWARD = 5;
    static constexpr int LEVEL_UNLOCK_STARCHEST = 5;
    static constexpr int LEVEL_UNLOCK_CHARACTER = 1;
    static constexpr int LEVEL_UNLOCK_SHOP = 1;
    static constexpr int LEVEL_UNLOCK_INVENTORY = 1;
    static constexpr int LEVEL_UNLOCK_BOOSTER_SLOT_2 = 12;
    static constexpr int LEVEL_UNLOCK_BOOSTER_SLOT_3 = 20;
};

}  // namespace kuvo
