/*
 * Keeps a list of loan events as plain rows and serves them to a table view, to a repayment plan
 * and as lines of text. Edits enter through setData, which clamps numbers, adjusts the fields that
 * depend on one another and announces the change; data answers with the text, editor, choices and
 * limits of each cell. An event stores the period it follows, not a date: dates are worked out
 * from the start date when shown, and a typed date is turned back into a period. A date that
 * cannot be placed is kept as text beside the unchanged period, so refusal should be asked before
 * addTo is used. Adding, removing or editing a row emits edited, while replacing or clearing the
 * list and moving the start date do not.
 */
#include "planner/period/PeriodEventsModel.h"

#include "DisplayText.h"
#include "QDateDays.h"
#include "ScheduleReport.h"
#include "TypedDateEdit.h"
#include "base/DueDates.h"
#include "base/LoanRules.h"
#include "base/OleDate.h"
#include "planner/events/EventCells.h"
#include "planner/events/PlannerFigures.h"

#include <algorithm>

using EventCells::Editor;

namespace {

using TypedInput::Figure;

// These two limits are used twice, as the maximum offered to the cell editor in data and as the
// clamp in setData; both must use the same value or the editor would accept numbers that are then
// cut.
constexpr int MaxEveryPeriods = 120;
constexpr int MaxRecurringCount = 999;

// The kind's number is its place in kindNames; a number outside the list gives an empty text.
QString KindName(PeriodEventsModel::Kind kind)
{
    return PeriodEventsModel::kindNames().value(int(kind));
}

// A prepayment that brings the choice of 减少月供 or 缩短期限; only a
// one-off one is also a 结清.
bool Adjusts(PeriodEventsModel::Kind kind)
{
    return kind != PeriodEventsModel::Kind::RateChange;
}

} // namespace

// The headings stand in the order of the Column enum, one for each value before ColumnCount; a new
// column needs its heading at the same place.
PeriodEventsModel::PeriodEventsModel(QObject *parent)
    : EventTableModel({QStringLiteral("类型"), QStringLiteral("贷款"), QStringLiteral("第几期后"),
                       QStringLiteral("还款日期"), QStringLiteral("金额/新年利率"),
                       QStringLiteral("方式"), QStringLiteral("每隔（期）"),
                       QStringLiteral("次数")},
                      parent)
{}

// The place in this list is the value stored in Event::loan, which setData keeps to 0 or 1.
QStringList PeriodEventsModel::loanNames()
{
    return {QString::fromStdString(RepaymentPlan::LoanName(0)),
            QString::fromStdString(RepaymentPlan::LoanName(1))};
}

// Must stay in the order of the Kind enum, since the choice made in the cell comes back as a place
// in this list and is cast to Kind.
QStringList PeriodEventsModel::kindNames()
{
    return {QStringLiteral("提前还款"), QStringLiteral("利率调整"), QStringLiteral("定期提前还款")};
}

// Must stay in the order of the Choice enum. 结清 has to remain last: data cuts the list just before
// it for a recurring series, and setData lowers the upper limit by the same reasoning.
QStringList PeriodEventsModel::choiceNames()
{
    return {QStringLiteral("缩短期限"), QStringLiteral("减少月供"), QStringLiteral("结清")};
}

// The rows need not be in period order, so all of them are searched for the latest: with events
// after periods 36 and 12 the new one follows 37. At MaxPeriods it stays there, sharing the period
// with the earlier event. The other fields keep the defaults of Event, and the new row's number is
// returned.
int PeriodEventsModel::addEvent(Kind kind)
{
    Event event;
    event.kind = kind;
    // After the first period, or the one after the latest event.
    event.afterPeriod = LoanRules::MinPeriods;
    for (const Event &earlier : m_events)
        event.afterPeriod =
            std::max(event.afterPeriod, std::min(earlier.afterPeriod + 1, LoanRules::MaxPeriods));
    const int row = rowCount();
    // The row is announced before the vector grows and closed after it, as Qt requires for views
    // to keep their indexes right; edited comes last, when listeners can already read the new
    // event.
    beginInsertRows({}, row, row);
    m_events.push_back(event);
    endInsertRows();
    emit edited();
    return row;
}

