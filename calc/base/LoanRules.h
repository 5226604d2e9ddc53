#pragma once

#include "base/Extended.h"
#include "base/IntPower.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules of the counter's loans that the main window, the planner and the
// exports share, each stated once.
namespace LoanRules {

// What the counter lends: the ranges every input is checked against.
inline constexpr Extended MinPrincipal = 0.01L;
inline constexpr Extended MaxPrincipal = 999999999.0L;
inline constexpr Extended MinAnnualRate = 0.01L; // percent per year
inline constexpr Extended MaxAnnualRate = 99.0L;
inline constexpr int MinPeriods = 1;
inline constexpr int MaxPeriods = 999;

inline bool InRange(Extended value, Extended low, Extended high)
{
    return value >= low && value <= high; // false for NaN too
}

// The monthly rate of an annual rate in percent.
inline Extended MonthlyRate(Extended annualPercent)
{
    return annualPercent / 1200;
}

// A level annuity of `principal` over `months` at `monthlyRate`: the
// instalment, and the principal part of the first one. Each next principal
// part is the last times 1 + r: grown that way rather than taken as the
// instalment less the interest, the rounding errors of the balance are not
// fed back and amplified month by month.
struct Annuity
{
    Extended instalment = 0;
    Extended share = 0;
};

inline Annuity LevelAnnuity(Extended principal, Extended monthlyRate, std::uint32_t months)
{
    const Extended b = IntPower(1 + monthlyRate, months);
    return {((principal * monthlyRate) * b) / (b - 1), (principal * monthlyRate) / (b - 1)};
}

// The schedule's columns, as the grid, the report and every export head them;
// a plan has a column for its prepayments before the balance.
inline constexpr std::array<const char *, 6> ScheduleColumns = {"期数",     "还款日期", "月供本金",
                                                                "月供利息", "月供额",   "剩余本金"};
inline constexpr std::array<const char *, 7> PlanColumns = {
    "期数", "还款日期", "月供本金", "月供利息", "月供额", "提前还款", "剩余本金"};
// 按合同入账 shows every posting with its kind, the rate and how its interest was counted.
inline constexpr std::array<const char *, 9> ContractColumns = {
    "期数", "日期", "类型", "还款额", "本金", "利息", "剩余本金", "利率", "计息"};

// The two methods as the planner names them in either 计息口径, index 0 the
// equal instalments and 1 the equal principal shares: the names the banks'
// contracts use. The main window keeps the names its clerks know.
inline constexpr std::array<const char *, 2> PlannerMethodNames = {"等额本息", "等额本金"};
// "改为等额本金": the comparison's column for the other method of `method`.
inline std::string OtherMethodHeading(int method)
{
    return std::string("改为") + PlannerMethodNames[method == 0 ? 1 : 0];
}

// A plan lends one or two loans: 商业贷款 first, 公积金贷款 second. Their
// names, and the refusal of a plan with none or more.
inline std::string LoanName(int loan)
{
    if (loan == 0)
        return "商业贷款";
    if (loan == 1)
        return "公积金贷款";
    return "第" + std::to_string(static_cast<long long>(loan) + 1) + "笔贷款";
}
inline std::optional<std::string> LoanCountProblem(std::size_t loans)
{
    if (loans == 0)
        return "请输入商业贷款本金！";
    if (loans > 2)
        return "最多只能有商业贷款和公积金贷款两笔贷款！";
    return std::nullopt;
}

// The messages for an amount left blank or not a number in its range, such
// as "请输入本金！" and "请正确输入本金！".
inline std::string BlankMessage(std::string_view field)
{
    return "请输入" + std::string(field) + "！";
}
inline std::string WrongMessage(std::string_view field)
{
    return "请正确输入" + std::string(field) + "！";
}

} // namespace LoanRules
