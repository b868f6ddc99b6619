#include "game/core/save/SaveLoadManager.h"

namespace kuvo::SaveLoadSystem {

void SaveLoadManager::OnSingletonAwake() { SetFileMode(IsSaveJSON); }

void SaveLoadManager::OnSingletonDestroy() { SetFileMode(false); }

}  // namespace kuvo::SaveLoadSystem