void PeriodEventsModel::removeEvent(int row)
{
    // A row outside the list, such as -1 for no selection, changes nothing and emits nothing.
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_events.erase(m_events.begin() + row);
    endRemoveRows();
    emit edited();
}

void PeriodEventsModel::removeAll()
{
    beginResetModel();
    m_events.clear();
    endResetModel();
}

// The events are stored as given, without the clamping setData does, so periods, loans, choices
// and counts must already be in range. Views are reset, and selections and open editors go with
// the old rows.
void PeriodEventsModel::setEvents(std::vector<Event> events)
{
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

void PeriodEventsModel::setStartDate(TDateTime startDate)
{
    if (startDate == m_startDate)
        return;
    // No event is altered: each keeps its period and only the date shown for it moves, so the date
    // column alone is repainted. An empty list is skipped because it has no last row to name.
    m_startDate = startDate;
    if (!m_events.empty())
        emit dataChanged(index(0, DateColumn), index(rowCount() - 1, DateColumn));
}

// Appends to the plan's lists and clears none of them, so the plan should arrive without earlier
// events. An event whose date was refused still goes in, at the period it had before that date was
// typed.
void PeriodEventsModel::addTo(RepaymentPlan::Plan &plan) const
{
    for (const Event &event : m_events) {
        if (event.kind == Kind::RateChange) {
            plan.rateChanges.push_back(
                {event.loan, event.afterPeriod, FigureOrNaN(event.amount, Figure::Percent)});
            continue;
        }
        if (event.kind == Kind::Recurring) {
            // A series has no 结清, so any choice other than 减少月供 counts as shortening the term.
            plan.recurring.push_back({event.loan, event.afterPeriod, event.everyPeriods,
                                      event.count, FigureOrNaN(event.amount, Figure::Amount),
                                      event.choice == LowerChoice
                                          ? RepaymentPlan::Adjustment::LowerInstalment
                                          : RepaymentPlan::Adjustment::ShortenTerm});
            continue;
        }
        // For 结清 the marker PayOffAmount replaces the typed amount, which may still be in the row
        // from before the choice was made and is not read.
        const bool payOff = event.choice == PayOffChoice;
        plan.prepayments.push_back(
            {event.loan, event.afterPeriod,
             payOff ? RepaymentPlan::PayOffAmount : FigureOrNaN(event.amount, Figure::Amount),
             event.choice == LowerChoice ? RepaymentPlan::Adjustment::LowerInstalment
                                         : RepaymentPlan::Adjustment::ShortenTerm});
    }
}

// The row is not checked and must exist. The date is that of the stored period, even while a
// refused date is shown in the table. For 结清 the amount is left out.
QString PeriodEventsModel::describe(int row) const
{
    const Event &event = m_events[static_cast<std::size_t>(row)];
    const bool recurring = event.kind == Kind::Recurring;
    QString line = KindName(event.kind) + QStringLiteral("  ") + loanNames().value(event.loan) +
                   (recurring ? QStringLiteral("  首次") : QStringLiteral("  ")) +
                   QStringLiteral("第%1期后（").arg(event.afterPeriod) +
                   dueDateText(event.afterPeriod) + QStringLiteral("）  ");
    if (event.kind == Kind::RateChange)
        return line + QStringLiteral("新年利率") + CopyFigure(event.amount, Figure::Percent);
    if (recurring)
        return line +
               QStringLiteral("每隔%1期  %2次  每次").arg(event.everyPeriods).arg(event.count) +
               CopyFigure(event.amount, Figure::Amount) + QStringLiteral("元  ") +
               choiceNames().value(event.choice);
    if (event.choice != PayOffChoice)
        line += CopyFigure(event.amount, Figure::Amount) + QStringLiteral("元  ");
    return line + choiceNames().value(event.choice);
}

QStringList PeriodEventsModel::describeInPeriodOrder() const
{
    // Row numbers are sorted instead of the events, because describe takes a row and the table
    // must keep its order. Events after periods 24, 12 and 24 give rows 1, 0, 2.
    std::vector<int> rows(m_events.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = int(row);
    // A series by its first period; events after the same period as typed.
    std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
        return m_events[std::size_t(a)].afterPeriod < m_events[std::size_t(b)].afterPeriod;
    });
    QStringList lines;
    for (const int row : rows)
        lines << describe(row);
    return lines;
}

