#pragma once

#include "base/ScheduleTable.h"

#include <QStringList>

// The fixed-layout report of a reconciliation: title, the loan and the
// summary line, the rules found, then one line a row with the bank's and the
// contract's figures and the difference. Columns count GBK positions.
QStringList ReconcileReportLines(const ScheduleTable &table, const QStringList &rules);
