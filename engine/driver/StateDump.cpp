/*
 * Builds a JSON snapshot of the running game and writes it to a file or a stream. The engine's own
 * members are written first, then every registered section's writer fills one member of its own.
 * Sections live in one process-wide registry, and the handle that AddSection returns takes its
 * section out again. Both write paths go through Build and ToText, so a file and a line hold the
 * same data and differ only in indentation.
 */
#include "engine/driver/StateDump.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/driver/CanvasElements.h"
#include "engine/driver/LoadingWindowQuery.h"
#include "engine/driver/PopupLayerRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

namespace engine {
namespace {

// Has to list the same names that WriteEngineMembers writes. AddSection refuses these names
// because Build assigns by key, so a section with one of them would overwrite the engine's value.
constexpr std::array<std::string_view, 9> ENGINE_MEMBERS{
    "frame", "time", "unscaledTime", "timeScale", "scene", "sceneLoading", "loadingWindow", "popups", "elements"};

// The Id tells apart two sections that had the same Name at different times; see AddSection.
struct Section {
    uint64_t Id;
    std::string Name;
    StateDump::SectionWriter Writer;
};

struct Registry {
    std::vector<Section> sections;
    uint64_t nextId = 1;
};

// Allocated once and never deleted, so a registration released while static objects are being
// destroyed still finds a live registry.
Registry& GetRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

StateDump::Json PopupsMember() {
    // Made an array explicitly: a default Json is null, and with no layers the member would read
    // null instead of [].
    StateDump::Json layers = StateDump::Json::array();
    for (const PopupLayerRegistry::Layer& layer : PopupLayerRegistry::Snapshot()) {
        StateDump::Json showing = StateDump::Json::array();
        for (const PopupOnLayer& popup : layer.State.Popups)
            showing.push_back({{"kind", popup.Kind}, {"phase", PopupLayerRegistry::PhaseName(popup.Phase)}});
        layers.push_back({{"layer", layer.Name}, {"showing", std::move(showing)}, {"queued", layer.State.Queued}});
    }
    return layers;
}

void WriteEngineMembers(StateDump::Json& dump) {
    // The JSON type keeps insertion order, so the order of these assignments is the order in the
    // text.
    dump["frame"] = Time::FrameCount();
    dump["time"] = Time::TimeSinceStart();
    dump["unscaledTime"] = Time::UnscaledTimeSinceStart();
    dump["timeScale"] = Time::TimeScale();
    const Scene* active = SceneManager::GetActiveScene();
    dump["scene"] = active != nullptr ? StateDump::Json(active->GetName()) : StateDump::Json(nullptr);
    dump["sceneLoading"] = SceneManager::IsLoading();
    dump["loadingWindow"] = LoadingWindowQuery::IsUp();
    dump["popups"] = PopupsMember();
    dump["elements"] = CanvasElements::ToJson(CanvasElements::FindReachable());
}

}  // namespace

DriverRegistration StateDump::AddSection(std::string name, SectionWriter writer) {
    if (name.empty() || !writer) return {};
    if (std::find(ENGINE_MEMBERS.begin(), ENGINE_MEMBERS.end(), name) != ENGINE_MEMBERS.end()) {
        Debug::LogErrorFormat("Error: the state dump's member \"{}\" is the engine's own; section refused", name);
        return {};
    }
    Registry& registry = GetRegistry();
    // The earlier writer is erased, not overwritten in place, so a replaced section moves to the
    // end of the dump.
    std::erase_if(registry.sections, [&name](const Section& s) { return s.Name == name; });
    const uint64_t id = registry.nextId++;
    registry.sections.push_back({id, std::move(name), std::move(writer)});
    // Removal goes by id, not by name. If "records" was added as id 1 and replaced as id 2,
    // releasing the first registration looks for id 1, finds nothing and leaves the new writer
    // alone.
    return DriverRegistration(
        [id] { std::erase_if(GetRegistry().sections, [id](const Section& s) { return s.Id == id; }); });
}

std::vector<std::string> StateDump::GetSectionNames() {
    std::vector<std::string> names;
    for (const Section& section : GetRegistry().sections) names.push_back(section.Name);
    return names;
}

StateDump::Json StateDump::Build() {
    Json dump = Json::object();
    WriteEngineMembers(dump);
    // A writer may add or drop sections: walk a copy.
    const std::vector<Section> sections = GetRegistry().sections;
    // Because of the copy, a section added or dropped by a writer shows its change from the next
    // dump on.
    for (const Section& section : sections) {
        Json value;
        try {
            section.Writer(value);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("Error: the state dump's section \"{}\" failed: {}", section.Name, e.what());
            // Throws away whatever the writer had filled in before it threw, so a half-written
            // section can't pass for a full one.
            value = nullptr;
        }
        dump[section.Name] = std::move(value);
    }
    return dump;
}

std::string StateDump::ToText(const Json& dump, int indent) {
    // A negative indent puts everything on one line. Non-ASCII text stays as UTF-8, since escaping
    // is off.
    return dump.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool StateDump::TryWriteFile(const std::string& path, std::string& error) {
    const std::string text = ToText(Build(), 2) + "\n";
    // Written under a second name first, so a failed write leaves the previous dump at `path` as
    // it was.
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, because buffered bytes may only fail to reach the disk here.
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        // The message is built before the cleanup, as std::remove may change errno.
        error = fmt::format("can't write {}: {}", path, std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool StateDump::TryWriteLine(std::FILE* stream, std::string& error) {
    const std::string text = ToText(Build(), -1) + "\n";
    // The flush sends the line out at once, so a program reading the other end of a pipe needn't
    // wait for the buffer to fill.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
        error = fmt::format("can't write to standard output: {}", std::strerror(errno));
        return false;
    }
    return true;
}

bool StateDump::WriteFile(const std::string& path) {
    std::string error;
    if (TryWriteFile(path, error)) return true;
    Debug::LogErrorFormat("Error: the state dump {}", error);
    return false;
}

bool StateDump::WriteLine(std::FILE* stream) {
    std::string error;
    if (TryWriteLine(stream, error)) return true;
    Debug::LogErrorFormat("Error: the state dump {}", error);
    return false;
}

}  // namespace engine
