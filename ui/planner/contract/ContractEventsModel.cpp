/*
 * Keeps the event table as two runs of rows: the clerk's events, then the repricings the plan
 * brings. A row below m_events.size() is an event; any other is the repricing at that row less the
 * size. Edits enter through setData and end in edited(). Options set on a repricing go to
 * m_choices, keyed by loan and date, and show in its row only once setRepricings delivers new
 * rows; addTo hands them to the plan with the events. Typed figures stay text until addTo or a
 * description reads them, so that a wrong one can be corrected.
 */
#include "planner/contract/ContractEventsModel.h"

#include "planner/contract/ContractEventCells.h"

#include "DisplayText.h"
#include "ScheduleReport.h"
#include "TypedDateEdit.h"
#include "base/LoanRules.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventCells.h"
#include "planner/events/PlannerFigures.h"

#include <algorithm>
#include <utility>

using ContractPlan::EventKind;
using EventCells::Editor;
using namespace ContractEventCells;

namespace {

// What a repricing's rate cell shows while the plan is refused.
QString StaleRateText()
{
    return QStringLiteral("未更新");
}

} // namespace

// The titles stand in the order of the Column enum, one for each column before ColumnCount.
ContractEventsModel::ContractEventsModel(QObject *parent)
    : EventTableModel({QStringLiteral("类型"), QStringLiteral("贷款"), QStringLiteral("日期"),
                       QStringLiteral("金额/利率/加点"), QStringLiteral("方式"),
                       QStringLiteral("月供调整"), QStringLiteral("重算"),
                       QStringLiteral("每隔（月）"), QStringLiteral("次数")},
                      parent)
{}

// The new row goes in front of the repricings, whose row numbers all rise by one. Returns the new
// event's row.
int ContractEventsModel::appendEvent(EventKind kind, const QDate &date)
{
    Event event;
    event.kind = kind;
    event.date = date;
    // A rate change starts by recomputing from the period's opening balance, a payment with the
    // interest of the period; setEventData applies the same defaults when the kind crosses between
    // the two.
    event.recompute = IsRateKind(kind) ? Contract::Recompute::FromPeriodStart
                                       : Contract::Recompute::WithPeriodInterest;
    const int row = int(m_events.size());
    beginInsertRows({}, row, row);
    m_events.push_back(event);
    endInsertRows();
    emit edited();
    return row;
}

void ContractEventsModel::removeEvent(int row)
{
    // isRepricing() is true for every row from m_events.size() up, so this also turns away a row
    // past the end.
    if (row < 0 || isRepricing(row))
        return;
    beginRemoveRows({}, row, row);
    m_events.erase(m_events.begin() + row);
    endRemoveRows();
    emit edited();
}

void ContractEventsModel::removeAll()
{
    beginResetModel();
    m_events.clear();
    m_repricings.clear();
    // The choices go too, or a later plan with a repricing of the same loan and day would take
    // them up. Neither this method nor setEvents emits edited(); both only reset the model.
    m_choices.clear();
    endResetModel();
}

void ContractEventsModel::setEvents(std::vector<Event> events,
                                    std::vector<ContractPlan::RepricingChoice> choices)
{
    beginResetModel();
    m_events = std::move(events);
    // The old plan's repricings are dropped; such rows come back with the next setRepricings,
    // while the saved choices wait in m_choices.
    m_repricings.clear();
    m_choices = std::move(choices);
    endResetModel();
}

void ContractEventsModel::setRepricings(std::vector<ContractPlan::Repricing> repricings)
{
    // Rows are added or dropped at the end only, so that an editor open on
    // one of the clerk's rows stays where it is.
    const int first = int(m_events.size());
    // With 3 events, going from 2 repricings to 4 inserts rows 5 and 6; going from 4 to 1 removes
    // rows 4 to 6.
    const int before = int(m_repricings.size()), after = int(repricings.size());
    if (after < before) {
        beginRemoveRows({}, first + after, first + before - 1);
        m_repricings.resize(std::size_t(after));
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, first + before, first + after - 1);
        // Blank rows only keep rowCount() true to the announced insertion; the figures arrive with
        // the move below, and dataChanged has the views read them again.
        m_repricings.resize(std::size_t(after));
        endInsertRows();
    }
    m_repricings = std::move(repricings);
    if (after > 0)
        emit dataChanged(index(first, 0), index(first + after - 1, ColumnCount - 1));
}

