#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Figures and dates as the clerks write them into the planner, read into the
// plain forms its engines take. The main window keeps its own stricter
// grammar (NumberText); these add what people copy from a bank's page or
// type from habit.
namespace TypedInput {

enum class Figure
{
    Amount,      // yuan: "900000", "900,000", "¥900000", "900000元", "90万"
    Percent,     // a rate in percent: "4.9", "4.9%"
    BasisPoints, // 加点: "98", "-30", "98BP"
};

// The figure as plain text with the given decimal separator ("900000",
// "4.9", "-30"): full-width digits and signs read as their ASCII forms,
// blanks anywhere dropped, and
// - an amount may carry "¥", "￥", "RMB", "CNY" or "人民币" before it, "元"
//   after it, and "万" (ten thousand) last but for "元": "90万" is 900000,
//   "1.25万元" 12500, the decimal point moved rather than multiplied;
// - a rate may end in "%", 加点 in "BP";
// - the whole part may be grouped in threes by commas ("1,234,567.5"),
//   unless the decimal separator is itself a comma.
// A sign is passed on for the engine's range check to refuse. Nothing when
// nothing is left or the grouping or "万" cannot be read; what is left is
// not checked further: the engines' own readers do that.
std::optional<std::string> plainFigure(std::string_view typed, Figure figure,
                                       std::string_view decimalSeparator);

// A whole date in the forms people write it: 2021-7-27, 2021/07/27,
// 2021.7.27, 20210727, 2021年7月27日 (the 日 may be left off); full-width
// digits too, blanks around it. One separator throughout, a four-digit
// year, a real day. Nothing for anything else: no part is guessed.
std::optional<std::chrono::year_month_day> readDate(std::string_view typed);

} // namespace TypedInput
