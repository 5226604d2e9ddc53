/*
 * Lays a schedule out as lines of fixed-width text: heading, column header, one line for each row,
 * then the totals between rule and end. Whether there is a penalty column is settled once, from
 * the schedule's total, and the header, rules, rows and totals all follow it, so the columns stay
 * in line.
 */
#include "planner/period/PlanReport.h"

#include "ScheduleReport.h"

PagedReport::Section PlanScheduleSection(const QString &caption,
                                         const RepaymentPlan::Schedule &schedule)
{
    const QString &indent = ReportIndent;
    // 违约金 only where a prepayment was charged it, after 提前还款, blank on
    // the rows that charge nothing.
    const bool penalty = schedule.totalPenalty != 0;
    // The penalty column is 13 characters wide, hence 85 + 13 = 98.
    const QString rule = indent + QString(penalty ? 98 : 85, QLatin1Char('-'));

    PagedReport::Section section;
    section.heading = {indent + caption, QString()};
    section.columnHeader = {
        indent +
            QStringLiteral("期数    还款日期         月供本金     月供利息       "
                           "月供额     提前还款") +
            (penalty ? QStringLiteral("       违约金") : QString()) +
            QStringLiteral("     剩余本金"),
        rule};
    QStringList &lines = section.lines;
    // Two more than the rows: the closing rule and the totals.
    lines.reserve(qsizetype(schedule.rows.size()) + 2);
    for (const RepaymentPlan::Row &row : schedule.rows) {
        QString line =
            ReportPeriodStart(row.periodNo, row.dueDate) +
            ReportAmounts({row.principalPart, row.interestPart, row.payment, row.prepaid});
        // Thirteen blanks hold the column's place, so the remaining principal stays under its
        // heading.
        if (penalty)
            line += row.penalty != 0 ? ReportAmounts({row.penalty}) : QString(13, QLatin1Char(' '));
        lines << line + ReportAmounts({row.remaining});
    }
    lines << rule;
    QString totals =
        ReportTotalsStart() + ReportAmounts({schedule.totalPrincipal, schedule.totalInterest,
                                             schedule.totalPayment, schedule.totalPrepaid});
    if (penalty)
        totals += ReportAmounts({schedule.totalPenalty});
    lines << totals;
    return section;
}
