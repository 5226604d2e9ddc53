/*
 * Reads a date typed by hand into a calendar date, or gives nothing. The text is folded to ASCII
 * width and trimmed, then taken either as eight digits or piece by piece from the front, and both
 * ways end in MakeDate. Unlike the statement reader's readDate, it takes no time of day and sets
 * no range of years.
 */
#include "TypedInput.h"

#include "NumberText.h"
#include "StatementValues.h"

#include <algorithm>

namespace TypedInput {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True for an empty text too; the caller has already checked for eight characters.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

bool ConsumePrefix(std::string_view &text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Up to `most` digits, at least one, as a number.
bool ReadNumber(std::string_view &text, std::size_t most, int &value)
{
    std::size_t count = 0;
    value = 0;
    while (count < text.size() && IsDigit(text[count])) {
        // Too many digits fail outright and leave `text` unconsumed, so "2021-007-27" is refused.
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
    // Refuses days that the month lacks: 2021-2-29 gives nothing, 2024-2-29 is a date.
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<std::chrono::year_month_day> readDate(std::string_view typed)
{
    const std::string folded = Reconcile::foldWidth(typed);
    std::string_view rest = TrimBlanks(folded);
    // Has to come before the four-digit check below, which would refuse the run: "20210727" splits
    // into 2021, 07 and 27.
    if (rest.size() == 8 && AllDigits(rest)) {
        const auto number = [&](std::size_t from, std::size_t count) {
            int value = 0;
            for (std::size_t i = from; i < from + count; ++i)
                value = value * 10 + (rest[i] - '0');
            return value;
        };
        return MakeDate(number(0, 4), number(4, 2), number(6, 2));
    }
    // When there is nothing but digits the search gives npos, and min turns that into the length.
    const std::size_t yearDigits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    int year = 0, month = 0, day = 0;
    // ReadNumber alone would accept a shorter year, so the count is checked first: "21-7-27" is
    // refused, not read as year 21.
    if (yearDigits != 4 || !ReadNumber(rest, 4, year))
        return std::nullopt;
    if (ConsumePrefix(rest, "年")) {
        if (!ReadNumber(rest, 2, month) || !ConsumePrefix(rest, "月") || !ReadNumber(rest, 2, day))
            return std::nullopt;
        ConsumePrefix(rest, "日");
    } else {
        if (rest.empty() || (rest[0] != '-' && rest[0] != '/' && rest[0] != '.'))
            return std::nullopt;
        // Remembered so that the second separator can be held to it: "2021-7/27" gives nothing.
        const char separator = rest[0];
        rest.remove_prefix(1);
        if (!ReadNumber(rest, 2, month) || rest.empty() || rest[0] != separator)
            return std::nullopt;
        rest.remove_prefix(1);
        if (!ReadNumber(rest, 2, day))
            return std::nullopt;
    }
    // Text after the day, such as a time, refuses the whole entry.
    if (!rest.empty())
        return std::nullopt;
    return MakeDate(year, month, day);
}

} // namespace TypedInput
