#pragma once
// Small shared operations: new unique ids, delayed layout rebuilds and inset setters for canvas
// rectangles, random numbers on a step, text helpers, a CSV to JSON converter, a scroll-view
// snap and the screen-shape class. The component caches the screen class and runs the rebuild
// passes (it is made on the active scene when first needed); every operation is static.
#include "game/core/utility/ScreenType.h"

#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
}

namespace kuvo {

class UtilityManager : public engine::LazySceneSingleton<UtilityManager> {
public:
    ScreenType screenType = ScreenType::None;   // cached class; None until first asked

    // A new random (version 4) GUID, 36 characters, lower-case hex in groups 8-4-4-4-12.
    // Drawn from the system's secure source: it may become an account id.
    static std::string GetUniqueID();

    // ---- canvas layout -------------------------------------------------------------------
    // A rebuild pass: each rectangle in turn is laid out at once, then again one frame later, so
    // a pass over n rectangles ends n frames after it starts. Null entries, and rectangles
    // destroyed before their turn, are skipped; an empty list does nothing. The pass runs on the
    // manager (its id is returned); without an active scene each rectangle is laid out once, now.
    static engine::RoutineId UpdateCanvas(std::span<engine::RectTransform* const> rects);
    // The same for one rectangle: laid out now and again next frame. Nothing for null.
    static engine::RoutineId UpdateCanvas(engine::RectTransform* rect);

    // Insets from the edges of a stretched parent: lower-left offset (left, bottom), upper-right
    // offset (-right, -top).
    static void SetPadding(engine::RectTransform& rect, float left, float top, float right, float bottom);
    // Only the x offsets (left, -right); the y offsets are kept.
    static void SetHorizontalSize(engine::RectTransform& rect, float left, float right);
    // Only the y offsets (bottom, -top); the x offsets are kept.
    static void SetVerticleSize(engine::RectTransform& rect, float top, float bottom);
    // Both offsets (0, 0): the rectangle fills its anchors. A transform that is not a canvas
    // rectangle logs a warning and is left alone.
    static void SetContentRect(engine::Transform& transform);
    // Lays out every canvas, then gives the content position that brings `child` to the top of the
    // scroll view: (0, -(viewport local y + child local y)).
    static glm::vec2 SnapToPosition(engine::ScrollRect& scroll, engine::RectTransform& child);

    // Puts `object` and everything below it, inactive objects included, on the layer.
    static void SetGameObjectLayer(int layer, engine::GameObject& object);
    // The same by layer name; an unknown name logs an error and changes nothing.
    static void SetGameObjectLayer(std::string_view layerName, engine::GameObject& object);

    // The class of a screen of that size (FullHD is never produced); None for a zero height.
    static ScreenType ScreenTypeOf(float width, float height);
    // The class of the screen now.
    static ScreenType _getScreenType();
    // The class cached on the manager instance, computed on first use; without an instance,
    // computed each time.
    static ScreenType GetScreenType();


    // Uniform in [min / step, max / step] times step (not rounded to a multiple of step).
    static float GetRandomFloatStep(int min, int max, float step);
    // step times a whole number in [min / step, max / step) (quotients truncated toward zero).
    static int GetRandomNumberStep(int min, int max, int step);
    // min + step times a whole number in [0, (max - min) / step).
    static int GetRandomNumber(int min, int max, int step);

    // A shuffled copy (Fisher-Yates from the end); the input is not changed.
    template <typename T> static std::vector<T> Shuffle(const std::vector<T>& items);

    // Text of 19 characters or more becomes its first 12 followed by "..."; shorter text is unchanged.
    static std::string ShortName(std::string_view text);
    // A space before every upper-case letter except at the start: "SplitNameByType" -> "Split Name By Type".
    static std::string SplitNameByType(std::string_view text);
    // Only the decimal digits of the text, in order.
    static std::string GetIntFromString(std::string_view text);
    // The digits of the text read as a number ("Kappo3" -> 3); 1 when there are none or too many.
    static int ParseIntFromEnum(std::string_view text);

    // CSV text (first line the column names) as a compact JSON array of objects with text values.
    // Nothing, with an error logged, for a row with fewer fields than columns or repeated column
    // names. A final empty line (the file's last line feed) is not a row.
    static std::optional<std::string> ConvertCsvFileToJsonObject(std::string_view csv);

    // The first key after `index` in the map's order (insertion order); 0 when none or empty.
    static int GetNextKey(int index, const std::vector<std::pair<int, std::string>>& orderedMap);

private:
    static engine::Routine RebuildPassRoutine(std::vector<engine::Handle<engine::RectTransform>> rects);
};

template <typename T> std::vector<T> UtilityManager::Shuffle(const std::vector<T>& items) {
    std::vector<T> list = items;
    size_t n = list.size();
    while (n > 1) {
        const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        --n;
        std::swap(list[k], list[n]);
    }
    return list;
}

}  // namespace kuvo
