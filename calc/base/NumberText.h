#pragma once

#include "base/Extended.h"

#include <optional>
#include <string>
#include <string_view>

// Text as typed into the window, UTF-8.

// Strips leading and trailing characters whose code is at most that of the
// space: blanks and control characters.
std::string_view TrimBlanks(std::string_view text);

// Reads a number the way the clerks type it: any leading and trailing spaces,
// an optional sign, decimal digits with at most one decimal separator (".5"
// and "5." count, a lone separator does not), an optional exponent ("e" or
// "E", optional sign, digits). Anything else - tabs, thousands separators,
// hex, "inf", "nan" - and values too large or too small for Extended give
// nullopt.
std::optional<Extended> TextToExtended(std::string_view text, std::string_view decimalSeparator);

// The shortest plain decimal text (no exponent, at most 20 decimals) that
// TextToExtended reads back as exactly `value`: 300000, 4.9. A value that no
// such text gives is written with 21 significant digits.
std::string ExtendedToText(Extended value, std::string_view decimalSeparator);
