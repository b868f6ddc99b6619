#pragma once
// The state dump: one JSON object telling what the game holds at a moment, for scripts, bots
// and bug reports. The engine writes its own members first:
//   "frame"          frames run so far
//   "time"           game seconds since start (scaled), "unscaledTime" the same unscaled
//   "timeScale"      the time scale
//   "scene"          the active scene's name (null when none), "sceneLoading" a load pending
//   "loadingWindow"  whether the loading window is up (LoadingWindowQuery)
//   "popups"         [{"layer", "showing": [{"kind", "phase"}], "queued": [kind...]}] (PopupLayerRegistry)
//   "elements"       [{"path", "text", "rect": {"x", "y", "width", "height"}}]: what `tap` can
//                    reach (CanvasElements), screen pixels from the top-left as in a shot
// then one member per registered section, in registration order. A subsystem adds its own
// state with one call, where it lives, and keeps the registration for as long as it should
// appear:
//
//   recordsSection = engine::StateDump::AddSection("records", [](engine::StateDump::Json& out) {
//       out["PLAYER_DB"] = ...;
//   });
//
// A section that throws is logged and reads null; a name already taken by the engine's
// members is refused (logged); adding a name already added replaces the earlier writer.
#include "engine/driver/DriverRegistration.h"

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class StateDump {
public:
    using Json = nlohmann::ordered_json;
    using SectionWriter = std::function<void(Json& out)>;

    [[nodiscard]] static DriverRegistration AddSection(std::string name, SectionWriter writer);
    static std::vector<std::string> GetSectionNames();

    static Json Build();
    // Indented, written beside the target and renamed over it. False, with the reason in
    // `error`, on failure.
    static bool TryWriteFile(const std::string& path, std::string& error);
    // One line of JSON and a line break, flushed. False, with the reason, when the stream refuses it.
    static bool TryWriteLine(std::FILE* stream, std::string& error);
    // The same, logging the reason.
    static bool WriteFile(const std::string& path);
    static bool WriteLine(std::FILE* stream);
    // The text of a dump: invalid UTF-8 in a shown text becomes U+FFFD instead of failing.
    static std::string ToText(const Json& dump, int indent);
};

}  // namespace engine
