#pragma once

#include "DisplayText.h"
#include "PagedReport.h"
#include "base/ScheduleTable.h"
#include "contract/ContractSchedule.h"
#include "summary/ComparisonTable.h"
#include "summary/PlanAnnualRate.h"
#include "summary/PlanResults.h"
#include "summary/PlanSummary.h"
#include "summary/SummaryTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// What one use of the copy needs made: the pages (print, PDF) or the tables
// (workbook, CSV); the other part is left empty.
enum class CopyPart
{
    Pages,
    Tables,
};

// What the copy says besides the figures: whose it is, the day it is made,
// and the events as the events table describes them.
struct CopyHeading
{
    CopyPart part = CopyPart::Pages;
    QString customer; // as typed; blank for none
    QDate date;
    QStringList events;
    QString rounding; // 按合同入账's 取整 where the clerk chose other than the bank's usual
    Contract::Cents fee = 0; // 手续费, counted in the 年化利率
};

// One schedule of the copy, as the workbook and the pages take it.
struct CopySchedule
{
    std::string name;
    ScheduleTable table;
    PagedReport::Section section;
};

// A plan's copy before it is laid out: the summary's figures, then the
// whole plan's schedule where there are two loans and each loan's own.
struct CopySource
{
    SummaryInputs summary;
    CopyPart part = CopyPart::Pages;
    std::vector<CopySchedule> schedules;
};

// The summary's heading: title, customer, day and events.
SummaryInputs CopySummaryInputs(const CopyHeading &heading, const char *title, const char *basis);

// "还款计划：商业贷款"
QString CopyCaption(const std::string &name);

// The whole first where there are two loans, then each loan's own.
template <typename Schedule, typename Make>
std::vector<CopySchedule> CopySchedules(const Schedule &combined,
                                        const std::vector<Schedule> &perLoan, Make make)
{
    std::vector<std::pair<std::string, const Schedule *>> shown;
    if (perLoan.size() > 1)
        shown.emplace_back("合计", &combined);
    for (std::size_t loan = 0; loan < perLoan.size(); ++loan)
        shown.emplace_back(RepaymentPlan::LoanName(int(loan)), &perLoan[loan]);
    std::vector<CopySchedule> schedules;
    for (const auto &[name, schedule] : shown)
        schedules.push_back(make(name, *schedule));
    return schedules;
}

// The comparison, the whole's and each loan's, with the other method's
// heading: as the planner's 对比 tab shows them.
template <typename Plan, typename Result, typename Name>
void CopyComparison(SummaryInputs &inputs, PlanSummary::Comparison comparison, const Plan &plan,
                    const PlanResults<Result> &results, Name loanName)
{
    inputs.comparison = std::move(comparison);
    inputs.otherMethod = OtherMethodHeading(plan);
    const std::vector<PlanSummary::Comparison> loans = PlanSummary::CompareLoans(plan, results);
    for (std::size_t loan = 0; loan < loans.size(); ++loan)
        inputs.perLoan.push_back({loanName(int(loan)), loans[loan]});
}

// Each compared plan's 年化利率 with the 手续费, and the fee where there is one.
template <typename Plan, typename Result>
void CopyAnnualRates(SummaryInputs &inputs, const Plan &plan, const PlanResults<Result> &results,
                     Contract::Cents fee)
{
    inputs.annualRates = SummaryInputs::AnnualRates{
        PlanAnnualRate::of(plan, results.withoutEvents, fee),
        PlanAnnualRate::of(plan, results.plan, fee),
        results.otherMethod ? PlanAnnualRate::of(plan, *results.otherMethod, fee)
                            : std::optional<Solve::AnnualRate>()};
    if (fee > 0)
        inputs.fee = CentsText(fee, LocaleDecimalSeparator());
}
