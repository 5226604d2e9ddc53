#pragma once

#include "RepaymentPlan.h"

#include <QStringList>

// The plan's fixed-layout report: the title, the header block the planner
// writes (loans, start, term, method and the events), then the schedule in
// the columns of the main report with 提前还款 added, and the totals.
QStringList PlanReportLines(const QStringList &headerBlock,
                            const RepaymentPlan::Schedule &schedule);
