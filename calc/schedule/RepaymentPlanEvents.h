#pragma once

// The 按期试算 engine's events as its messages name them, and in the order a
// loan meets them.

#include "schedule/RepaymentPlan.h"

#include <algorithm>
#include <string>
#include <vector>

namespace RepaymentPlan {

// A series' prepayments beyond this many are never made.
constexpr int MaxRecurringCount = 999;

// "第12期后".
std::string PeriodText(int period);
// An event as a message names it: its kind, its loan (left out where the
// loan does not exist) and the period it follows.
std::string Describe(const char *kind, int loan, int afterPeriod, bool loanExists = true);
std::string Describe(const Prepayment &p, bool loanExists = true);
std::string Describe(const RateChange &c, bool loanExists = true);
std::string Describe(const RecurringPrepayment &r, bool loanExists = true);
// The refusal of an event that follows the loan's last period.
std::string NoPeriodLeft(const std::string &event);

// Whether the plan holds any event for `loan`.
bool HasEvents(const Plan &plan, int loan);

// The events of `loan`, by the period they follow; those of one period keep
// the order they were given in.
template <typename Event>
std::vector<const Event *> EventsOf(const std::vector<Event> &all, int loan)
{
    std::vector<const Event *> events;
    for (const Event &event : all) {
        if (event.loan == loan)
            events.push_back(&event);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event *a, const Event *b) {
        return a->afterPeriod < b->afterPeriod;
    });
    return events;
}

} // namespace RepaymentPlan
