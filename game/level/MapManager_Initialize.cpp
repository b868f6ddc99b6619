// Start-up loading of the level list from the content folder.
#include "game/level/MapManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/level/LevelListValidator.h"

#include <fstream>
#include <sstream>

namespace kuvo {

// The callback, if given, runs once before this returns, whichever source was used and whether or
// not loading worked.
void MapManager::Initialize(const std::function<void(bool)>& callback) {
    bool ok = false;
    if (useMapSetting) {
        if (mapSetting.ListMapSetting.empty()) {
            ok = Fail("Error: level list: the authored level setting holds no map record");
        } else {
            maps = mapSetting.ListMapSetting;
            initialized = true;
            ok = true;
        }
    } else {
        const std::string path = engine::Application::ContentPath() + "/" + std::string(LEVEL_LIST_FILE);
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            ok = Fail("Error: level list " + path + " can't be read");
        } else {
            std::ostringstream text;
            // Copies the file's bytes unchanged. An empty file adds nothing, so LoadFromText then
            // receives an empty text.
            text << file.rdbuf();
            ok = LoadFromText(text.str(), path);
        }
    }
    // Structure problems are only logged: ok stays true, so a list with problems remains loaded
    // and the callback still reports success.
    if (ok) {
        for (const std::string& problem : ValidateLevelStructure(maps))
            engine::Debug::LogErrorFormat("Error: level list: {}", problem);
    }
    if (callback) callback(ok);
}

}  // namespace kuvo
