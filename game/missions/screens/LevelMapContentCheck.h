#pragma once
// The content validator's check of the level map's pages: every level stands on its page's
// artwork, clear of its edges, and left of the strip at the right edge that the page buttons
// take.
#include <filesystem>
#include <string>
#include <vector>

namespace kuvo {

class ContentValidator;

std::vector<std::string> CheckLevelMapPages(const std::filesystem::path& contentDir);
// Adds the "level map pages" check.
void AddLevelMapPageChecks(ContentValidator& validator);

}  // namespace kuvo
