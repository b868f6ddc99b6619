#pragma once
// What the tutorial hands the engine at boot: its templates (hands, story box, story popup), the
// intro story's scene "TutorialScene" and its part of the state dump. The boot calls it once,
// before the first scene; the load scene's builder then makes the manager (TutorialManager::CreateIn).
namespace kuvo {

void RegisterTutorial();

}  // namespace kuvo
