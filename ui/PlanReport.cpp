/*
 * Turns a repayment plan into the text lines of its report: title, the caller's header block,
 * column captions, one line a row and the totals. It calculates nothing: the totals come
 * ready-made from the schedule, and a plan without rows still gets its title, rules and totals
 * line.
 */
#include "PlanReport.h"

#include "DisplayText.h"

QStringList PlanReportLines(const QStringList &headerBlock, const RepaymentPlan::Schedule &schedule)
{
    const QString indent(5, QLatin1Char(' '));
    const QString titleIndent(21, QLatin1Char(' '));
    // 85 is the sum of the columns below: 3 + 2 + 15 + 2 for number and date, then five amounts of
    // 11 with four gaps of 2.
    const QString rule = indent + QString(85, QLatin1Char('-'));
    const QString gap(2, QLatin1Char(' '));

    QStringList lines;
    lines << QString();
    lines << titleIndent + QStringLiteral("中国Zelvane银行按揭贷款还款方案");
    lines << titleIndent + QString(30, QLatin1Char('='));
    for (const QString &line : headerBlock)
        lines << indent + line;
    lines << QString();
    lines << indent +
                 QStringLiteral("期数    还款日期         月供本金     月供利息       月供额     "
                                "提前还款     剩余本金");
    lines << rule;
    for (const RepaymentPlan::Row &row : schedule.rows) {
        lines << indent + PadLeft(QString::number(row.periodNo), 3) + gap +
                     PadRight(DateCell(row.dueDate), 15) + gap + MoneyField(row.principalPart, 11) +
                     gap + MoneyField(row.interestPart, 11) + gap + MoneyField(row.payment, 11) +
                     gap + MoneyField(row.prepaid, 11) + gap + MoneyField(row.remaining, 11);
    }
    lines << rule;
    lines << indent + QStringLiteral("合计") + QString(18, QLatin1Char(' ')) +
                 MoneyField(schedule.totalPrincipal, 11) + gap +
                 MoneyField(schedule.totalInterest, 11) + gap +
                 MoneyField(schedule.totalPayment, 11) + gap +
                 MoneyField(schedule.totalPrepaid, 11);
    return lines;
}
