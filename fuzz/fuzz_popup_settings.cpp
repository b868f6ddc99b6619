// The popup animation settings: the input is the whole popup_settings.json text. Reading must
// never throw or crash, and whatever the file holds, every popup kind gets a setting whose
// animation is a known kind, lasts [0, MAX_DURATION] seconds and travels a finite distance.
#include "engine/core/Debug.h"
#include "game/ui/framework/PopupSettingSO.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace kuvo;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckSetting(const std::shared_ptr<const PopupSettingSO>& setting) {
    Require(setting != nullptr);
    Require(EnumIsDefined(setting->ShowPopupType) && EnumIsDefined(setting->HidePopupType));
    Require(std::isfinite(setting->AnimDuration) && setting->AnimDuration >= 0.0f &&
            setting->AnimDuration <= PopupSettingSO::MAX_DURATION);
    Require(std::isfinite(setting->OffsetX) && std::isfinite(setting->OffsetY));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    AssetReader reader("fuzz popup settings");
    const std::optional<Json> document =
        reader.ParseObjectText(std::string_view(reinterpret_cast<const char*>(data), size));
    const PopupSettings::Catalogue catalogue = PopupSettings::Read(document ? *document : Json(), reader);
    CheckSetting(catalogue.Default);
    for (const auto& entry : catalogue.Entries) CheckSetting(entry);
    for (const auto& [kind, entry] : catalogue.ByKind) {
        Require(kind != PopupType::None);
        CheckSetting(entry);
    }
    return 0;
}
