/*
 * Collects static helpers for canvas layout, object layers, screen shape, random numbers, names
 * and CSV text. Most work only on their arguments, but two use the scene's manager instance:
 * UpdateCanvas runs its rebuild pass as a routine on it, and GetScreenType keeps the measured
 * class in it. Both still give a result when there is no manager, by rebuilding at once or by
 * measuring without a cache.
 */
#include "game/core/utility/UtilityManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <set>

namespace kuvo {

namespace {

// Truncates toward zero like a float-to-int cast, but never overflows.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31, so every larger float is outside the int range
    // and would make the cast undefined.
    if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Keeps empty parts, so "a,,b" gives three, and empty text gives one empty part; the result is
// never empty. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::string UtilityManager::GetUniqueID() {
    std::random_device source;   // the system's secure random source on our platforms
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = source();
        for (size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    // Keeps the low four bits and forces the high ones, so 0xF7 becomes 0x47. Byte 8 likewise ends
    // up between 0x80 and 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);   // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);   // RFC 4122 variant
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

// [SECTION] Canvas layout

engine::RoutineId UtilityManager::UpdateCanvas(std::span<engine::RectTransform* const> rects) {
    // Handles are stored rather than pointers because a rectangle may be destroyed during the
    // frames the pass takes.
    std::vector<engine::Handle<engine::RectTransform>> pass;
    for (engine::RectTransform* rect : rects)
        if (rect != nullptr) pass.emplace_back(rect);
    if (pass.empty()) return {};
    UtilityManager* manager = Instance();
    if (manager == nullptr) {
        // Without a manager there is nothing to run the routine on, so each rectangle is laid out
        // once, now, and the returned id is empty.
        for (const auto& handle : pass) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*handle.Resolve());
        return {};
    }
    return manager->StartRoutine(RebuildPassRoutine(std::move(pass)));
}

engine::RoutineId UtilityManager::UpdateCanvas(engine::RectTransform* rect) {
    if (rect == nullptr) return {};
    // A local array is enough, since the call copies the pointers into handles before any routine
    // starts.
    engine::RectTransform* const one[] = {rect};
    return UpdateCanvas(std::span<engine::RectTransform* const>(one));
}

// Works through the list strictly in order, spending one frame on each live rectangle, so three of
// them take three frames. The vector is taken by value to stay alive between frames.
engine::Routine UtilityManager::RebuildPassRoutine(std::vector<engine::Handle<engine::RectTransform>> rects) {
    for (const auto& handle : rects) {
        engine::RectTransform* rect = handle.Resolve();
        if (rect == nullptr) continue;   // gone before its turn: no frame is spent on it
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        // The pointer from before this wait may be stale afterwards, so the handle is resolved
        // again.
        co_await engine::NextFrame();
        // Text sizes and nested groups settle over a frame; lay the rectangle out once more.
        rect = handle.Resolve();
        if (rect != nullptr) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// Insets are positive inwards. The right and top ones are negated because they go into the maximum
// corner: (10, 20, 30, 40) gives a minimum of (10, 40) and a maximum of (-30, -20).
void UtilityManager::SetPadding(engine::RectTransform& rect, float left, float top, float right, float bottom) {
    rect.SetOffsetMin({left, bottom});
    rect.SetOffsetMax({-right, -top});
}

// Changes only the x parts and writes the current y parts back, so the vertical insets stay as
// they were.
void UtilityManager::SetHorizontalSize(engine::RectTransform& rect, float left, float right) {
    rect.SetOffsetMin({left, rect.GetOffsetMin().y});
    rect.SetOffsetMax({-right, rect.GetOffsetMax().y});
}

// The counterpart of SetHorizontalSize: top 20 and bottom 5 give a minimum y of 5 and a maximum y
// of -20, with x kept.
void UtilityManager::SetVerticleSize(engine::RectTransform& rect, float top, float bottom) {
    rect.SetOffsetMin({rect.GetOffsetMin().x, bottom});
    rect.SetOffsetMax({rect.GetOffsetMax().x, -top});
}

void UtilityManager::SetContentRect(engine::Transform& transform) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform);
    if (rect == nullptr) {
        engine::Debug::LogWarningFormat("SetContentRect: \"{}\" has no canvas rectangle", transform.GetGameObject().GetName());
        return;
    }
    // The same result as SetPadding with four zeros.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

// Only computes the content position and moves nothing. With the view at y -50 and the child at y
// -300 it returns (0, 350); x is always 0.
glm::vec2 UtilityManager::SnapToPosition(engine::ScrollRect& scroll, engine::RectTransform& child) {
    // Brings the layout up to date first, since the positions read below depend on it.
    engine::UISystem::UpdateCanvases();
    engine::RectTransform* view = scroll.viewport.Resolve();
    const float viewY = view != nullptr ? view->GetLocalPosition().y : scroll.GetTransform().GetLocalPosition().y;
    return {0.0f, -(viewY + child.GetLocalPosition().y)};
}

// [SECTION] Layers and screen

void UtilityManager::SetGameObjectLayer(int layer, engine::GameObject& object) {
    // Sets the object and then, by recursion, its whole subtree.
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().GetChildren()) SetGameObjectLayer(layer, child->GetGameObject());
}

void UtilityManager::SetGameObjectLayer(std::string_view layerName, engine::GameObject& object) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // An unknown name leaves every object's layer as it was.
    if (layer < 0) {
        engine::Debug::LogErrorFormat("Can't find layer with id: {}", layerName);
        return;
    }
    SetGameObjectLayer(layer, object);
}

ScreenType UtilityManager::ScreenTypeOf(float width, float height) {
    // Must come before the division; a zero height has no ratio.
    if (!(height != 0.0f)) return ScreenType::None;
    const float ratio = width / height;
    // The thresholds are tested from wide to narrow, so their order matters. 1080x1920 is 0.5625
    // and gives HD, 1080x2160 is 0.5 and gives Wide, 1080x2400 is 0.45 and ends as FullHDPlus. A
    // landscape shape such as 1920x1080 is above 0.8 and counts as Square.
    if (ratio >= 0.8f) return ScreenType::Square;
    if (ratio >= 0.6f) return ScreenType::IPAD;
    if (ratio >= 0.53f) return ScreenType::HD;
    if (ratio >= 0.48f && ratio < 0.52f) return ScreenType::Wide;
    if (ratio < 0.43f) return ScreenType::SuperWide;
    return ScreenType::FullHDPlus;
}

ScreenType UtilityManager::_getScreenType() {
    return ScreenTypeOf(static_cast<float>(engine::Screen::GetWidth()), static_cast<float>(engine::Screen::GetHeight()));
}

ScreenType UtilityManager::GetScreenType() {
    // Asking for the class never creates a manager.
    UtilityManager* manager = SceneSingleton<UtilityManager>::Instance();
    if (manager == nullptr) return _getScreenType();
    // None marks an empty cache. Once another class is stored, this method returns it without
    // measuring again, even if the window changes shape; a None from a zero height is measured
    // again on the next call.
    if (manager->screenType == ScreenType::None) manager->screenType = _getScreenType();
    return manager->screenType;
}

float UtilityManager::GetRandomFloatStep(int min, int max, float step) {
    const float low = static_cast<float>(min) / step;
    const float high = static_cast<float>(max) / step;
    return engine::Random::Range(low, high) * step;
}

// Draws a multiple of `step`, not an offset from `min`: for 10, 50 and 5 the factor is drawn
// between 2 and 10. A zero step gives 0 instead of dividing by it.
int UtilityManager::GetRandomNumberStep(int min, int max, int step) {
    if (step == 0) return 0;
    const int low = TruncateToInt(static_cast<float>(min) / static_cast<float>(step));
    const int high = TruncateToInt(static_cast<float>(max) / static_cast<float>(step));
    return step * engine::Random::Range(low, high);
}

// Counts steps from `min`, unlike GetRandomNumberStep: for 3, 13 and 5 the results lie on 3, 8,
// 13.
int UtilityManager::GetRandomNumber(int min, int max, int step) {
    if (step == 0) return min;
    // The difference is taken in 64 bits, as a large `max` with a negative `min` would overflow
    // int.
    const int count = TruncateToInt(static_cast<float>(int64_t{max} - min) / static_cast<float>(step));
    return min + step * engine::Random::Range(0, count);
}

std::string UtilityManager::ShortName(std::string_view text) {
    // Counted in characters (code points), so a name is never cut inside a character.
    constexpr size_t KEPT = 12, LONGEST_UNCHANGED = 18;
    size_t index = 0, characters = 0, cut = 0;
    while (index < text.size()) {
        uint32_t codepoint = 0;
        engine::TryDecodeUtf8(text, index, codepoint);   // a malformed byte counts as one character
        // Remembers the byte position just after the twelfth character, ready in case the text
        // proves too long.
        if (++characters == KEPT) cut = index;
        // 18 characters pass unchanged; the nineteenth ends the scan and gives the first 12 plus
        // "...".
        if (characters > LONGEST_UNCHANGED) return std::string(text.substr(0, cut)) + "...";
    }
    return std::string(text);
}

std::string UtilityManager::SplitNameByType(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The first letter gets no space, so "GoThrough" becomes "Go Through". Each capital counts
        // alone, so "UI" becomes "U I".
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
        out += c;
    }
    return out;
}