void ContractEventsModel::setRepricingRatesCurrent(bool current)
{
    if (current == m_repricingRatesCurrent)
        return;
    m_repricingRatesCurrent = current;
    const int first = int(m_events.size());
    if (!m_repricings.empty())
        emit dataChanged(index(first, AmountColumn), index(rowCount() - 1, AmountColumn));
}

// Matches by loan and date, not by row, so a choice outlives a rebuilt list of repricings. The
// pointer goes into m_choices and holds only until that vector grows or shrinks; null means that
// no choice is stored for that day.
ContractPlan::RepricingChoice *ContractEventsModel::choiceFor(int loan, const Contract::Date &date)
{
    for (ContractPlan::RepricingChoice &choice : m_choices) {
        if (choice.loan == loan && choice.date == date)
            return &choice;
    }
    return nullptr;
}

// Stops at the first event that cannot be read. Events before it have by then been appended to
// plan, so on false the plan is incomplete and problem holds the message to show.
bool ContractEventsModel::addTo(ContractPlan::Plan &plan, std::string &problem) const
{
    const std::string separator = LocaleDecimalSeparator();
    for (const Event &event : m_events) {
        if (event.refusedDate) {
            // The row's place comes from the element's address within the vector: the third event
            // is 2 from the start and is named 第3行. The row number stands in for the date, which
            // cannot be read.
            const int row = int(&event - m_events.data()) + 1;
            problem = QStringLiteral("第%1行的%2：")
                          .arg(row)
                          .arg(KindNames().value(int(event.kind)))
                          .toStdString() +
                      TypedDateEdit::wrongMessage(QStringLiteral("日期")).toStdString();
            return false;
        }
        ContractPlan::Event e;
        e.kind = event.kind;
        e.loan = event.loan;
        e.date = ToContractDate(event.date);
        e.fromNextInstalment = event.fromNextInstalment;
        e.recompute = event.recompute;
        e.adjust = event.adjust;
        const std::string what = Contract::chineseDate(e.date) + " 的" +
                                 KindNames().value(int(event.kind)).toStdString() + "：";
        e.everyMonths = event.everyMonths;
        e.count = event.count;
        bool read = true;
        if (event.kind == EventKind::Prepayment || event.kind == EventKind::Recurring) {
            const std::optional<Contract::Cents> amount = ContractPlan::ReadCents(
                PlainFigure(event.amount, TypedInput::Figure::Amount), separator);
            // Zero is refused along with unreadable text, since a prepayment must pay something.
            read = amount && *amount > 0;
            e.amount = amount.value_or(0);
            if (!read) {
                problem = what + LoanRules::WrongMessage(event.kind == EventKind::Recurring
                                                             ? "每次金额（元，至多两位小数）"
                                                             : "金额（元，至多两位小数）");
            }
        } else if (event.kind == EventKind::RateChange) {
            const std::optional<Contract::RateUnits> rate = ContractPlan::ReadPercent(
                PlainFigure(event.amount, TypedInput::Figure::Percent), separator);
            read = rate.has_value();
            e.rate = rate.value_or(0);
            if (!read)
                problem = what + LoanRules::WrongMessage("新年利率（%，至多四位小数）");
        } else if (event.kind == EventKind::SpreadChange) {
            const std::optional<Contract::RateUnits> spread = ContractPlan::ReadBasisPoints(
                PlainFigure(event.amount, TypedInput::Figure::BasisPoints), separator);
            read = spread.has_value();
            // The spread travels in the same field as a rate; e.kind tells which of them it is.
            e.rate = spread.value_or(0);
            if (!read)
                problem = what + LoanRules::WrongMessage("新加点（-9999～9999BP）");
        }
        // A payoff passes with read still true: no figure is read, whatever text its amount still
        // holds.
        if (!read)
            return false;
        plan.events.push_back(e);
    }
    // Every stored choice is handed over, also one whose repricing is not among the present rows.
    plan.repricingChoices = m_choices;
    return true;
}

QString ContractEventsModel::describe(int row) const
{
    QStringList parts;
    // Blank cells, such as the adjust column of a rate change, are left out. A recurring event
    // every 12 months reads 每12个月 here, where the cell itself shows 12个月.
    for (int column = KindColumn; column < ColumnCount; ++column) {
        QString text = index(row, column).data().toString();
        if (text.isEmpty())
            continue;
        // Figures as the plan read them, each with its unit, and the options
        // named as a sentence would name them.
        if (column == AmountColumn)
            text = figureText(row);
        else if (column == InstalmentColumn)
            text = QStringLiteral("月供") + text;
        else if (column == EveryColumn)
            text = QStringLiteral("每") + text;
        parts << text;
    }
    return parts.join(QStringLiteral("  "));
}

