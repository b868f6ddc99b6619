#pragma once
// UTF-8 code points in and out of text. Decoding never reads past the end and always advances,
// so a loop over malformed text ends; overlong forms, surrogates and values past U+10FFFF are
// malformed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Decodes the code point at text[index] into `out` and advances past it. A malformed sequence
// returns false and advances by one byte.
bool TryDecodeUtf8(std::string_view text, size_t& index, uint32_t& out);
// The same, with U+FFFD for a malformed sequence.
uint32_t DecodeUtf8(std::string_view text, size_t& index);
void AppendUtf8(std::string& out, uint32_t codepoint);

}  // namespace engine
