#pragma once

#include "Extended.h"

#include <QStringList>

// The fixed-layout report of the schedule in the calculation state: title,
// the inputs as typed, the column header, one line a period and the totals.
// Its columns count GBK positions, which the report's font shows as equal
// widths; the same lines are shown, printed and exported.
QStringList ScheduleReportLines(const QString &principalTyped, const QString &rateTyped,
                                TDateTime startDate, int repayMethod);

// The typed text without surrounding blanks and control characters.
QString StrippedText(const QString &typed);