// Period 1 is the walk's starting date and each later period is one step on, so period 3 takes two
// steps. The walk starts afresh on each call, which makes the cost grow with the period.
TDateTime PeriodEventsModel::dueDate(int period) const
{
    DueDateWalk due(m_startDate);
    for (int k = 1; k < period; ++k)
        due.advance();
    return due.current();
}

QString PeriodEventsModel::dueDateText(int afterPeriod) const
{
    return DateString(dueDate(afterPeriod));
}

std::optional<int> PeriodEventsModel::periodOn(TDateTime date) const
{
    DueDateWalk due(m_startDate);
    // Before the first due date there is no period to follow.
    if (due.current() > date)
        return std::nullopt;
    int period = 1;
    // The walk looks one due date ahead and stops when that one is past the date. With due dates
    // 20 January, 20 February and 20 March, 5 March stops at the third and gives period 2, while
    // 20 March itself gives 3. A date beyond the last period gives MaxPeriods.
    for (; period < LoanRules::MaxPeriods; ++period) {
        due.advance();
        if (due.current() > date)
            break;
    }
    return period;
}

// Reports the first row with a refused date and stops there, so several are corrected one after
// another. Rows are counted from 1 in the message.
std::optional<std::string> PeriodEventsModel::refusal() const
{
    for (std::size_t row = 0; row < m_events.size(); ++row) {
        const Event &event = m_events[row];
        if (!event.refusedDate)
            continue;
        const QString what = QStringLiteral("第%1行的%2：").arg(row + 1).arg(KindName(event.kind));
        // The kept text is read again to tell the two causes apart: text that is no date gets the
        // general message, and a real date must have fallen before the first due date, which is
        // then named.
        const std::optional<QDate> typed = TypedDateEdit::readDate(*event.refusedDate);
        if (!typed)
            return (what + TypedDateEdit::wrongMessage(QStringLiteral("日期"))).toStdString();
        return (what + QStringLiteral("%1在首期还款日（%2）之前，请改为该日或之后的日期！")
                           .arg(TypedDateEdit::dateText(*typed), dueDateText(1)))
            .toStdString();
    }
    return std::nullopt;
}

// Rows have no children, so a valid parent has none to count.
int PeriodEventsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_events.size());
}

// Decides per event whether a cell can be edited at all: the choice cell is closed for a rate
// change, the interval and count for anything but a series, and the amount for a one-off 结清.
QVariant PeriodEventsModel::editorOf(const Event &event, int column) const
{
    switch (column) {
    case KindColumn:
    case LoanColumn:
    case AdjustmentColumn:
        return int(!Adjusts(event.kind) && column == AdjustmentColumn ? Editor::None
                                                                      : Editor::Choice);
    case EveryColumn:
    case CountColumn:
        return int(event.kind == Kind::Recurring ? Editor::Integer : Editor::None);
    case PeriodColumn:
        return int(Editor::Integer);
    case DateColumn:
        return int(Editor::Date);
    case AmountColumn:
        return int(event.kind == Kind::Prepayment && event.choice == PayOffChoice ? Editor::None
                                                                                  : Editor::Amount);
    default:
        return int(Editor::None);
    }
}

