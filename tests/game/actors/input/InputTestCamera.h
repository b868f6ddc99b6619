#pragma once
// A main camera that looks straight down at the ground from 10 m, for picking tests. Kept in
// its own file: the camera's headers and the physics headers don't mix in one source yet.
#include "tests/support/TestScene.h"

#include <glm/glm.hpp>

namespace input_test {

void AddDownwardMainCamera(testing_support::TestScene& scene);
glm::ivec2 ScreenMiddle();

}  // namespace input_test
