/*
 * Loads the theme file with an AssetReader and returns the problems that reader gathered as the
 * "theme" check's result; Theme::Read adds its own only when the file loaded as an object.
 */
#include "game/ui/theme/ThemeContentCheck.h"

#include "game/core/content/AssetReader.h"
#include "game/core/content/ContentValidator.h"
#include "game/ui/theme/Theme.h"

namespace kuvo {

std::vector<std::string> CheckTheme(const std::filesystem::path& contentDir) {
    AssetReader reader(Theme::FILE_NAME);
    const std::optional<Json> document =
        reader.LoadObjectFile(std::filesystem::absolute(contentDir / Theme::FILE_NAME));
    if (document) Theme::Read(*document, reader);
    return reader.GetProblems();
}

void AddThemeChecks(ContentValidator& validator) { validator.AddCheck("theme", CheckTheme); }

}  // namespace kuvo
