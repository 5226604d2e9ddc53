#pragma once

#include <string>
#include <string_view>

// Small UTF-8 helpers for text read from statements. Invalid bytes never stop
// the reading: they come out as U+FFFD one byte at a time.
namespace Utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

bool isValid(std::string_view text);

// The code point starting at `pos`, moving `pos` past it.
char32_t next(std::string_view text, std::size_t &pos);

// Columns the character takes in a fixed-width layout: 2 for CJK and
// full-width forms, 1 otherwise.
int displayWidth(char32_t codePoint);

// Full-width letters, digits and signs ("３４９７．４６", "（元）") become their
// ASCII forms, and the ideographic and no-break spaces plain spaces.
std::string foldWidth(std::string_view text);

} // namespace Utf8
