#pragma once

namespace kuvo {

// The step classes built so far, by number, into the tutorial manager's step registry (the boot
// calls it once). A due step without a class is passed over by the manager.
void RegisterTutorialSteps();

}  // namespace kuvo
