/*
 * Ties the storage mode to the life of the scene component and reads content files on request.
 * LoadResource reads the whole file during the call; only the callback waits for the next frame,
 * in a routine on the live manager.
 */
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "game/core/content/AssetReader.h"
#include "game/core/save/SaveLoadManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace kuvo::SaveLoadSystem {

namespace {

// A resource is a file under the content folder: a relative name that never climbs out of it.
bool TryReadResource(std::string_view name, std::string& text) {
    // Normalizing first folds inner steps: "a/../b.json" becomes "b.json" and passes, while
    // "../b.json" keeps its ".." and is refused.
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.empty()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    std::ifstream file(AssetReader::ContentDirectory() / relative, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) return false;
    text = content.str();
    return true;
}

// `step` is taken by value so that it lives in the coroutine's frame; a reference would dangle
// once LoadResource returns.
engine::Routine NextFrameRoutine(std::function<void()> step) {
    co_await engine::NextFrame();
    step();
}

}  // namespace

void SaveLoadManager::OnSingletonAwake() { SetFileMode(IsSaveJSON); }

void SaveLoadManager::OnSingletonDestroy() { SetFileMode(false); }

void SaveLoadManager::LoadResource(std::string_view name, std::function<void(const std::string&)> callback) {
    auto text = std::make_shared<std::string>();
    if (!TryReadResource(name, *text)) {
        engine::Debug::LogErrorFormat("Can't find resource {}", engine::Debug::Excerpt(name));
        return;
    }
    auto deliver = [text, callback = std::move(callback)] {
        if (callback) callback(*text);
    };
    SaveLoadManager* manager = Instance();
    // With an inactive or disabled manager the callback also runs before LoadResource returns, so
    // callers must cope with both timings.
    if (manager != nullptr && manager->IsActiveAndEnabled())
        manager->StartRoutine(NextFrameRoutine(std::move(deliver)));
    else
        deliver();
}

}  // namespace kuvo::SaveLoadSystem
