/*
 * Rounds amounts to whole cents and writes them as text; the text goes through the same rounding,
 * so both show the same cents.
 */
#include "CentRound.h"

#include <array>
#include <charconv>
#include <cmath>

double CentRound(Extended amount)
{
    const double cent = 0.01;
    const Extended asDouble = static_cast<double>(amount);
    Extended cents = std::nearbyint(asDouble / static_cast<Extended>(cent));
    // Without this, -0.004, which rounds to -0 cents, would come out of MoneyText as -0.00.
    if (cents == 0)
        cents = 0; // drop the sign of -0
    return static_cast<double>(cents * static_cast<Extended>(cent));
}

std::string MoneyText(Extended amount, std::string_view decimalSeparator)
{
    // Wide enough for any finite double in fixed notation.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            CentRound(amount), std::chars_format::fixed, 2);
    std::string text(buffer.data(), error == std::errc{} ? end : buffer.data());
    // Infinity and NaN print without a dot and keep their text.
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, decimalSeparator);
    return text;
}
