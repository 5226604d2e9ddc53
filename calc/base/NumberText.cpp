/*
 * Converts between typed decimal text and Extended. Reading first rewrites the text into the one
 * form from_chars takes, and that pass decides which syntax is accepted. Writing tries more and
 * more decimals and asks the reader whether the value survived, so both directions must agree on
 * the separator.
 */
#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

// Compares codes directly, so the bytes of a UTF-8 character, negative where char is signed,
// simply count as no digit.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number typed, spaces around it allowed, in the form from_chars reads:
// '.' as separator, no '+'; nothing when it is not one number.
std::optional<std::string> CanonicalNumber(std::string_view text, std::string_view decimalSeparator)
{
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && text[pos] == ' ')
        ++pos;

    std::string canonical;
    canonical.reserve(size - pos);

    if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            canonical += '-';
        ++pos;
    }

    std::size_t digits = 0;
    const auto takeDigits = [&] {
        while (pos < size && IsDigit(text[pos])) {
            canonical += text[pos++];
            ++digits;
        }
    };
    takeDigits();
    if (text.substr(pos).starts_with(decimalSeparator)) {
        canonical += '.';
        pos += decimalSeparator.size();
        takeDigits();
    }
    // One count spans both sides of the separator: ".5" arrives here with 1, a lone "." with 0.
    if (digits == 0)
        return std::nullopt;

    if (pos < size && (text[pos] == 'e' || text[pos] == 'E')) {
        canonical += 'e';
        ++pos;
        if (pos < size && (text[pos] == '+' || text[pos] == '-'))
            canonical += text[pos++];
        const std::size_t exponentStart = pos;
        while (pos < size && IsDigit(text[pos]))
            canonical += text[pos++];
        if (pos == exponentStart)
            return std::nullopt;
    }

    while (pos < size && text[pos] == ' ')
        ++pos;
    if (pos != size)
        return std::nullopt;
    return canonical;
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<Extended> TextToExtended(std::string_view text, std::string_view decimalSeparator)
{
    // An empty separator would match at any position in CanonicalNumber, which would then add a
    // '.' without consuming one and stop at the real point.
    if (decimalSeparator.empty())
        decimalSeparator = ".";
    const std::optional<std::string> canonical = CanonicalNumber(text, decimalSeparator);
    if (!canonical)
        return std::nullopt;

    // Values beyond what Extended holds, too large or too small, are refused
    // (from_chars reports both as out of range).
    Extended value = 0;
    const char *first = canonical->data();
    const char *last = first + canonical->size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc{} || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string ExtendedToText(Extended value, std::string_view decimalSeparator)
{
    const auto withSeparator = [decimalSeparator](std::string text) {
        if (const std::size_t dot = text.find('.'); dot != std::string::npos)
            text.replace(dot, 1, decimalSeparator.empty() ? "." : decimalSeparator);
        return text;
    };
    char buffer[128];
    // For 4.9, no decimals gives "5", which reads back unequal, and one decimal gives "4.9", which
    // matches. The 1e30 bound keeps the longest text, some 53 characters, inside the buffer; NaN
    // fails the comparison and skips the loop.
    for (int decimals = 0; decimals <= 20 && std::fabs(value) < 1e30L; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
        const std::string text = withSeparator(buffer);
        if (TextToExtended(text, decimalSeparator) == value)
            return text;
    }
    // 21 significant digits are enough to tell any two 64-bit significands apart. This form may
    // carry an exponent, which TextToExtended also reads.
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return withSeparator(buffer);
}
