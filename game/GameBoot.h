#pragma once
// Where the game hands its scenes ("LoadScene", "TutorialScene", "HomeScene", "GameScene"),
// templates and frame hooks to the engine. The program calls it once, before the first scene.
namespace kuvo {

void RegisterGameScenes();

}  // namespace kuvo
