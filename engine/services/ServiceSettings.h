#pragma once
// Reading the stand-ins' settings: a number is kept only when it lies in its range, otherwise
// the reader records a problem naming the member and the default stays.
#include "engine/content/ContentReader.h"

#include <cmath>
#include <string>
#include <string_view>

namespace engine::service_settings {

inline void ReadInRange(ContentReader& reader, const ContentJson& object, std::string_view field, float& value,
                        float min, bool minIncluded, float max, std::string_view rule) {
    const float read = reader.ReadFloat(object, field, value);
    const bool aboveMin = minIncluded ? read >= min : read > min;
    if (std::isfinite(read) && aboveMin && read <= max) {
        value = read;
        return;
    }
    reader.AddProblemAt(field, "must be " + std::string(rule));
}

// [0, 1]
inline void ReadRate(ContentReader& reader, const ContentJson& object, std::string_view field, float& value) {
    ReadInRange(reader, object, field, value, 0.0f, true, 1.0f, "between 0 and 1");
}
// 0 or more seconds (a day at most)
inline void ReadDelay(ContentReader& reader, const ContentJson& object, std::string_view field, float& value) {
    ReadInRange(reader, object, field, value, 0.0f, true, 86400.0f, "0 or more seconds");
}
// more than 0 seconds (a day at most)
inline void ReadLength(ContentReader& reader, const ContentJson& object, std::string_view field, float& value) {
    ReadInRange(reader, object, field, value, 0.0f, false, 86400.0f, "more than 0 seconds");
}

}  // namespace engine::service_settings
