#include "PlanReport.h"

#include "ScheduleReport.h"

QStringList PlanReportLines(const QStringList &headerBlock, const RepaymentPlan::Schedule &schedule)
{
    const QString &indent = ReportIndent;
    const QString rule = indent + QString(85, QLatin1Char('-'));

    QStringList lines = ReportTitleLines(QStringLiteral("中国Zelvane银行按揭贷款还款方案"));
    for (const QString &line : headerBlock)
        lines << indent + line;
    lines << QString();
    lines << indent +
                 QStringLiteral("期数    还款日期         月供本金     月供利息       月供额     "
                                "提前还款     剩余本金");
    lines << rule;
    for (const RepaymentPlan::Row &row : schedule.rows) {
        lines << ReportPeriodStart(row.periodNo, row.dueDate) +
                     ReportAmounts({row.principalPart, row.interestPart, row.payment, row.prepaid,
                                    row.remaining});
    }
    lines << rule;
    lines << ReportTotalsStart() + ReportAmounts({schedule.totalPrincipal, schedule.totalInterest,
                                                  schedule.totalPayment, schedule.totalPrepaid});
    return lines;
}
