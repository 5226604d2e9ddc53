#pragma once

#include "PagedReport.h"
#include "base/ScheduleTable.h"
#include "contract/ContractPlan.h"
#include "schedule/RepaymentPlan.h"
#include "summary/PlanResults.h"
#include "summary/SummaryTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What leaves the counter: a plan as the customer takes it home. The summary
// first, then the whole plan's schedule and, for two loans, each loan's own;
// the same in the printed pages and the workbook, whatever the window shows.
struct CustomerCopy
{
    PagedReport pages;     // printed, and the PDF
    PlanWorkbook workbook; // "汇总", then a sheet for each schedule
    ScheduleTable table;   // the whole plan's schedule alone, for CSV
};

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

// 按期试算: the plan, its three results, and each loan's rate as typed.
CustomerCopy PeriodPlanCopy(const CopyHeading &heading, const RepaymentPlan::Plan &plan,
                            const PlanResults<RepaymentPlan::Result> &results,
                            const QStringList &rates);

// 按合同入账, likewise; the rates come from the contracts.
CustomerCopy ContractPlanCopy(const CopyHeading &heading, const ContractPlan::Plan &plan,
                              const PlanResults<ContractPlan::Result> &results);

// "LPR＋98BP（每年1月1日重定价，放款日5.63%）", or "4.90%" for a fixed rate.
std::string ContractRateText(const ContractPlan::Plan &plan, std::size_t loan);
