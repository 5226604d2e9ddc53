#pragma once

#include "planner/period/PeriodEventsModel.h"
#include "planner/period/PeriodPenaltyFields.h"

#include <QDate>
#include <QString>

#include <vector>

// 按期试算's inputs as the clerk typed them, and its events: what a plan
// file keeps of them.
namespace PlanFile {

struct PeriodInputs
{
    QString commercialPrincipal, commercialRate, fundPrincipal, fundRate;
    QDate startDate;
    int periodCount = 1;
    int repayMethod = 0;
    std::vector<PeriodEventsModel::Event> events;
    PeriodPenaltyFields::Inputs penalties[2]; // 商业贷款, 公积金贷款
};

} // namespace PlanFile
