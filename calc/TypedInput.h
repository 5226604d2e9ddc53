#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// Dates as the clerks write them into the planner, read into the plain
// forms its engines take.
namespace TypedInput {

// A whole date in the forms people write it: 2021-7-27, 2021/07/27,
// 2021.7.27, 20210727, 2021年7月27日 (the 日 may be left off); full-width
// digits too, blanks around it. One separator throughout, a four-digit
// year, a real day. Nothing for anything else: no part is guessed.
std::optional<std::chrono::year_month_day> readDate(std::string_view typed);

} // namespace TypedInput
