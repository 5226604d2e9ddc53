#pragma once

#include "contract/ContractSchedule.h"

#include <cstddef>
#include <vector>

// One loan of a plan as the contract engine takes it. Check and Calculate
// both build it here, so that what is checked is exactly what is run.
namespace ContractPlan {

// The plan, declared in ContractPlan.h, whose functions are built on these.
struct Plan;
using Contract::RateUnits;

// The 加点 the window takes, in rate units: -9999 BP to 9999 BP.
inline constexpr RateUnits MaxSpread = 9999 * 100;

struct EngineInputs
{
    Contract::Loan loan; // a floating loan's rate as the quotes set it on the 放款日
    std::vector<Contract::RateChange> changes;
    std::vector<Contract::Prepayment> prepayments;
    Contract::Extras extras; // recurring prepayments and 违约金
};

bool LoanExists(const Plan &plan, int loan);

// What Contract::check asks of the loan itself before any event. Only such
// a loan is handed to the engine: the limits keep its arithmetic in 64 bits
// and its walk within 999 periods.
bool LoanFieldsValid(const Contract::Loan &loan);

// A floating loan's contract with the 加点 changes of its events.
Contract::Floating FloatingOf(const Plan &plan, std::size_t loan);

// The loan with its rate on the 放款日: loan.rate, the quotes' for a
// floating loan, the 公积金 table's for a 公积金 loan (0 before its first row).
Contract::Loan EngineLoan(const Plan &plan, std::size_t loan);

// Every rate change of a floating or 公积金 loan (its repricings and its
// 加点 changes) with the clerk's options; nothing for a fixed loan or one
// whose fields are wrong.
std::vector<Contract::RateChange> RepricingsOf(const Plan &plan, std::size_t loan);

EngineInputs InputsOf(const Plan &plan, std::size_t loan);

} // namespace ContractPlan