// Joins all digits wherever they stand, so "a1b2" gives "12", and a minus sign is dropped.
std::string UtilityManager::GetIntFromString(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

int UtilityManager::ParseIntFromEnum(std::string_view text) {
    const std::string digits = GetIntFromString(text);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // No digits, or a number too large for int, gives 1.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return 1;
    return value;
}

// Turns "id,name\n1,Kappo\n" into [{"id":"1","name":"Kappo"}]. The first line names the columns,
// values stay strings, and quotes have no special meaning, so a comma always splits. A header
// alone gives an empty array.
std::optional<std::string> UtilityManager::ConvertCsvFileToJsonObject(std::string_view csv) {
    std::vector<std::string_view> lines = Split(csv, '\n');
    // A final newline leaves one empty last part, which is not a row.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    const std::vector<std::string_view> columns = Split(lines.front(), ',');
    // A repeated name would make a later field overwrite an earlier one in the row object.
    if (std::set<std::string_view>(columns.begin(), columns.end()).size() != columns.size()) {
        engine::Debug::LogError("Error: the CSV text repeats a column name");
        return std::nullopt;
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], ',');
        if (fields.size() < columns.size()) {
            engine::Debug::LogErrorFormat("Error: CSV line {} has {} fields for {} columns", i + 1, fields.size(), columns.size());
            return std::nullopt;
        }
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (size_t c = 0; c < columns.size(); ++c) row[std::string(columns[c])] = std::string(fields[c]);
        rows.push_back(std::move(row));
    }
    // Writes compact text; the replace handler swaps invalid UTF-8 for the replacement character,
    // where the default would throw.
    return rows.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Needs keys in ascending order, as the first larger one wins: with 1, 3 and 7, index 3 gives 7
// and index 7 gives 0.
int UtilityManager::GetNextKey(int index, const std::vector<std::pair<int, std::string>>& orderedMap) {
    for (const auto& [key, value] : orderedMap)
        if (key > index) return key;
    return 0;
}

}  // namespace kuvo
