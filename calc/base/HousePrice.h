#pragma once

#include <cstdint>
#include <optional>

// What a customer borrows for a house: 贷款额 = 房价 × (1 − 首付比例).
namespace HousePrice {

// `price` in cents and `downPayment` the share paid down in 0.0001 % units
// (as ContractPlan::ReadPercent reads "30" or "35.5"): the loan in cents,
// a half cent rounded up. Nothing for a price that is not above zero or a
// share that leaves nothing to borrow (100 % or more) or is below zero.
std::optional<std::int64_t> loanAmount(std::int64_t price, std::int64_t downPayment);

} // namespace HousePrice
