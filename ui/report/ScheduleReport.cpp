/*
 * Builds the schedule report as text lines in fixed columns. The inputs come from the parameters,
 * but periods and totals are read from shared state in uDStruct, so the schedule must already be
 * calculated from those same inputs. The helpers return fragments whose widths must agree.
 */
#include "ScheduleReport.h"

#include "DisplayText.h"
#include "base/NumberText.h"
#include "base/ScheduleTable.h"
#include "schedule/uDStruct.h"

#include <string>

QString StrippedText(const QString &typed)
{
    return QString::fromStdString(std::string(TrimBlanks(typed.toStdString())));
}

// Built during static initialisation, so initialisers of globals in other source files must not
// depend on it.
const QString ReportIndent(5, QLatin1Char(' '));

QStringList ReportTitleLines(const QString &title)
{
    const QString titleIndent(21, QLatin1Char(' '));
    return {QString(), titleIndent + title, titleIndent + QString(30, QLatin1Char('='))};
}

QString ReportPeriodStart(int periodNo, TDateTime dueDate)
{
    return ReportIndent + PadLeft(QString::number(periodNo), 3) + QStringLiteral("  ") +
           PadRight(DateString(dueDate), 15);
}

QString ReportAmounts(std::initializer_list<Extended> amounts)
{
    QString text;
    for (const Extended amount : amounts)
        text += QStringLiteral("  ") + ShownMoneyField(amount, 11);
    return text;
}

// Takes 5 + 4 + 16 = 25 positions, as a period start does with 5 + 3 + 2 + 15, so the totals fall
// under their columns.
QString ReportTotalsStart()
{
    // With the gap before the first amount, 18 spaces after "合计".
    return ReportIndent + QStringLiteral("合计") + QString(16, QLatin1Char(' '));
}

QStringList ScheduleReportLines(const QString &principalTyped, const QString &rateTyped,
                                TDateTime startDate, int repayMethod)
{
    using namespace uDStruct;

    const QString &indent = ReportIndent;
    // 72 is a period line without its indent: 20 for number and date, then four amounts of 2 + 11.
    const QString rule = indent + QString(72, QLatin1Char('-'));

    QStringList lines = ReportTitleLines(QStringLiteral("中国Zelvane银行按揭贷款客户期供表"));
    lines << indent + QStringLiteral("按揭本金: ") + StrippedText(principalTyped) +
                 QStringLiteral("元");
    lines << indent + QStringLiteral("贷款利率: ") + StrippedText(rateTyped) +
                 QStringLiteral("% （年利率）");
    lines << indent + QStringLiteral("起贷日  : ") + DateString(startDate);
    lines << indent + QStringLiteral("还款方式: ") +
                 QString::fromStdString(RepayMethodName(repayMethod));
    lines << QString();
    lines << indent +
                 QStringLiteral("期数    还款日期         月供本金     月供利息       月供额     "
                                "剩余本金");
    lines << rule;
    // Periods count from 1, so slot 0 is skipped; with PeriodCount 0 the two rules simply follow
    // each other.
    for (int k = 1; k <= PeriodCount; ++k) {
        const RecYueGong &entry = Schedule[static_cast<std::size_t>(k)];
        lines << ReportPeriodStart(entry.PeriodNo, entry.DueDate) +
                     ReportAmounts(
                         {entry.PrincipalPart, entry.InterestPart, entry.Payment, entry.Remaining});
    }
    lines << rule;
    lines << ReportTotalsStart() + ReportAmounts({TotalPrincipal, TotalInterest, TotalPayment});
    return lines;
}
