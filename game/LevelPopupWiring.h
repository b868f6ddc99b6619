#pragma once

namespace kuvo {

// Fills the level popups' door (LevelPopupFlow) with the game flow's, the level run's, the
// currencies' and the tutorial's own calls.
void OpenLevelPopupFlow();

}  // namespace kuvo
