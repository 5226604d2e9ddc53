#pragma once

#include "PagedReport.h"
#include "contract/ContractSchedule.h"

#include <QString>

// A 按合同入账 schedule as a section of the plan's printed pages: `caption`,
// the column header (repeated on every page), one line a posting — date,
// kind, amount paid, principal, interest, balance, rate, and how a split
// month's interest was counted — and the totals. Columns count GBK
// positions, as every report's.
PagedReport::Section ContractScheduleSection(const QString &caption,
                                             const Contract::Schedule &schedule);
