#pragma once
// The content validator's check of the input bindings: the "PlayerInputActions" document
// reads, holds every map, action and control scheme the game names, gives every map, action
// and binding a distinct id, and binds only actions of its own map.
#include <filesystem>
#include <string>
#include <vector>

namespace kuvo {

class ContentValidator;

std::vector<std::string> CheckInputActions(const std::filesystem::path& contentDir);

// Adds the "input actions" check to the validator.
void AddInputActionsChecks(ContentValidator& validator);

}  // namespace kuvo
