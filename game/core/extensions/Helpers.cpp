/*
 * Derives stable identifiers from text and keeps UI elements within the screen.
 */
#include "game/core/extensions/Helpers.h"

#include "engine/core/Md5.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace kuvo::Helpers {

namespace {

float ClampLowerFirst(float value, float upper) {
    if (value < 0.0f) return 0.0f;
    if (value > upper) return upper;
    return value;
}

}  // namespace

engine::Guid CreateGuidFromString(std::string_view input) { return engine::Guid(engine::Md5::Hash(input)); }

glm::vec2 ClampToScreen(const engine::RectTransform& element, glm::vec2 targetPosition) {
    const glm::vec2 size = element.GetSize();
    const glm::vec2 screen = engine::Screen::GetSize();
    // Screen width 1080 and element width 200 give an upper bound of 880, so x 1000 becomes 880;
    // width 1200 gives -120, so x 50 becomes -120.
    return {ClampLowerFirst(targetPosition.x, screen.x - size.x), ClampLowerFirst(targetPosition.y, screen.y - size.y)};
}

}  // namespace kuvo::Helpers
