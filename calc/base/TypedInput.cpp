/*
 * Reduces figures and dates typed in many styles to one plain form. plainFigure strips blanks,
 * currency marks, units and group commas and works out 万, but it hands back text, not a number,
 * and leaves most checking of the digits to whoever parses it. readDate goes further and returns
 * only real calendar days. Both consume a view from its ends while a local folded string owns the
 * characters, so results are built as new values, not views.
 */
#include "base/TypedInput.h"

#include "base/NumberText.h"
#include "base/Utf8.h"

#include <algorithm>

namespace TypedInput {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True for empty text, which lets TimesTenThousand take a figure with no whole part or no
// fraction.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// On a mismatch the text is left untouched, so several prefixes can be tried in a chain of ||.
bool ConsumePrefix(std::string_view &text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool ConsumeSuffix(std::string_view &text, std::string_view suffix)
{
    if (!text.ends_with(suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// The sign returned views the same characters as `text`, so the string behind them must outlive
// it.
std::string_view Sign(std::string_view &text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const std::string_view sign = text.substr(0, 1);
        text.remove_prefix(1);
        return sign;
    }
    return {};
}

// Commas between groups of three in the whole part ("1,234,567"), the
// first group one to three digits; gives the digits without them, or
// nothing where a comma stands anywhere else.
std::optional<std::string> Ungrouped(std::string_view whole)
{
    // Without a comma the text passes as it stands, digits or not; only grouped text is checked
    // here.
    if (whole.find(',') == std::string_view::npos)
        return std::string(whole);
    std::string digits;
    std::size_t group = 0;
    bool first = true;
    for (const char c : whole) {
        if (c == ',') {
            // `group` is the length of the group just ended: ",123" stops with 0, "1234,567" with
            // 4, and "1,23,456" at its second comma with 2.
            if (group == 0 || group > 3 || (!first && group != 3))
                return std::nullopt;
            first = false;
            group = 0;
            continue;
        }
        if (!IsDigit(c))
            return std::nullopt;
        digits += c;
        ++group;
    }
    // No comma follows the last group, so it is checked here: "1,23" is refused, "12,345" gives
    // "12345".
    if (group != 3)
        return std::nullopt;
    return digits;
}

// Ten thousand times a plain decimal, by moving its point four places.
std::optional<std::string> TimesTenThousand(std::string_view whole, std::string_view fraction,
                                            std::string_view separator)
{
    if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction))
        return std::nullopt;
    // The first four decimals join the whole part, padded with zeros: "1.25" becomes "125", then
    // "12500". For "1.23456" the digits are "12345" and the "6" left over follows the separator.
    std::string digits = std::string(whole) + std::string(fraction.substr(0, 4));
    digits.append(4 - std::min<std::size_t>(fraction.size(), 4), '0');
    std::string rest(fraction.size() > 4 ? fraction.substr(4) : std::string_view());
    // "0.05" has become "00500" and loses two zeros to give "500". The cap at size - 1 keeps one
    // digit when all are zero.
    const std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.erase(0, lead);
    // Trailing zeros go, so that "1.23450" gives "12345" with no separator left hanging.
    while (!rest.empty() && rest.back() == '0')
        rest.pop_back();
    if (!rest.empty())
        digits += std::string(separator) + rest;
    return digits;
}

} // namespace

std::optional<std::string> plainFigure(std::string_view typed, Figure figure,
                                       std::string_view decimalSeparator)
{
    if (decimalSeparator.empty())
        decimalSeparator = ".";
    std::string folded = Utf8::foldWidth(TrimBlanks(typed));
    std::erase(folded, ' ');
    std::string_view rest = folded;
    std::string_view sign = Sign(rest);
    bool tenThousands = false;
    switch (figure) {
    case Figure::Amount:
        if (ConsumePrefix(rest, "¥") || ConsumePrefix(rest, "￥") || ConsumePrefix(rest, "RMB") ||
            ConsumePrefix(rest, "CNY") || ConsumePrefix(rest, "人民币")) {
            // The sign may stand on either side of the currency mark, as in "-¥5" or "¥-5".
            if (sign.empty())
                sign = Sign(rest);
        }
        // 元 has to go first: "5万元" ends in 万 only once it is removed.
        ConsumeSuffix(rest, "元");
        tenThousands = ConsumeSuffix(rest, "万");
        break;
    case Figure::Percent:
        ConsumeSuffix(rest, "%");
        break;
    case Figure::BasisPoints:
        if (!ConsumeSuffix(rest, "BP"))
            ConsumeSuffix(rest, "bp");
        break;
    }
    // Catches input that was nothing but a sign, mark or unit, such as "¥" or "万".
    if (rest.empty())
        return std::nullopt;

    std::string_view whole = rest, fraction;
    const std::size_t point = rest.find(decimalSeparator);
    if (point != std::string_view::npos) {
        whole = rest.substr(0, point);
        fraction = rest.substr(point + decimalSeparator.size());
    }
    std::string wholeDigits(whole);
    // Where the comma is the decimal separator it has already split the text, so it cannot also
    // group digits.
    if (decimalSeparator != ",") {
        const std::optional<std::string> ungrouped = Ungrouped(whole);
        if (!ungrouped)
            return std::nullopt;
        wholeDigits = *ungrouped;
    }
    std::string plain(sign);
    if (tenThousands) {
        const std::optional<std::string> scaled =
            TimesTenThousand(wholeDigits, fraction, decimalSeparator);
        if (!scaled)
            return std::nullopt;
        return plain + *scaled;
    }
    plain += wholeDigits;
    if (point != std::string_view::npos)
        plain += std::string(decimalSeparator) + std::string(fraction);
    return plain;
}

namespace {

// Up to `most` digits, at least one, as a number.
bool ReadNumber(std::string_view &text, std::size_t most, int &value)
{
    std::size_t count = 0;
    value = 0;
    while (count < text.size() && IsDigit(text[count])) {
        // One digit too many fails the whole read instead of being left for the next step, and the
        // limit keeps `value` far from overflowing.
        if (++count > most)
            return false;
        value = value * 10 + (text[count - 1] - '0');
    }
    text.remove_prefix(count);
    return count > 0;
}

std::optional<std::chrono::year_month_day> MakeDate(int year, int month, int day)
{
    if (month < 1 || day < 1)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days the month lacks, such as 30 February, or 29 February outside a leap year.
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<std::chrono::year_month_day> readDate(std::string_view typed)
{
    const std::string folded = Utf8::foldWidth(typed);
    std::string_view rest = TrimBlanks(folded);
    // Eight bare digits are split by position, "20260320" into 2026, 3 and 20. This comes before
    // the four-digit year check, which would refuse them.
    if (rest.size() == 8 && AllDigits(rest)) {
        const auto number = [&](std::size_t from, std::size_t count) {
            int value = 0;
            for (std::size_t i = from; i < from + count; ++i)
                value = value * 10 + (rest[i] - '0');
            return value;
        };
        return MakeDate(number(0, 4), number(4, 2), number(6, 2));
    }
    // The year needs exactly four digits, so "26-3-20" is refused rather than given a century.
    const std::size_t yearDigits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    int year = 0, month = 0, day = 0;
    if (yearDigits != 4 || !ReadNumber(rest, 4, year))
        return std::nullopt;
    if (ConsumePrefix(rest, "年")) {
        if (!ReadNumber(rest, 2, month) || !ConsumePrefix(rest, "月") || !ReadNumber(rest, 2, day))
            return std::nullopt;
        // The result is ignored because the closing 日 is optional.
        ConsumePrefix(rest, "日");
    } else {
        if (rest.empty() || (rest[0] != '-' && rest[0] != '/' && rest[0] != '.'))
            return std::nullopt;
        // The second separator must match the first: "2026-3/20" is refused.
        const char separator = rest[0];
        rest.remove_prefix(1);
        if (!ReadNumber(rest, 2, month) || rest.empty() || rest[0] != separator)
            return std::nullopt;
        rest.remove_prefix(1);
        if (!ReadNumber(rest, 2, day))
            return std::nullopt;
    }
    // Anything after the day, such as a time, makes the text no date.
    if (!rest.empty())
        return std::nullopt;
    return MakeDate(year, month, day);
}

} // namespace TypedInput
