#include "contract/ContractPlan.h"

#include "base/NumberText.h"
#include "contract/ContractArithmetic.h"
#include "contract/ContractPlanInputs.h"

#include <cstdint>
#include <limits>

// Figures as typed, read digit by digit into whole units: no floating point,
// so "5.63" is 56300 units and never 56299.
namespace ContractPlan {

namespace {

struct Figure
{
    std::int64_t limit = 0; // the largest magnitude, in units
    int decimals = 0;       // units are 10^-decimals of what is typed
    bool signAllowed = false;
};

bool AllDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Appends digit d to value, or fails once past the limit: every step is
// checked before it is taken, so nothing overflows however long the text.
bool Append(std::int64_t &value, int d, std::int64_t limit)
{
    if (value > (limit - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

std::optional<std::int64_t> Read(std::string_view text, std::string_view separator,
                                 const Figure &figure)
{
    text = TrimBlanks(text);
    if (separator.empty())
        separator = ".";
    bool negative = false;
    if (figure.signAllowed && !text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string_view whole = text, fraction;
    if (const std::size_t at = text.find(separator); at != std::string_view::npos) {
        whole = text.substr(0, at);
        fraction = text.substr(at + separator.size());
    }
    // ".5" and "5." count as the clerks type them; a lone separator does not.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!AllDigits(whole) || !AllDigits(fraction) ||
        fraction.size() > static_cast<std::size_t>(figure.decimals))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : whole) {
        if (!Append(value, c - '0', figure.limit))
            return std::nullopt;
    }
    for (int k = 0; k < figure.decimals; ++k) {
        const int d = static_cast<std::size_t>(k) < fraction.size() ? fraction[k] - '0' : 0;
        if (!Append(value, d, figure.limit))
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<Cents> ReadCents(std::string_view text, std::string_view decimalSeparator)
{
    return Read(text, decimalSeparator, {std::numeric_limits<Cents>::max(), 2, false});
}

std::optional<RateUnits> ReadPercent(std::string_view text, std::string_view decimalSeparator)
{
    const std::optional<std::int64_t> units =
        Read(text, decimalSeparator, {Contract::MaxRate, 4, false});
    if (!units)
        return std::nullopt;
    return static_cast<RateUnits>(*units);
}

// 1 BP is 0.01 %, 100 rate units: two decimals of BP are whole units.
std::optional<RateUnits> ReadBasisPoints(std::string_view text, std::string_view decimalSeparator)
{
    const std::optional<std::int64_t> units = Read(text, decimalSeparator, {MaxSpread, 2, true});
    if (!units)
        return std::nullopt;
    return static_cast<RateUnits>(*units);
}

} // namespace ContractPlan
