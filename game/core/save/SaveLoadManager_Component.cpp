#include "game/core/save/SaveLoadManager.h"

namespace kuvo::SaveLoadSystem {

void SaveLoadManager::Awake() { SetFileMode(IsSaveJSON); }

void SaveLoadManager::OnDestroy() { SetFileMode(false); }

}  // namespace kuvo::SaveLoadSystem
