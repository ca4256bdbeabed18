#pragma once
// Code page 437 and Unicode.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Unicode code point of a code page 437 character (0-31 as the glyphs they show: ☺ ... ↑ ↓ → ←).
char32_t cp437ToUnicode(std::uint8_t code);
// Code page 437 byte for a code point, or '?' when it has none.
std::uint8_t unicodeToCp437(char32_t codePoint);
// The code points of a UTF-8 text; a malformed sequence gives kNotUtf8 in its place.
constexpr char32_t kNotUtf8 = 0xFFFD;
std::vector<char32_t> decodeUtf8(std::string_view utf8);
// Whole texts.
std::string utf8ToCp437(std::string_view utf8);
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace platform
