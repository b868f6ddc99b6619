#pragma once
// The content validator's check of the theme: theme.json reads as an object, names only
// members the theme has, and every colour, size and length is one the widgets can use
// (buttons no smaller than a fingertip, presses no deeper than their lip).
#include <filesystem>
#include <string>
#include <vector>

namespace kuvo {

class ContentValidator;

std::vector<std::string> CheckTheme(const std::filesystem::path& contentDir);

// Adds the "theme" check to the validator.
void AddThemeChecks(ContentValidator& validator);

}  // namespace kuvo