// Unlike the cell, this gives the figure with its meaning and unit. A repricing's rate is withheld
// here too while it is not current.
QString ContractEventsModel::figureText(int row) const
{
    if (isRepricing(row)) {
        if (!m_repricingRatesCurrent)
            return StaleRateText();
        return QStringLiteral("新年利率") +
               QString::fromStdString(ContractPlan::RateText(
                   m_repricings[std::size_t(row) - m_events.size()].change.rate));
    }
    const Event &event = m_events[std::size_t(row)];
    switch (event.kind) {
    case EventKind::RateChange:
        return QStringLiteral("新年利率") + CopyFigure(event.amount, TypedInput::Figure::Percent);
    case EventKind::SpreadChange:
        return QStringLiteral("新加点") + CopyFigure(event.amount, TypedInput::Figure::BasisPoints);
    case EventKind::PayOff:
        return QStringLiteral("全部余额");
    case EventKind::Recurring:
        return QStringLiteral("每次") + CopyFigure(event.amount, TypedInput::Figure::Amount) +
               QStringLiteral("元");
    default:
        return CopyFigure(event.amount, TypedInput::Figure::Amount) + QStringLiteral("元");
    }
}

QStringList ContractEventsModel::describeInDateOrder() const
{
    std::vector<std::pair<QDate, int>> rows;
    for (int row = 0; row < rowCount(); ++row) {
        // An event with refused date text sorts by its date field, which that text left unchanged.
        rows.emplace_back(
            isRepricing(row)
                ? ToQDate(m_repricings[std::size_t(row) - m_events.size()].change.effective)
                : m_events[std::size_t(row)].date,
            row);
    }
    // On one day the clerk's event comes before the repricing, as in the table.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList lines;
    for (const auto &[date, row] : rows)
        lines << describe(row);
    return lines;
}

int ContractEventsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_events.size() + m_repricings.size());
}

QVariant ContractEventsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Amounts and rates stand aligned right, as in every grid of figures.
    if (role == Qt::TextAlignmentRole && index.column() == AmountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    const std::size_t row = std::size_t(index.row());
    if (row < m_events.size())
        return eventData(m_events[row], index.column(), role);
    return repricingData(m_repricings[row - m_events.size()], index.column(), role);
}

QVariant ContractEventsModel::eventData(const Event &event, int column, int role) const
{
    if (role == EventCells::EditorRole)
        return int(EditorOf(event, column));
    if (role == EventCells::ChoicesRole)
        return ChoicesOf(column);
    if (role == EventCells::MinimumRole || role == EventCells::MaximumRole)
        return RangeOf(column, role);
    if (role == Qt::ToolTipRole && column == AmountColumn)
        return AmountHint(event.kind);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return ValueOf(event, column, role);
}

QVariant ContractEventsModel::repricingData(const ContractPlan::Repricing &repricing, int column,
                                            int role) const
{
    const Contract::RateChange &change = repricing.change;
    // Only the two options can be changed; loan, date and rate follow from the plan.
    // setRepricingData refuses the other columns as well.
    if (role == EventCells::EditorRole)
        return int(column == InstalmentColumn || column == RecomputeColumn ? Editor::Choice
                                                                           : Editor::None);
    if (role == EventCells::ChoicesRole)
        return column == InstalmentColumn ? InstalmentNames() : RecomputeNames();
    if (role == Qt::ToolTipRole) {
        return repricing.fund
                   ? QStringLiteral("公积金利率调整带来的利率变化；可改其月供调整和重算方式")
                   : QStringLiteral("LPR带来的利率变化；可改其月供调整和重算方式");
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case KindColumn:
        return repricing.fund ? QStringLiteral("公积金重定价") : QStringLiteral("LPR重定价");
    case LoanColumn:
        return LoanNames().value(repricing.loan);
    case DateColumn:
        return ContractDateString(change.effective);
    case AmountColumn:
        if (!m_repricingRatesCurrent)
            return StaleRateText();
        return QString::fromStdString(ContractPlan::RateText(change.rate));
    case InstalmentColumn:
        return Choice(InstalmentNames(), change.fromNextInstalment ? 1 : 0, role);
    case RecomputeColumn:
        return Choice(RecomputeNames(),
                      change.recompute == Contract::Recompute::WithPeriodInterest ? 1 : 0, role);
    default:
        return {};
    }
}

