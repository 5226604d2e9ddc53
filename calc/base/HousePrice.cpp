#include "base/HousePrice.h"

namespace HousePrice {

namespace {

constexpr std::int64_t Whole = 1'000'000; // 100 % in 0.0001 % units

} // namespace

std::optional<std::int64_t> loanAmount(std::int64_t price, std::int64_t downPayment)
{
    if (price <= 0 || downPayment < 0 || downPayment >= Whole)
        return std::nullopt;
    // price × (Whole − d) / Whole in parts, so that nothing overflows: the
    // whole multiples of Whole exactly, the rest (below Whole) with its
    // rounding.
    const std::int64_t borrowed = Whole - downPayment;
    const std::int64_t multiples = price / Whole, rest = price % Whole;
    return multiples * borrowed + (rest * borrowed + Whole / 2) / Whole;
}

} // namespace HousePrice
