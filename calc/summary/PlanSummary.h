#pragma once

#include "base/CentRound.h"
#include "base/Cents.h"
#include "base/Extended.h"
#include "contract/ContractPlan.h"
#include "schedule/RepaymentPlan.h"
#include "summary/PlanResults.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the customer's copy compares: a plan against the same loans without
// its events, and under the other method. Every figure is taken as the
// views show it, in whole cents after the display rounding, and every
// difference is worked out from those: the differences printed beside the
// figures add up to the cent.
namespace PlanSummary {

using ::Cents;

struct Figures
{
    // Nothing when no instalment falls due (结清 before the first).
    std::optional<Cents> firstInstalment;
    // The first instalment due after the plan's last event; nothing for a
    // plan without events, or when none is due after it (结清).
    std::optional<Cents> instalmentAfterLastEvent;
    std::optional<Cents> lastInstalment; // 末期月供: the plan's last instalment
    // 按合同入账's 当前月供: the first instalment due after the day the
    // figures are made, with every posting and repricing up to that day in
    // it; nothing when none is due after it.
    std::optional<Cents> currentInstalment;
    Cents totalInterest = 0;
    Cents totalPaid = 0; // the principal repaid and the interest
    Cents penalty = 0;   // 违约金 charged on the prepayments, not in totalPaid
    int instalments = 0;
    TDateTime lastDue = 0;
};

// 按期试算: a plan's schedule, with the period its last event follows (0
// when it has none).
Figures FiguresOf(const RepaymentPlan::Schedule &schedule, int lastEventPeriod);
int LastEventPeriod(const RepaymentPlan::Plan &plan);

// 按合同入账: the clerk's last event (the LPR's repricings come with the
// loan): its day, its loan, and whether it changes the instalment only from
// the next one (月供下期调整).
struct LastEvent
{
    Contract::Date date;
    int loan = 0;
    bool fromNextInstalment = false;
};
std::optional<LastEvent> LastEventOf(const ContractPlan::Plan &plan);

// 按合同入账: a plan's figures from each loan's own postings, as the loans
// may fall due on different days: an instalment is the sum of the loans'
// instalments of the same number, the instalments are the longer loan's.
// LoanFiguresOf: one loan's alone.
Figures FiguresOf(const ContractPlan::Result &result, const std::optional<LastEvent> &lastEvent);
// The same with the 当前月供 as of `today`.
Figures FiguresOf(const ContractPlan::Result &result, const std::optional<LastEvent> &lastEvent,
                  Contract::Date today);
Figures LoanFiguresOf(const ContractPlan::Result &result, std::size_t loan,
                      const std::optional<LastEvent> &lastEvent);

// 净节省: the interest saved less the 违约金 the plan adds.
Cents NetSaved(const Figures &without, const Figures &with);

struct Comparison
{
    Figures without; // the same loans without the plan's events
    Figures with;
    std::optional<Figures> otherMethod; // the plan under the other method, where it can run
    Cents savedInterest = 0;            // 节省利息: negative when the plan costs more
    Cents savedPaid = 0;
    Cents netSaved = 0; // 净节省: the interest saved less the 违约金 the plan adds
    std::optional<Cents> lowerFirstInstalment;
    std::optional<Cents> lowerInstalmentAfterLastEvent;
    std::optional<Cents> lowerCurrentInstalment;
    std::optional<Cents> lowerLastInstalment;
    int fewerInstalments = 0; // 少还期数
    // 按合同入账: the instalment named is the 当前月供 (then the 末期月供
    // where it differs), not the one after the last event, which later
    // repricings may change.
    bool byContract = false;
    // The plan without the clerk's events keeps the repricings its loans'
    // contracts bring (LPR＋加点).
    bool repricedWithoutEvents = false;
};
Comparison Compare(const Figures &without, const Figures &with,
                   const std::optional<Figures> &otherMethod);

// A plan's three results compared, the whole plan's (CompareResults) and,
// for two loans, each loan's own (CompareLoans; empty for one loan): what
// the 对比 tab and the customer's copy both show.
Comparison CompareResults(const RepaymentPlan::Plan &plan,
                          const PlanResults<RepaymentPlan::Result> &results);
Comparison CompareResults(const ContractPlan::Plan &plan,
                          const PlanResults<ContractPlan::Result> &results, Contract::Date today);
std::vector<Comparison> CompareLoans(const RepaymentPlan::Plan &plan,
                                     const PlanResults<RepaymentPlan::Result> &results);
std::vector<Comparison> CompareLoans(const ContractPlan::Plan &plan,
                                     const PlanResults<ContractPlan::Result> &results);

} // namespace PlanSummary
