#pragma once
// Rich-text markup for labels.
#include <string>
#include <string_view>

namespace kuvo::StringExtensions {

std::string Color(std::string_view str, std::string_view color);   // <color=C>str</color>
std::string Size(std::string_view str, int size);                  // <size=N>str</size>
std::string Bold(std::string_view str);                            // <b>str</b>
std::string Italic(std::string_view str);                          // <i>str</i>

}  // namespace kuvo::StringExtensions
