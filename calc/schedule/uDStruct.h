#pragma once

#include "base/DueDates.h"
#include "base/Extended.h"

#include <cstdint>
#include <vector>

// The program's single calculation state: the inputs of the latest
// calculation, its schedule and the three column sums. The window writes the
// inputs, the generators the schedule; the views read it.
namespace uDStruct {

struct RecYueGong
{
    std::int32_t PeriodNo = 0;
    TDateTime DueDate = 0;
    Extended PrincipalPart = 0;
    Extended InterestPart = 0;
    Extended Payment = 0;
    Extended Remaining = 0;
};

// Entry k is period k; entry 0 is not used.
using ArrYueGong = std::vector<RecYueGong>;

// The day of the month every instalment falls due on (see DueDates.h).
inline constexpr int DueDay = DueDayOfMonth;

extern ArrYueGong Schedule;
extern Extended Principal;
extern Extended AnnualRate; // percent per year
extern TDateTime StartDate;
extern std::int32_t PeriodCount;
extern std::int32_t RepayMethod; // 0 equal instalments, 1 decreasing instalments
extern Extended TotalPrincipal;
extern Extended TotalInterest;
extern Extended TotalPayment;

// Level annuity: every instalment has the same amount.
void CalcEqualInstalment();
// Equal principal shares with interest on the falling balance.
void CalcDecreasingInstalment();

} // namespace uDStruct
