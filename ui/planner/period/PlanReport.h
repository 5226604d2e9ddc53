#pragma once

#include "PagedReport.h"
#include "schedule/RepaymentPlan.h"

#include <QString>

// A plan's schedule as a section of its printed pages: `caption`, the
// columns of the main report with 提前还款 added (repeated on every page),
// one line a period and the totals.
PagedReport::Section PlanScheduleSection(const QString &caption,
                                         const RepaymentPlan::Schedule &schedule);
