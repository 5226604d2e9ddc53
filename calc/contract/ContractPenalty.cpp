#include "contract/ContractArithmetic.h"
#include "contract/ContractExtras.h"

#include <algorithm>

namespace Contract {

// 违约金 is charged on the principal a prepayment or 结清 repays, when its
// day comes before the 放款日 moved by the months it is limited to (none:
// always): a percentage of it, or months of interest on it at the day's
// rate, each rounded half up to the cent, then at least the minimum.
Cents penaltyOn(const Loan &loan, const Penalty &penalty, Date day, Cents repaid, RateUnits rate)
{
    if (penalty.kind != Penalty::Kind::PercentOfAmount &&
        penalty.kind != Penalty::Kind::MonthsOfInterest)
        return 0;
    if (penalty.onlyWithinMonths > 0 &&
        !(day < monthsLater(loan.disbursed, std::min(penalty.onlyWithinMonths, 12 * 2000))))
        return 0;
    // A repaid principal of at most 99 999 999 999 fen times 100 % or 24
    // months at 99.9999 % fits 64 bits; check refuses anything larger, and
    // an unchecked one is held in range.
    const Cents charged =
        penalty.kind == Penalty::Kind::PercentOfAmount
            ? divideHalfUp(repaid * std::clamp<RateUnits>(penalty.percent, 0, MaxPercent),
                           1'000'000)
            : divideHalfUp(repaid * rate * std::clamp(penalty.months, 0, MaxPenaltyMonths),
                           MonthDenominator);
    return std::max(charged, std::min(penalty.minimum, MaxPrincipal));
}

} // namespace Contract
