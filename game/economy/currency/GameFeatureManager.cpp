#include "game/economy/currency/GameFeatureManager.h"

namespace kuvo {

bool GameFeatureManager::IsEnergyTimerRunning() { return false; }
void GameFeatureManager::InitializedGameFeatures() {}

}  // namespace kuvo
