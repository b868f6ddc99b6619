#pragma once
// The game scene's movement stick, built into the level HUD's touch area and handed to the level
// run. GameBoot registers it once.
namespace kuvo {

void RegisterLevelJoystick();

}  // namespace kuvo
