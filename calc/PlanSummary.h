#pragma once

#include "ContractPlan.h"
#include "Extended.h"
#include "RepaymentPlan.h"

#include <cstdint>
#include <optional>

// What the customer's copy compares: a plan against the same loans without
// its events, and under the other method. Every figure is taken as the
// views show it, in whole cents after the display rounding, and every
// difference is worked out from those: the differences printed beside the
// figures add up to the cent.
namespace PlanSummary {

using Cents = std::int64_t;

struct Figures
{
    // Nothing when no instalment falls due (结清 before the first).
    std::optional<Cents> firstInstalment;
    // The first instalment due after the plan's last event; nothing for a
    // plan without events, or when none is due after it (结清).
    std::optional<Cents> instalmentAfterLastEvent;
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
Figures LoanFiguresOf(const ContractPlan::Result &result, std::size_t loan,
                      const std::optional<LastEvent> &lastEvent);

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
    int fewerInstalments = 0; // 少还期数
};
Comparison Compare(const Figures &without, const Figures &with,
                   const std::optional<Figures> &otherMethod);

// An amount as the views show it, in cents: CentRound's.
Cents ShownCents(Extended amount);

} // namespace PlanSummary