// What the editor of a cell starts from; nothing where it starts from the
// text shown.
std::optional<QVariant> PeriodEventsModel::editValue(const Event &event, int column) const
{
    switch (column) {
    case KindColumn:
        return int(event.kind);
    case LoanColumn:
        return event.loan;
    case EveryColumn:
        return event.everyPeriods;
    case CountColumn:
        return event.count;
    case PeriodColumn:
        return event.afterPeriod;
    case DateColumn: {
        // The refused text goes back to the editor, so that the clerk corrects what was typed and
        // does not start from the old period's date.
        if (event.refusedDate)
            return *event.refusedDate;
        const CivilDate due = DecodeDate(dueDate(event.afterPeriod));
        return QDate(due.Year, int(due.Month), int(due.Day));
    }
    case AmountColumn:
        return event.amount;
    case AdjustmentColumn:
        return event.choice;
    default:
        return std::nullopt;
    }
}

// Cells that mean nothing for the event's kind show an empty text, although the field behind them
// keeps its value and shows again if the kind is changed back.
QVariant PeriodEventsModel::displayValue(const Event &event, int column) const
{
    const bool prepayment = event.kind == Kind::Prepayment;
    const bool recurring = event.kind == Kind::Recurring;
    switch (column) {
    case KindColumn:
        return KindName(event.kind);
    case LoanColumn:
        return loanNames().value(event.loan);
    case PeriodColumn:
        return event.afterPeriod;
    case DateColumn:
        return event.refusedDate ? *event.refusedDate : dueDateText(event.afterPeriod);
    case AmountColumn:
        // The kind is tested as well as the choice: a 结清 turned into a rate change keeps
        // PayOffChoice, and its new rate would otherwise be hidden behind 全部余额.
        if (prepayment && event.choice == PayOffChoice)
            return QStringLiteral("全部余额");
        return event.amount;
    case AdjustmentColumn:
        return Adjusts(event.kind) ? choiceNames().value(event.choice) : QString();
    case EveryColumn:
        return recurring ? QStringLiteral("%1期").arg(event.everyPeriods) : QString();
    case CountColumn:
        return recurring ? QStringLiteral("%1次").arg(event.count) : QString();
    default:
        return {};
    }
}

QVariant PeriodEventsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Amounts and rates stand aligned right, as in every grid of figures.
    if (role == Qt::TextAlignmentRole && index.column() == AmountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    const Event &event = m_events[static_cast<std::size_t>(index.row())];
    const bool prepayment = event.kind == Kind::Prepayment;
    const bool recurring = event.kind == Kind::Recurring;
    switch (role) {
    case EventCells::EditorRole:
        return editorOf(event, index.column());
    case EventCells::ChoicesRole:
        if (index.column() == KindColumn)
            return kindNames();
        if (index.column() == LoanColumn)
            return loanNames();
        // A series pays what it says each time; it is not a 结清.
        return recurring ? choiceNames().mid(0, PayOffChoice) : choiceNames();
    // One minimum serves every number cell; the maximum below differs by column.
    case EventCells::MinimumRole:
        return LoanRules::MinPeriods;
    case EventCells::MaximumRole:
        if (index.column() == EveryColumn)
            return MaxEveryPeriods;
        if (index.column() == CountColumn)
            return MaxRecurringCount;
        return LoanRules::MaxPeriods;
    case Qt::ToolTipRole:
        if (index.column() == AmountColumn) {
            if (recurring)
                return QStringLiteral("每次金额（元）；第几期后为首次");
            return prepayment ? QStringLiteral("金额（元）") : QStringLiteral("新年利率（%）");
        }
        return {};
    // The editor gets the raw value where there is one, such as 12 for an interval shown as 12期. A
    // column without one falls through to its displayed text.
    case Qt::EditRole:
        if (std::optional<QVariant> value = editValue(event, index.column()))
            return *value;
        [[fallthrough]];
    case Qt::DisplayRole:
        return displayValue(event, index.column());
    default:
        return {};
    }
}

void PeriodEventsModel::takeKind(Event &event, const QModelIndex &index, const QVariant &value)
{
    // A number outside the enum is clamped before the cast, so Kind holds one of its three values.
    const auto kind = Kind(std::clamp(value.toInt(), 0, int(Kind::Recurring)));
    // A rate is not an amount: the figure typed for the other goes.
    if ((kind == Kind::RateChange) != (event.kind == Kind::RateChange))
        event.amount.clear();
    // Assigned only after the comparison above, which needs the old kind. Going between a one-off
    // and a recurring prepayment keeps the amount; going to or from a rate change clears it, so
    // 100000 yuan never turns into a rate.
    event.kind = kind;
    // A series cannot be a 结清, so that choice falls back to 缩短期限; data no longer offers it and
    // setData would not accept it.
    if (kind == Kind::Recurring && event.choice == PayOffChoice)
        event.choice = ShortenChoice;
    // The kind decides the texts and editors of other columns too, so the whole row is repainted.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
}

