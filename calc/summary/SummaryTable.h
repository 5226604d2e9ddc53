#pragma once

#include "base/ScheduleTable.h"
#include "contract/Solve.h"
#include "summary/PlanSummary.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The summary of the customer's copy as one table value: its printed page
// and its workbook's "汇总" sheet both read it, so that a figure can never
// differ between them.

struct SummaryLoan
{
    std::string name; // "商业贷款"
    PlanSummary::Cents principal = 0;
    std::string rate; // "4.9%", "LPR＋98BP（每年1月1日重定价）"
    int periods = 0;
    std::string method; // "按月等额还款"
    TDateTime firstDue = 0;
    TDateTime lastDue = 0;
};

struct SummaryInputs
{
    std::string title;
    std::string customer; // may be empty: then no line names one
    TDateTime copyDate = 0;
    std::string basis; // "按期试算"
    std::vector<SummaryLoan> loans;
    std::vector<std::string> events; // as the events table describes them
    PlanSummary::Comparison comparison;
    std::string otherMethod; // the heading of the other method's column
    // For two loans, each loan's own plan against the same loan without it:
    // a loan's shorter term is lost in the whole, which ends with the other.
    struct LoanSaving
    {
        std::string name;
        PlanSummary::Comparison comparison;
    };
    std::vector<LoanSaving> perLoan;
    // The 年化利率 of each plan compared: two rows of the comparison, by
    // compound and by simple interest, where given. With a 手续费 (its
    // amount, as shown), a line says it.
    struct AnnualRates
    {
        std::optional<Solve::AnnualRate> without, with, otherMethod;
    };
    std::optional<AnnualRates> annualRates;
    std::string fee;
};

struct SummaryTable
{
    std::string title;
    std::string customer;             // "客户：…", or empty for no such line
    std::vector<std::string> heading; // "制表日期：…", "计息口径：…"
    std::vector<std::string> loanHeader;
    std::vector<std::vector<TableCell>> loans;
    std::string eventsCaption;
    std::vector<std::string> events; // numbered; "（无）" when there are none
    std::vector<std::string> comparisonHeader;
    // A label, then the figures without the plan, with it, the difference
    // (what the plan saves) and under the other method; "—" where there is
    // no figure.
    std::vector<std::vector<TableCell>> comparison;
    // 节省利息 and 少还期数 in words, the whole's and then each loan's, and
    // what the columns mean.
    std::vector<std::string> notes;
};

// The customer line, "客户：…", or nothing for an empty name.
std::string CustomerLine(const std::string &customer);

SummaryTable MakeSummaryTable(const SummaryInputs &inputs, std::string_view decimalSeparator);

// The workbook of a plan: "汇总", then each schedule on a sheet of its own.
struct PlanSheet
{
    std::string name;    // "合计", "商业贷款", "公积金贷款"
    std::string caption; // "还款计划：合计"
    ScheduleTable table;
};

struct PlanWorkbook
{
    SummaryTable summary;
    std::vector<PlanSheet> schedules;
};
