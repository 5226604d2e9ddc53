#include "base/CentRound.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// The whole number of cents that CentRound stands for. rint rounds as
// nearbyint does, in the same (default, ties-to-even) mode; nearbyint only
// also keeps the inexact flag unraised, which nothing here reads, and glibc
// saves and restores the whole x87 environment for it: most of a table's
// time in thousands of cells.
Extended CentsOf(Extended amount)
{
    const double cent = 0.01;
    const Extended asDouble = static_cast<double>(amount);
    return std::rint(asDouble / static_cast<Extended>(cent));
}

} // namespace

double CentRound(Extended amount)
{
    Extended cents = CentsOf(amount);
    if (cents == 0)
        cents = 0; // drop the sign of -0
    return static_cast<double>(cents * static_cast<Extended>(0.01));
}

double ShownMoney(Extended amount)
{
    const Extended cents = CentsOf(amount);
    // Whole cents below 2^53 are exact in a double, and one correctly
    // rounded division gives the double nearest k/100.
    if (std::fabs(cents) < 0x1p53L)
        return cents == 0 ? 0.0 : static_cast<double>(cents) / 100.0;
    return CentRound(amount);
}

std::string ShownMoneyText(Extended amount, std::string_view decimalSeparator)
{
    const Extended cents = CentsOf(amount);
    // Below 2^40 cents (some eleven billion yuan) CentRound's double lies
    // within a millionth of a cent of k/100, so its two decimals are k's own
    // digits: written from the integer, as an export's thousands of cells
    // want, instead of through the general conversion.
    if (std::fabs(cents) < 0x1p40L) {
        const auto k = static_cast<long long>(cents);
        const unsigned long long magnitude =
            k < 0 ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
        std::array<char, 24> whole{};
        const auto end =
            std::to_chars(whole.data(), whole.data() + whole.size(), magnitude / 100).ptr;
        const unsigned fraction = static_cast<unsigned>(magnitude % 100);
        std::string text;
        text.reserve(static_cast<std::size_t>(end - whole.data()) + decimalSeparator.size() + 3);
        if (k < 0)
            text += '-';
        text.append(whole.data(), end);
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        text += static_cast<char>('0' + fraction % 10);
        return text;
    }
    // Wide enough for any finite double in fixed notation.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            CentRound(amount), std::chars_format::fixed, 2);
    std::string text(buffer.data(), error == std::errc{} ? end : buffer.data());
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, decimalSeparator);
    return text;
}

Cents ShownCents(Extended amount)
{
    // CentRound gives a whole number of cents times 0.01; times 100 it is
    // within an ulp of that whole number.
    return static_cast<Cents>(std::llround(CentRound(amount) * 100.0));
}

Extended CentsToYuan(Cents amount)
{
    return static_cast<Extended>(amount) / 100;
}
