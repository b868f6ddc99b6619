#include "game/core/serialization/UnreadableRecord.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/FileStorage.h"
#include "engine/storage/PlayerPrefs.h"

#include <fmt/format.h>

namespace kuvo {

namespace {

// Letters and digits only, so the name passes the data folder's name check.
std::string UtcStamp() {
    const engine::DateTime now = engine::Clock::ToDateTime(engine::Clock::UtcNowTicks());
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                       now.Second);
}

bool IsTaken(RecordPlace place, const std::string& name) {
    return place == RecordPlace::PreferenceStore ? engine::PlayerPrefs::HasKey(name)
                                                 : engine::FileStorage::Exists(name);
}

}  // namespace

std::string KeepUnreadableText(RecordPlace place, std::string_view name, std::string_view text) {
    const std::string base = std::string(name) + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; IsTaken(place, aside); ++n) aside = base + "-" + std::to_string(n);
    if (place == RecordPlace::PreferenceStore) {
        engine::PlayerPrefs::SetString(aside, text);
        return aside;
    }
    return engine::FileStorage::WriteText(aside, text) ? aside : std::string();
}

void ReportUnreadableText(RecordPlace place, std::string_view name, std::string_view text, std::string_view what,
                          std::string_view problem, std::string_view outcome) {
    const std::string aside = KeepUnreadableText(place, name, text);
    if (aside.empty())
        engine::Debug::LogErrorFormat("Error: the stored {} can't be read ({}); {}, and the old text could not be kept",
                                      what, problem, outcome);
    else
        engine::Debug::LogErrorFormat("Error: the stored {} can't be read ({}); {}, the old text is kept as {}", what,
                                      problem, outcome, aside);
}

}  // namespace kuvo
