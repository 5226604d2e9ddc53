/*
 * Builds a printed section out of padded strings. The columns line up only because the header, the
 * rows and the totals add up the same widths in the same order, so a width changed in one must
 * change in the others and in the rule. Whether the schedule's total penalty is zero decides once
 * if there is a 违约金 column, and every line follows that.
 */
#include "planner/contract/ContractReport.h"

#include "DisplayText.h"
#include "ScheduleReport.h"
#include "contract/ContractPlan.h"
#include "planner/events/ContractQt.h"

namespace {

// Every amount column is this wide.
constexpr int AmountWidth = 13;

} // namespace

PagedReport::Section ContractScheduleSection(const QString &caption,
                                             const Contract::Schedule &schedule)
{
    const QString &indent = ReportIndent;
    // 违约金 after 利息, where any is charged.
    const bool penalty = schedule.totalPenalty != 0;
    // 期数, its gap, 日期 and 类型 take 4 + 2 + 16 + 9 = 31; four amounts of 13 bring 83, the gap and 利率
    // 95, which leaves 9 for 计息. The penalty column adds 13: 117.
    const QString rule = indent + QString(penalty ? 117 : 104, QLatin1Char('-'));
    // Without a penalty column this adds nothing at all; with one, a row that has no penalty gets
    // 13 blanks, so its balance stays in place.
    const auto penaltyText = [penalty](Contract::Cents amount, bool always) {
        if (!penalty)
            return QString();
        return amount != 0 || always ? CentsField(amount, AmountWidth)
                                     : QString(AmountWidth, QLatin1Char(' '));
    };

    PagedReport::Section section;
    section.heading = {indent + caption, QString()};
    section.columnHeader = {
        indent + PadLeft(QStringLiteral("期数"), 4) + QStringLiteral("  ") +
            PadRight(QStringLiteral("日期"), 16) + PadRight(QStringLiteral("类型"), 9) +
            PadLeft(QStringLiteral("还款额"), AmountWidth) +
            PadLeft(QStringLiteral("本金"), AmountWidth) +
            PadLeft(QStringLiteral("利息"), AmountWidth) +
            (penalty ? PadLeft(QStringLiteral("违约金"), AmountWidth) : QString()) +
            PadLeft(QStringLiteral("剩余本金"), AmountWidth) + QStringLiteral("  ") +
            PadRight(QStringLiteral("利率"), 10) + QStringLiteral("计息"),
        rule};
    QStringList &lines = section.lines;
    // Two more than the postings: the closing rule and the totals.
    lines.reserve(qsizetype(schedule.rows.size()) + 2);
    for (const Contract::Posting &posting : schedule.rows) {
        // Only an instalment is one of the 期数: a prepayment or 结清 falls
        // between two of them, as the grid and the workbook show it.
        const QString period = posting.kind == Contract::Kind::Instalment
                                   ? QString::number(posting.period)
                                   : QString();
        // A posting without interest segments shows no rate, but the blank is still padded to 10.
        lines << indent + PadLeft(period, 4) + QStringLiteral("  ") +
                     PadRight(ContractDateString(posting.date), 16) +
                     PadRight(QString::fromStdString(ContractPlan::KindText(posting.kind)), 9) +
                     CentsField(posting.payment, AmountWidth) +
                     CentsField(posting.principal, AmountWidth) +
                     CentsField(posting.interest, AmountWidth) +
                     penaltyText(posting.penalty, false) +
                     CentsField(posting.balance, AmountWidth) + QStringLiteral("  ") +
                     PadRight(posting.segments.empty()
                                  ? QString()
                                  : QString::fromStdString(ContractPlan::RateText(posting.rate)),
                              10) +
                     QString::fromStdString(ContractPlan::SegmentsText(posting));
    }
    lines << rule;
    // 31 spans everything before the amounts, so each total falls under its own column. 剩余本金 has
    // none, and the line ends before it.
    lines << indent + PadRight(QStringLiteral("合计"), 31) +
                 CentsField(schedule.totalPaid, AmountWidth) +
                 CentsField(schedule.totalPrincipal, AmountWidth) +
                 CentsField(schedule.totalInterest, AmountWidth) +
                 penaltyText(schedule.totalPenalty, true);
    return section;
}
