/*
 * Puts the tutorial's templates, scene builder and dump section in the engine's registries; the
 * lambda drops the reference that Build returns, as the callback has no use for it.
 */
#include "game/tutorial/TutorialRegistration.h"

#include "engine/core/SceneManager.h"
#include "game/tutorial/TutorialDumpSection.h"
#include "game/tutorial/TutorialScene.h"
#include "game/tutorial/TutorialTemplates.h"

namespace kuvo {

void RegisterTutorial() {
    RegisterTutorialTemplates();
    engine::SceneManager::RegisterScene(TutorialScene::SCENE_NAME,
                                        [](engine::Scene& scene) { TutorialScene::Build(scene); });
    TutorialDumpSection::Register();
}

}  // namespace kuvo
