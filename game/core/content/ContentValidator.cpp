/*
 * Keeps named checks in a list and runs them against one content folder. Run turns each returned
 * sentence, or a thrown exception, into a logged ContentProblem carrying the check's name, so one
 * failing check doesn't stop those after it.
 */
#include "game/core/content/ContentValidator.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <exception>

namespace kuvo {

void ContentValidator::AddCheck(std::string name, Check check) {
    auto same = std::find_if(checks.begin(), checks.end(), [&](const auto& c) { return c.first == name; });
    // The replacement keeps the old position, so the running order doesn't change.
    if (same != checks.end()) { same->second = std::move(check); return; }
    checks.emplace_back(std::move(name), std::move(check));
}

bool ContentValidator::HasCheck(std::string_view name) const {
    return std::any_of(checks.begin(), checks.end(), [&](const auto& c) { return c.first == name; });
}

std::vector<std::string> ContentValidator::GetCheckNames() const {
    std::vector<std::string> names;
    for (const auto& c : checks) names.push_back(c.first);
    return names;
}

std::vector<ContentProblem> ContentValidator::Run(const std::filesystem::path& contentDir) const {
    std::vector<ContentProblem> problems;
    for (const auto& [name, check] : checks) {
        std::vector<std::string> found;
        try {
            // Calling an empty std::function would throw; skipping it means an empty check reports
            // nothing.
            if (check) found = check(contentDir);
        } catch (const std::exception& e) {
            found.push_back(std::string("the check failed: ") + e.what());
        } catch (...) {
            found.push_back("the check failed");
        }
        for (std::string& message : found) {
            engine::Debug::LogErrorFormat("Error: content {}: {}", name, message);
            // The move empties the message, so it has to come after the log line.
            problems.push_back({name, std::move(message)});
        }
    }
    return problems;
}

}  // namespace kuvo
