/*
 * Decides, for one cell of the planner's event table, which editor it opens, what that editor
 * offers and what the cell shows. The model calls with an event, a column and a role; nothing is
 * kept between calls but fixed lists of choice texts. A choice travels as an index into its list,
 * so each list's order must match the value that ValueOf turns into an index and that the model's
 * setEventData turns back. EditorOf and ValueOf test the kind alike: where a column does not
 * apply, no editor opens and, a payoff's amount aside, the cell is blank.
 */
#include "planner/contract/ContractEventCells.h"

#include "DisplayText.h"
#include "planner/events/ContractQt.h"

using ContractPlan::EventKind;
using EventCells::Editor;

namespace ContractEventCells {

const QStringList &KindNames()
{
    // Indexed by int(EventKind): setEventData casts the editor's index straight back to a kind, so
    // a new kind needs its text at the position of its value.
    static const QStringList names = {QStringLiteral("调整利率"), QStringLiteral("调整加点"),
                                      QStringLiteral("提前还款"), QStringLiteral("结清"),
                                      QStringLiteral("定期提前还款")};
    return names;
}

const QStringList &LoanNames()
{
    // The index is the event's loan number, 0 or 1; the loan form takes its box titles from the
    // same LoanName.
    static const QStringList names = {QString::fromStdString(ContractPlan::LoanName(0)),
                                      QString::fromStdString(ContractPlan::LoanName(1))};
    return names;
}

const QStringList &AdjustNames()
{
    static const QStringList names = {QStringLiteral("减少月供"), QStringLiteral("缩短期限")};
    return names;
}

const QStringList &InstalmentNames()
{
    static const QStringList names = {QStringLiteral("本期调整"), QStringLiteral("下期调整")};
    return names;
}

const QStringList &RecomputeNames()
{
    // Index 1 is Recompute::WithPeriodInterest and index 0 FromPeriodStart, as setEventData and
    // setRepricingData read them back.
    static const QStringList names = {QStringLiteral("按期初余额"),
                                      QStringLiteral("按本期实计利息")};
    return names;
}

bool IsRateKind(EventKind kind)
{
    // The model leans on this too: a rate kind starts with FromPeriodStart, and moving an event
    // across this line clears its typed amount.
    return kind == EventKind::RateChange || kind == EventKind::SpreadChange;
}

// A prepayment that brings the choice of 减少月供 or 缩短期限.
bool Adjusts(EventKind kind)
{
    return kind == EventKind::Prepayment || kind == EventKind::Recurring;
}

QString AmountHint(EventKind kind)
{
    switch (kind) {
    case EventKind::RateChange:
        return QStringLiteral("新年利率（%）");
    case EventKind::SpreadChange:
        return QStringLiteral("新加点（BP）");
    case EventKind::Recurring:
        return QStringLiteral("每次金额（元）；日期为首次日期");
    default:
        return QStringLiteral("金额（元）");
    }
}

QVariant Choice(const QStringList &names, int index, int role)
{
    if (role == Qt::EditRole)
        return index;
    // value() gives an empty string for an index outside the list, where operator[] would not
    // allow one.
    return names.value(index);
}

// Which editor a cell of `event` opens: none where the column does not apply.
Editor EditorOf(const ContractEventsModel::Event &event, int column)
{
    const bool payOff = event.kind == EventKind::PayOff;
    switch (column) {
    case ContractEventsModel::KindColumn:
    case ContractEventsModel::LoanColumn:
        return Editor::Choice;
    case ContractEventsModel::DateColumn:
        return Editor::Date;
    case ContractEventsModel::AmountColumn:
        return payOff ? Editor::None : Editor::Amount;
    case ContractEventsModel::AdjustColumn:
        return Adjusts(event.kind) ? Editor::Choice : Editor::None;
    case ContractEventsModel::InstalmentColumn:
        return IsRateKind(event.kind) ? Editor::Choice : Editor::None;
    case ContractEventsModel::RecomputeColumn:
        return payOff ? Editor::None : Editor::Choice;
    case ContractEventsModel::EveryColumn:
    case ContractEventsModel::CountColumn:
        return event.kind == EventKind::Recurring ? Editor::Integer : Editor::None;
    default:
        return Editor::None;
    }
}

// The range of a whole number's editor: every 1 to 120 months, 1 to 999 times.
QVariant RangeOf(int column, int role)
{
    if (column != ContractEventsModel::EveryColumn && column != ContractEventsModel::CountColumn)
        return {};
    if (role == EventCells::MinimumRole)
        return 1;
    // Any role but MinimumRole gets the maximum; eventData passes only these two.
    return column == ContractEventsModel::EveryColumn ? 120 : 999;
}

QStringList ChoicesOf(int column)
{
    switch (column) {
    case ContractEventsModel::KindColumn:
        return KindNames();
    case ContractEventsModel::LoanColumn:
        return LoanNames();
    case ContractEventsModel::AdjustColumn:
        return AdjustNames();
    case ContractEventsModel::InstalmentColumn:
        return InstalmentNames();
    default:
        return RecomputeNames();
    }
}

// The text a cell shows (DisplayRole) or its editor starts from (EditRole).
QVariant ValueOf(const ContractEventsModel::Event &event, int column, int role)
{
    switch (column) {
    case ContractEventsModel::KindColumn:
        return Choice(KindNames(), int(event.kind), role);
    case ContractEventsModel::LoanColumn:
        return Choice(LoanNames(), event.loan, role);
    case ContractEventsModel::DateColumn:
        // Refused text comes back under both roles, so the cell shows what was typed and the
        // editor opens on it for correction.
        if (event.refusedDate)
            return *event.refusedDate;
        return role == Qt::EditRole ? QVariant(event.date)
                                    : QVariant(ContractDateString(ToContractDate(event.date)));
    case ContractEventsModel::AmountColumn:
        // Only the display is replaced: EditRole still gives the typed text, which an event
        // changed from prepayment to payoff keeps.
        return event.kind == EventKind::PayOff && role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("全部余额"))
                   : QVariant(event.amount);
    case ContractEventsModel::AdjustColumn:
        if (!Adjusts(event.kind))
            return {};
        return Choice(AdjustNames(), event.adjust == Contract::Adjust::ShortenTerm ? 1 : 0, role);
    case ContractEventsModel::InstalmentColumn:
        if (!IsRateKind(event.kind))
            return {};
        return Choice(InstalmentNames(), event.fromNextInstalment ? 1 : 0, role);
    case ContractEventsModel::RecomputeColumn:
        if (event.kind == EventKind::PayOff)
            return {};
        return Choice(RecomputeNames(),
                      event.recompute == Contract::Recompute::WithPeriodInterest ? 1 : 0, role);
    case ContractEventsModel::EveryColumn:
        if (event.kind != EventKind::Recurring)
            return {};
        // With everyMonths at 12 the cell shows 12个月, while the integer editor gets the bare 12.
        return role == Qt::EditRole ? QVariant(event.everyMonths)
                                    : QVariant(QStringLiteral("%1个月").arg(event.everyMonths));
    case ContractEventsModel::CountColumn:
        if (event.kind != EventKind::Recurring)
            return {};
        return role == Qt::EditRole ? QVariant(event.count)
                                    : QVariant(QStringLiteral("%1次").arg(event.count));
    default:
        return {};
    }
}

} // namespace ContractEventCells
