/*
 * Turns one repayment schedule into a printed section: heading, column header, a line for each
 * row, a rule and the totals.
 */
#include "PlanReport.h"

#include "ScheduleReport.h"

PagedReport::Section PlanScheduleSection(const QString &caption,
                                         const RepaymentPlan::Schedule &schedule)
{
    const QString &indent = ReportIndent;
    const QString rule = indent + QString(85, QLatin1Char('-'));

    PagedReport::Section section;
    section.heading = {indent + caption, QString()};
    section.columnHeader = {
        indent + QStringLiteral("期数    还款日期         月供本金     月供利息       月供额     "
                                "提前还款     剩余本金"),
        rule};
    QStringList &lines = section.lines;
    // The two extra are the closing rule and the totals line: 360 rows reserve 362.
    lines.reserve(qsizetype(schedule.rows.size()) + 2);
    for (const RepaymentPlan::Row &row : schedule.rows) {
        lines << ReportPeriodStart(row.periodNo, row.dueDate) +
                     ReportAmounts({row.principalPart, row.interestPart, row.payment, row.prepaid,
                                    row.remaining});
    }
    lines << rule;
    // Four amounts against the five of a row: 剩余本金 has no total, so the line ends one column
    // earlier.
    lines << ReportTotalsStart() + ReportAmounts({schedule.totalPrincipal, schedule.totalInterest,
                                                  schedule.totalPayment, schedule.totalPrepaid});
    return section;
}
