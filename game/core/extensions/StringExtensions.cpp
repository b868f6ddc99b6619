/*
 * Each helper builds a new string with the text inserted unchanged between an opening and a
 * closing rich-text tag, so calls can be nested, as in Bold(Size(text, 20)).
 */
#include "game/core/extensions/StringExtensions.h"

#include <fmt/format.h>

namespace kuvo::StringExtensions {

std::string Color(std::string_view str, std::string_view color) {
    return fmt::format("<color={}>{}</color>", color, str);
}

std::string Size(std::string_view str, int size) { return fmt::format("<size={0}>{1}</size>", size, str); }

std::string Bold(std::string_view str) { return fmt::format("<b>{}</b>", str); }

std::string Italic(std::string_view str) { return fmt::format("<i>{}</i>", str); }

}  // namespace kuvo::StringExtensions