void PeriodEventsModel::takeDate(Event &event, const QModelIndex &index, const QVariant &value)
{
    // A date typed for the event: it follows the last period due on or
    // before it. Anything else is kept for the clerk to correct.
    const std::optional<QDate> date = value.typeId() == QMetaType::QDate
                                          ? std::optional<QDate>(value.toDate())
                                          : TypedDateEdit::readDate(value.toString());
    const std::optional<int> period =
        date && date->isValid()
            ? periodOn(EncodeDate(date->year(), unsigned(date->month()), unsigned(date->day())))
            : std::nullopt;
    // Each entry starts clean, so a date that can be placed ends an earlier refusal. One that
    // cannot leaves afterPeriod as it was.
    event.refusedDate.reset();
    if (period)
        event.afterPeriod = *period;
    else
        event.refusedDate =
            date && date->isValid() ? TypedDateEdit::dateText(*date) : value.toString().left(64);
    // The period cell follows from the date; the date cell itself is announced by setData after
    // this returns.
    emit dataChanged(index.siblingAtColumn(PeriodColumn), index.siblingAtColumn(PeriodColumn));
}

// Returns false, with nothing changed or emitted, for another role, a row that does not exist or a
// cell the event's kind does not use. Otherwise the value is stored first and the signals follow.
bool PeriodEventsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    Event &event = m_events[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case KindColumn:
        takeKind(event, index, value);
        break;
    case LoanColumn:
        // toInt gives 0 for a value that is no number, so such input ends as the first loan; in
        // the number columns below the clamp lifts it to the minimum.
        event.loan = std::clamp(value.toInt(), 0, 1);
        break;
    case EveryColumn:
        if (event.kind != Kind::Recurring)
            return false;
        // An interval of 500 becomes 120 and one of 0 becomes 1.
        event.everyPeriods = std::clamp(value.toInt(), 1, MaxEveryPeriods);
        break;
    case CountColumn:
        if (event.kind != Kind::Recurring)
            return false;
        event.count = std::clamp(value.toInt(), 1, MaxRecurringCount);
        break;
    case PeriodColumn:
        event.afterPeriod = std::clamp(value.toInt(), LoanRules::MinPeriods, LoanRules::MaxPeriods);
        // Typing a period settles where the event stands, so a refused date is dropped and the
        // date cell shows the due date of the new period.
        event.refusedDate.reset();
        emit dataChanged(index.siblingAtColumn(DateColumn), index.siblingAtColumn(DateColumn));
        break;
    case DateColumn:
        takeDate(event, index, value);
        break;
    case AmountColumn:
        // Kept as typed, cut to the length limit but not checked; addTo and describe read the
        // figure from this text when they need it.
        event.amount = value.toString().left(EventCells::AmountMaxLength);
        break;
    case AdjustmentColumn:
        if (!Adjusts(event.kind))
            return false;
        // The upper limit depends on the kind, so that 结清 can be reached only by a one-off
        // prepayment. The amount typed before stays in the event and returns when another choice
        // is made.
        event.choice = std::clamp(value.toInt(), int(ShortenChoice),
                                  int(event.kind == Kind::Recurring ? LowerChoice : PayOffChoice));
        // 结清 needs no amount: it is the whole balance.
        emit dataChanged(index.siblingAtColumn(AmountColumn), index.siblingAtColumn(AmountColumn));
        break;
    default:
        return false;
    }
    // Reached only after a change was taken; edited comes last, when the event and its dependent
    // fields are already consistent.
    emit dataChanged(index, index);
    emit edited();
    return true;
}
