/*
 * Turns the text or number of a statement cell into whole cents or a calendar date, or into a
 * refusal. Text is folded to ASCII width first, and a view over the folded copy is then eaten from
 * the front by the small consume and read helpers. Whatever they cannot account for makes the
 * reading fail, so a partly understood cell yields no value. Amounts come out as a magnitude with
 * the sign kept apart. Text dates and spreadsheet day numbers meet in makeDate, which sets the
 * range of years.
 */
#include "StatementValues.h"

#include "NumberText.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>

namespace Reconcile {

namespace {

constexpr Cents AmountLimit = 10'000'000'000'000; // 100 billion yuan, in cents

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool consumePrefix(std::string_view &text, std::string_view prefix)
{
    // substr shortens its length to what is there, so a text shorter than the prefix just compares
    // unequal.
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool consumeSuffix(std::string_view &text, std::string_view suffix)
{
    // The size is tested first because the subtraction would wrap round on a shorter text and
    // substr would throw.
    if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// Tells whether a sign was taken, not whether it was a minus: "+5" gives true and leaves
// `negative` as it was.
bool consumeSign(std::string_view &text, bool &negative)
{
    if (consumePrefix(text, "-"))
        return negative = true;
    return consumePrefix(text, "+");
}

// Digits grouped by commas in threes ("3,497") or not grouped at all.
bool readWholePart(std::string_view digits, Cents &value)
{
    if (digits.empty())
        return false;
    const bool grouped = digits.find(',') != std::string_view::npos;
    int groupLength = 0, groups = 0, count = 0;
    value = 0;
    for (const char c : digits) {
        if (c == ',') {
            // A comma closes a group: the first may hold one to three digits, later ones exactly
            // three. "3,497" passes, while ",497", "1234,567" and "1,23,456" stop here.
            if (groupLength == 0 || (groups > 0 && groupLength != 3) || groupLength > 3)
                return false;
            ++groups, groupLength = 0;
            continue;
        }
        if (!isDigit(c))
            return false;
        // Leading zeros count too. Twelve digits leave room for the later multiplication by 100,
        // yet reach past the amount limit, so such a figure is refused as too large and not as
        // badly written.
        if (++count > 12)
            return false;
        value = value * 10 + (c - '0');
        ++groupLength;
    }
    // No comma follows the last group, so its length is checked here: "12,34" ends with 2 and
    // fails.
    return !grouped || groupLength == 3;
}

// Reads up to `maxDigits` digits (at least one) as a number.
bool readNumber(std::string_view &text, std::size_t maxDigits, int &value)
{
    std::size_t count = 0;
    value = 0;
    while (count < text.size() && isDigit(text[count])) {
        // A longer run of digits is refused, not split, and `text` stays unconsumed. Callers ask
        // for at most 9 digits, which an int holds.
        if (++count > maxDigits)
            return false;
        value = value * 10 + (text[count - 1] - '0');
    }
    text.remove_prefix(count);
    return count > 0;
}

// A time of day after the date, as transaction lists print it: " 10:23" or
// "T10:23:45.120". `text` is the date alone when its time is one; a time
// that is none (25:99) leaves it whole, so the date is refused, and sets
// `badTime`.
std::string_view withoutTime(std::string_view text, bool &badTime)
{
    badTime = false;
    const std::size_t gap = text.find_first_of(" T");
    if (gap == std::string_view::npos)
        return text;
    std::string_view time = TrimBlanks(text.substr(gap + 1));
    int hour = 0, minute = 0, second = 0, fraction = 0;
    if (!readNumber(time, 2, hour) || !consumePrefix(time, ":") || !readNumber(time, 2, minute))
        return text;
    if (consumePrefix(time, ":") && (!readNumber(time, 2, second) ||
                                     (consumePrefix(time, ".") && !readNumber(time, 9, fraction))))
        return text;
    // Anything left after the time keeps the text whole, and the date is then refused.
    if (!time.empty())
        return text;
    // 23:59:59 is the last moment of a day; no bank prints a leap second.
    badTime = hour > 23 || minute > 59 || second > 59;
    return badTime ? text : TrimBlanks(text.substr(0, gap));
}

std::optional<Date> makeDate(int year, int month, int day)
{
    if (year < 1900 || year > 2199)
        return std::nullopt;
    const Date date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                    std::chrono::day(static_cast<unsigned>(day))};
    // ok() also finds days that the month lacks, such as 30 February or 29 February outside a leap
    // year.
    if (month < 1 || day < 1 || !date.ok())
        return std::nullopt;
    return date;
}

// The hint is held as a view, so it must outlive the reading; the callers pass string literals.
AmountReading refuse(std::string_view hint)
{
    return {std::nullopt, false, hint};
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string foldWidth(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            out += text[pos++];
            continue;
        }
        const std::size_t start = pos;
        // This has to move `pos` forward for the loop to end. The bytes from `start` to `pos` are
        // copied as they stand when the character does not fold.
        const char32_t c = Utf8::next(text, pos);
        // The full-width forms follow ASCII order from '!' on, so one shift maps them: U+FF13 (３)
        // gives 0x33, '3'. The full-width ￥ lies outside this range and stays, which is why
        // readAmount looks for both yen signs.
        if (c >= 0xFF01 && c <= 0xFF5E)
            out += static_cast<char>(c - 0xFF01 + 0x21);
        else if (c == 0x3000 || c == 0x00A0)
            out += ' ';
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

bool isBlankCell(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.empty())
        return true;
    // "-", "--" and "- / -" are blank; "-5" is not.
    if (isAscii(text))
        return text.find_first_not_of("-/ ") == std::string_view::npos;
    const std::string folded = foldWidth(text);
    std::string_view rest = TrimBlanks(folded);
    // The em dash is several bytes in UTF-8, so it must be removed as a whole string, not byte by
    // byte from a set.
    while (consumePrefix(rest, "-") || consumePrefix(rest, "/") || consumePrefix(rest, "—") ||
           consumePrefix(rest, " "))
        ;
    return rest.empty();
}

AmountReading readAmount(std::string_view text)
{
    std::string folded = foldWidth(text);
    // Inner spaces go as well: "¥ 3 497.46" reads as 3497.46.
    std::erase(folded, ' ');
    std::string_view rest = folded;
    bool negative = false;
    const bool signFirst = consumeSign(rest, negative);
    const bool currency = consumePrefix(rest, "¥") || consumePrefix(rest, "￥") ||
                          consumePrefix(rest, "RMB") || consumePrefix(rest, "CNY") ||
                          consumePrefix(rest, "人民币");
    // The sign may stand before or after the currency, but not both: in "-¥-5" the second minus
    // stays and readWholePart refuses it.
    if (currency && !signFirst)
        consumeSign(rest, negative);
    consumeSuffix(rest, "元");
    // Without a point, npos makes the whole part run to the end. "3497." is read as 3497.00, but
    // ".50" is refused for want of a whole part.
    const std::size_t point = rest.find('.');
    Cents whole = 0;
    if (!readWholePart(rest.substr(0, point), whole))
        return refuse("请写成 3497.46 这样的金额");
    Cents cents = 0;
    if (point != std::string_view::npos) {
        const std::string_view decimals = rest.substr(point + 1);
        for (std::size_t i = 0; i < decimals.size(); ++i) {
            if (!isDigit(decimals[i]))
                return refuse("请写成 3497.46 这样的金额");
            // Zeros beyond the cent change nothing and pass: "3497.460" is 349746 cents,
            // "3497.465" is refused.
            if (i >= 2 && decimals[i] != '0')
                return refuse("金额只记到分，最多两位小数");
            // The first decimal counts ten cents: ".5" gives 50, ".46" gives 40 + 6.
            if (i < 2)
                cents += (decimals[i] - '0') * (i == 0 ? 10 : 1);
        }
    }
    if (whole >= AmountLimit / 100)
        return refuse("金额过大");
    return {whole * 100 + cents, negative, {}};
}

AmountReading readAmount(double value)
{
    // NaN compares false with everything, so the limit alone would let it through to the cast
    // below.
    if (!std::isfinite(value) || std::fabs(value) >= static_cast<double>(AmountLimit / 100))
        return refuse("金额过大");
    const double cents = std::fabs(value) * 100;
    const double rounded = std::round(cents);
    // A sheet's 3497.46 is 349745.99999999994 cents; a real 3497.455 is not.
    if (std::fabs(cents - rounded) > 1e-3)
        return refuse("金额只记到分，最多两位小数");
    return {static_cast<Cents>(rounded), value < 0, {}};
}

std::optional<Date> readDate(std::string_view text)
{
    const std::string folded = foldWidth(text);
    bool badTime = false;
    std::string_view rest = withoutTime(TrimBlanks(folded), badTime);
    // Tried first because readNumber refuses a year of more than four digits. "20260127" is cut
    // into 2026, 01 and 27.
    if (rest.size() == 8 && rest.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto digits = [&](std::size_t from, std::size_t count) {
            int value = 0;
            for (std::size_t i = from; i < from + count; ++i)
                value = value * 10 + (rest[i] - '0');
            return value;
        };
        return makeDate(digits(0, 4), digits(4, 2), digits(6, 2));
    }
    int year = 0, month = 0, day = 0;
    // Fewer than four digits pass here, but "26-1-27" is then year 26, which makeDate refuses; no
    // century is guessed.
    if (!readNumber(rest, 4, year))
        return std::nullopt;
    if (consumePrefix(rest, "年")) {
        if (!readNumber(rest, 2, month) || !consumePrefix(rest, "月") || !readNumber(rest, 2, day))
            return std::nullopt;
        consumePrefix(rest, "日");
    } else {
        if (rest.empty() || (rest[0] != '-' && rest[0] != '/' && rest[0] != '.'))
            return std::nullopt;
        // The second separator must equal the first: "2026-1/27" is refused.
        const char separator = rest[0];
        rest.remove_prefix(1);
        if (!readNumber(rest, 2, month) || rest.empty() || rest[0] != separator)
            return std::nullopt;
        rest.remove_prefix(1);
        if (!readNumber(rest, 2, day))
            return std::nullopt;
    }
    if (!rest.empty())
        return std::nullopt;
    return makeDate(year, month, day);
}

std::optional<Date> dateFromSerial(double serial, bool system1904)
{
    using namespace std::chrono;
    // The upper bound is the day after 31 December 9999 and keeps the cast to int in range;
    // makeDate narrows the years further.
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)
        return std::nullopt;
    // The fraction is the time of day and is dropped: 46049.43 becomes 46049, which is 27 January
    // 2026.
    auto whole = static_cast<int>(std::floor(serial));
    sys_days base = sys_days(1899y / December / 30);
    if (system1904) {
        base = sys_days(1904y / January / 1);
    } else if (whole == 60) {
        return std::nullopt; // the 29 February 1900 that Lotus counted and never was
    } else if (whole < 60) {
        // The base date suits serials from 61 (1 March 1900) on and is a day early before that.
        // Serial 1 becomes 2, and 30 December 1899 plus 2 days is 1 January 1900.
        ++whole;
    }
    const Date date{base + days(whole)};
    return makeDate(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                    static_cast<int>(unsigned(date.day())));
}

// "2026-01-27 25:99" gives true; "2026-13-45 25:99" gives false, since there the date is wrong as
// well.
bool hasImpossibleTime(std::string_view text)
{
    const std::string folded = foldWidth(text);
    const std::string_view trimmed = TrimBlanks(folded);
    bool badTime = false;
    withoutTime(trimmed, badTime);
    // The date before the time must stand on its own.
    return badTime && readDate(trimmed.substr(0, trimmed.find_first_of(" T"))).has_value();
}

} // namespace Reconcile
