#pragma once
// Checks the authored content for gaps and impossible values before the game uses it.
// Each subsystem adds named checks for its own catalogues; a check reads what it needs from
// the content folder and returns its problems as plain sentences (empty when all is well).
//
//   ContentValidator validator;
//   AddSettingsChecks(validator);   // game/core/settings/SettingsChecks.h
//   validator.AddCheck("levels", [](const std::filesystem::path& dir) { return CheckLevels(dir); });
//   if (!validator.Run(AssetReader::ContentDirectory()).empty()) { ... }
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kuvo {

struct ContentProblem {
    std::string Check;     // the name the check was added under
    std::string Message;
};

class ContentValidator {
public:
    using Check = std::function<std::vector<std::string>(const std::filesystem::path& contentDir)>;

    // A second check under a name already used replaces the first.
    void AddCheck(std::string name, Check check);
    bool HasCheck(std::string_view name) const;
    std::vector<std::string> GetCheckNames() const;

    // Runs every check in the order they were added and logs each problem as an error
    // ("Error: content <check>: <message>"). A check that throws counts as one problem.
    std::vector<ContentProblem> Run(const std::filesystem::path& contentDir) const;

private:
    std::vector<std::pair<std::string, Check>> checks;
};

}  // namespace kuvo
