#include "base/Cents.h"

#include <cstddef>

std::string CentsText(Cents amount, std::string_view decimalSeparator)
{
    // The magnitude without a signed negation, which would overflow at the
    // type's least value.
    const std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string text = amount < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += decimalSeparator.empty() ? std::string_view(".") : decimalSeparator;
    const auto hundredths = static_cast<unsigned>(magnitude % 100);
    text += static_cast<char>('0' + hundredths / 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}
