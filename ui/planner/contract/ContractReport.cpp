#include "planner/contract/ContractReport.h"

#include "DisplayText.h"
#include "ScheduleReport.h"
#include "contract/ContractPlan.h"
#include "planner/events/ContractQt.h"

namespace {

QString Money(Contract::Cents amount)
{
    return PadLeft(
        QString::fromStdString(ContractPlan::MoneyText(amount, LocaleDecimalSeparator())), 13);
}

} // namespace

PagedReport::Section ContractScheduleSection(const QString &caption,
                                             const Contract::Schedule &schedule)
{
    const QString &indent = ReportIndent;
    // 违约金 after 利息, where any is charged.
    const bool penalty = schedule.totalPenalty != 0;
    const QString rule = indent + QString(penalty ? 117 : 104, QLatin1Char('-'));
    const auto penaltyText = [penalty](Contract::Cents amount, bool always) {
        if (!penalty)
            return QString();
        return amount != 0 || always ? Money(amount) : QString(13, QLatin1Char(' '));
    };

    PagedReport::Section section;
    section.heading = {indent + caption, QString()};
    section.columnHeader = {
        indent + PadLeft(QStringLiteral("期数"), 4) + QStringLiteral("  ") +
            PadRight(QStringLiteral("日期"), 16) + PadRight(QStringLiteral("类型"), 9) +
            PadLeft(QStringLiteral("还款额"), 13) + PadLeft(QStringLiteral("本金"), 13) +
            PadLeft(QStringLiteral("利息"), 13) +
            (penalty ? PadLeft(QStringLiteral("违约金"), 13) : QString()) +
            PadLeft(QStringLiteral("剩余本金"), 13) + QStringLiteral("  ") +
            PadRight(QStringLiteral("利率"), 10) + QStringLiteral("计息"),
        rule};
    QStringList &lines = section.lines;
    lines.reserve(qsizetype(schedule.rows.size()) + 2);
    for (const Contract::Posting &posting : schedule.rows) {
        // Only an instalment is one of the 期数: a prepayment or 结清 falls
        // between two of them, as the grid and the workbook show it.
        const QString period = posting.kind == Contract::Kind::Instalment
                                   ? QString::number(posting.period)
                                   : QString();
        lines << indent + PadLeft(period, 4) + QStringLiteral("  ") +
                     PadRight(ContractDateText(posting.date), 16) +
                     PadRight(QString::fromStdString(ContractPlan::KindText(posting.kind)), 9) +
                     Money(posting.payment) + Money(posting.principal) + Money(posting.interest) +
                     penaltyText(posting.penalty, false) + Money(posting.balance) +
                     QStringLiteral("  ") +
                     PadRight(posting.segments.empty()
                                  ? QString()
                                  : QString::fromStdString(ContractPlan::RateText(posting.rate)),
                              10) +
                     QString::fromStdString(ContractPlan::SegmentsText(posting));
    }
    lines << rule;
    lines << indent + PadRight(QStringLiteral("合计"), 31) + Money(schedule.totalPaid) +
                 Money(schedule.totalPrincipal) + Money(schedule.totalInterest) +
                 penaltyText(schedule.totalPenalty, true);
    return section;
}