bool ContractEventsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const std::size_t row = std::size_t(index.row());
    const bool done = row < m_events.size() ? setEventData(m_events[row], index.column(), value)
                                            : setRepricingData(m_repricings[row - m_events.size()],
                                                               index.column(), value);
    // A refused value leaves without signals, so edited() tells only of values that were taken.
    if (!done)
        return false;
    // A 加点 change on a repricing day makes one rate change with the
    // repricing; the options the clerk sets on the 加点 row are then that
    // change's, replacing a choice left on the repricing's row.
    if (row < m_events.size() &&
        (index.column() == InstalmentColumn || index.column() == RecomputeColumn)) {
        const Event &event = m_events[row];
        if (event.kind == EventKind::SpreadChange && !event.refusedDate) {
            const Contract::Date day = ToContractDate(event.date);
            // Both loan and day must match: the other loan's choice for the same day stays. With
            // refused date text the event's day is not known, so the block is skipped then.
            std::erase_if(m_choices, [&](const ContractPlan::RepricingChoice &choice) {
                return choice.loan == event.loan && choice.date == day;
            });
        }
    }
    // The whole row is repainted because a new kind changes which of the other cells apply.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    emit edited();
    return true;
}

bool ContractEventsModel::setEventData(Event &event, int column, const QVariant &value)
{
    const int choice = value.toInt();
    switch (column) {
    case KindColumn: {
        // The clamp keeps the cast within the enum: 9 becomes Recurring, -1 the kind valued 0.
        const auto kind = EventKind(std::clamp(choice, 0, int(EventKind::Recurring)));
        // A figure in yuan cannot serve as a rate, nor the reverse, so crossing between them
        // clears it. Going from prepayment to recurring keeps both the amount and the recompute
        // option.
        if (IsRateKind(kind) != IsRateKind(event.kind)) {
            event.amount.clear();
            event.recompute = IsRateKind(kind) ? Contract::Recompute::FromPeriodStart
                                               : Contract::Recompute::WithPeriodInterest;
        }
        event.kind = kind;
        return true;
    }
    case LoanColumn:
        event.loan = std::clamp(choice, 0, 1);
        return true;
    case DateColumn: {
        // A date typed into the cell is read whole; what is not one is kept
        // as typed, for the calculation to refuse and the clerk to correct.
        std::optional<QDate> date;
        // The value may be a QDate or typed text. An invalid QDate is turned away before anything
        // in the event is changed; text that is no date is kept instead.
        if (value.typeId() == QMetaType::QDate) {
            if (!value.toDate().isValid())
                return false;
            date = value.toDate();
        } else {
            date = TypedDateEdit::readDate(value.toString());
        }
        // Cleared first, so that a good date also ends an earlier refusal. On a refusal event.date
        // keeps its former value.
        event.refusedDate.reset();
        if (date)
            event.date = *date;
        else
            event.refusedDate = value.toString().left(64);
        return true;
    }
    case AmountColumn:
        // Only cut to length, not checked: addTo reads it and words the message.
        event.amount = value.toString().left(EventCells::AmountMaxLength);
        return true;
    case AdjustColumn:
        event.adjust =
            choice == 1 ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
        return true;
    case InstalmentColumn:
        event.fromNextInstalment = choice == 1;
        return true;
    case RecomputeColumn:
        event.recompute = choice == 1 ? Contract::Recompute::WithPeriodInterest
                                      : Contract::Recompute::FromPeriodStart;
        return true;
    case EveryColumn:
        event.everyMonths = std::clamp(choice, 1, 120);
        return true;
    case CountColumn:
        event.count = std::clamp(choice, 1, 999);
        return true;
    default:
        return false;
    }
}

bool ContractEventsModel::setRepricingData(const ContractPlan::Repricing &repricing, int column,
                                           const QVariant &value)
{
    if (column != InstalmentColumn && column != RecomputeColumn)
        return false;
    ContractPlan::RepricingChoice *choice = choiceFor(repricing.loan, repricing.change.effective);
    if (!choice) {
        // A new choice starts from the options now in force, so that setting one keeps the other.
        // With 本期调整 and WithPeriodInterest shown, picking 下期调整 stores true and WithPeriodInterest.
        m_choices.push_back({repricing.loan, repricing.change.effective,
                             repricing.change.fromNextInstalment, repricing.change.recompute});
        // Taken after push_back, which may move the vector's elements.
        choice = &m_choices.back();
    }
    if (column == InstalmentColumn)
        choice->fromNextInstalment = value.toInt() == 1;
    else
        choice->recompute = value.toInt() == 1 ? Contract::Recompute::WithPeriodInterest
                                               : Contract::Recompute::FromPeriodStart;
    return true;
}
