/*
 * Turns the reason a solver gave no answer into the one sentence shown to the customer, in most
 * cases with what to change. Answered gives an empty string, so a caller can tell from the text
 * alone that there is nothing to say.
 */
#include "contract/Solve.h"

namespace Solve {

std::string whyText(Why why)
{
    // There is no default on purpose of coverage: compilers that warn about unhandled enumerators
    // then point here when Why grows.
    switch (why) {
    case Why::Answered:
        return {};
    case Why::PlanRefused:
        return "方案本身有误，请先按方案下方的提示改正后再求解！";
    case Why::BudgetNotPositive:
        return "每月还款额须大于0元，请重新输入！";
    case Why::BudgetBelowInterest:
        return "预算不足以支付首期利息，请提高每月还款额！";
    case Why::OverBudgetAt999:
        return "即使分999期，月供仍超出预算，请提高每月还款额或减少贷款本金！";
    case Why::AlreadyEnds:
        return "按现有方案已在目标之前还清，无需再提前还款！";
    case Why::OnlyPayOff:
        return "只有当日一次结清才能如期还清，请选择结清或推迟还清目标！";
    case Why::StartOutOfRange:
        return "提前还款须在放款之后、最后一期之前，请重新选择提前还款的时间！";
    case Why::LaterPrepayment:
        return "方案中已有在该时间或之后的提前还款，请先删除该笔提前还款或改早求解的时间！";
    case Why::TargetBeforeStart:
        return "还清目标早于提前还款的时间，请推迟还清目标！";
    case Why::LaterRateChange:
        return "方案中有在还清目标之后的利率调整，提前还清后无法执行，请先删除该调整！";
    case Why::FeeNotBelowPrincipal:
        return "手续费须小于贷款本金，请改小手续费！";
    case Why::NothingPaid:
        return "方案中没有任何还款，无法计算年化利率！";
    }
    return {};
}

} // namespace Solve
