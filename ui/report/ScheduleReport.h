#pragma once

#include "base/Extended.h"

#include <QStringList>

#include <initializer_list>

// The fixed-layout report of the schedule in the calculation state: title,
// the inputs as typed, the column header, one line a period and the totals.
// Its columns count GBK positions, which the report's font shows as equal
// widths; the same lines are shown, printed and exported.
QStringList ScheduleReportLines(const QString &principalTyped, const QString &rateTyped,
                                TDateTime startDate, int repayMethod);

// The pieces of the fixed layout every report shares: the title block, a
// period line's number and due date ("     %3s  %-15s"), its amounts
// ("  %11.2f" each) and the start of the totals line.
QStringList ReportTitleLines(const QString &title);
QString ReportPeriodStart(int periodNo, TDateTime dueDate);
QString ReportAmounts(std::initializer_list<Extended> amounts);
QString ReportTotalsStart();
extern const QString ReportIndent;

// The typed text without surrounding blanks and control characters.
QString StrippedText(const QString &typed);
