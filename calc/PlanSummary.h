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
    Cents firstInstalment = 0;
    // The first instalment due after the plan's last event; nothing for a
    // plan without events, or when none is due after it (结清).
    std::optional<Cents> instalmentAfterLastEvent;
    Cents totalInterest = 0;
    Cents totalPaid = 0; // the principal repaid and the interest
    int instalments = 0;
    TDateTime lastDue = 0;
};

// 按期试算: a plan's schedule, with the period its last event follows (0
// when it has none).
Figures FiguresOf(const RepaymentPlan::Schedule &schedule, int lastEventPeriod);
int LastEventPeriod(const RepaymentPlan::Plan &plan);

// 按合同入账: a plan's postings, with the day of its last event (the
// clerk's; the LPR's repricings come with the loan).
Figures FiguresOf(const Contract::Schedule &schedule, std::optional<Contract::Date> lastEvent);
std::optional<Contract::Date> LastEventDate(const ContractPlan::Plan &plan);

struct Comparison
{
    Figures without; // the same loans without the plan's events
    Figures with;
    std::optional<Figures> otherMethod; // the plan under the other method, where it can run
    Cents savedInterest = 0;            // 节省利息: negative when the plan costs more
    Cents savedPaid = 0;
    Cents lowerFirstInstalment = 0;
    std::optional<Cents> lowerInstalmentAfterLastEvent;
    int fewerInstalments = 0; // 少还期数
};
Comparison Compare(const Figures &without, const Figures &with,
                   const std::optional<Figures> &otherMethod);

// An amount as the views show it, in cents: CentRound's.
Cents ShownCents(Extended amount);

// The day number of a contract date.
TDateTime DayNumber(Contract::Date date);

} // namespace PlanSummary
