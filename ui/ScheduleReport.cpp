/*
 * Lays out the schedule held in uDStruct's shared state as report lines. Rows and totals come from
 * that state, while principal, rate, start date and method come from the caller, so the
 * calculation must have run on those same inputs first. The state is only read here.
 */
#include "ScheduleReport.h"

#include "DisplayText.h"
#include "NumberText.h"
#include "ScheduleTable.h"
#include "uDStruct.h"

#include <string>

QString StrippedText(const QString &typed)
{
    // The std::string made from `typed` lives to the end of the full expression, so the trimmed
    // result is copied before it goes.
    return QString::fromStdString(std::string(TrimBlanks(typed.toStdString())));
}

QStringList ScheduleReportLines(const QString &principalTyped, const QString &rateTyped,
                                TDateTime startDate, int repayMethod)
{
    using namespace uDStruct;

    const QString indent(5, QLatin1Char(' '));
    const QString titleIndent(21, QLatin1Char(' '));
    const QString rule = indent + QString(72, QLatin1Char('-'));
    const QString gap(2, QLatin1Char(' '));

    QStringList lines;
    lines << QString();
    lines << titleIndent + QStringLiteral("中国Zelvane银行按揭贷款客户期供表");
    lines << titleIndent + QString(30, QLatin1Char('='));
    lines << indent + QStringLiteral("按揭本金: ") + StrippedText(principalTyped) +
                 QStringLiteral("元");
    lines << indent + QStringLiteral("贷款利率: ") + StrippedText(rateTyped) +
                 QStringLiteral("% （年利率）");
    lines << indent + QStringLiteral("起贷日  : ") + DateCell(startDate);
    lines << indent + QStringLiteral("还款方式: ") +
                 QString::fromStdString(RepayMethodName(repayMethod));
    lines << QString();
    lines << indent +
                 QStringLiteral("期数    还款日期         月供本金     月供利息       月供额     "
                                "剩余本金");
    lines << rule;
    // Periods count from 1, so entry 0 is passed over; with PeriodCount 0 the report has no rows.
    for (int k = 1; k <= PeriodCount; ++k) {
        const RecYueGong &entry = Schedule[static_cast<std::size_t>(k)];
        lines << indent + PadLeft(QString::number(entry.PeriodNo), 3) + gap +
                     PadRight(DateCell(entry.DueDate), 15) + gap +
                     MoneyField(entry.PrincipalPart, 11) + gap +
                     MoneyField(entry.InterestPart, 11) + gap + MoneyField(entry.Payment, 11) +
                     gap + MoneyField(entry.Remaining, 11);
    }
    lines << rule;
    // 合计 fills 4 positions, and 18 spaces bring it to the 22 (3 + 2 + 15 + 2) where the principal
    // column starts.
    lines << indent + QStringLiteral("合计") + QString(18, QLatin1Char(' ')) +
                 MoneyField(TotalPrincipal, 11) + gap + MoneyField(TotalInterest, 11) + gap +
                 MoneyField(TotalPayment, 11);
    return lines;
}
