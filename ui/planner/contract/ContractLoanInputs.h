#pragma once

#include <QDate>
#include <QString>

// One loan of 按合同入账 as the clerk typed it: what a plan file keeps of
// the loan's form.
namespace PlanFile {

struct ContractLoanInputs
{
    QString principal, rate, spread;
    int rateMode = 0; // 0 固定利率, 1 LPR＋加点, 2 公积金利率
    int repricing = 0;
    QDate disbursed, firstDue;
    int tenor = 1;   // 0 1年期, 1 5年期以上: a plan saved before the choice was on the 5-year
    int home = 0;    // 0 首套, 1 二套
    int penalty = 0; // 违约金: 0 无, 1 按提前还款金额的百分比, 2 按N个月利息
    QString penaltyPercent;
    int penaltyMonths = 1;
    int penaltyWithin = 0;
    QString penaltyMinimum;
};

} // namespace PlanFile
