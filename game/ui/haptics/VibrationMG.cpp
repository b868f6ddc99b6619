#include "game/ui/haptics/VibrationMG.h"

namespace kuvo {

void VibrationMG::Vibration() {}

}  // namespace kuvo
