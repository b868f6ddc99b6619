#include "game/monetization/IAPManager.h"

namespace kuvo {

void IAPManager::Initialize() {}

}  // namespace kuvo
