#pragma once

#include "base/Extended.h"
#include "schedule/RepaymentPlan.h"

#include "planner/events/EventTableModel.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// The 按期试算 planner's events: prepayments, rate resets and 定期提前还款
// (the first after a period, then every so many periods), each of one loan, with the due date of
// that period shown beside it; a date typed there sets the period the event follows. Plain rows
// behind a table model; EventTableDelegate edits the cells.
class PeriodEventsModel : public EventTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        KindColumn,
        LoanColumn,
        PeriodColumn,
        DateColumn,
        AmountColumn,
        AdjustmentColumn,
        EveryColumn, // 定期提前还款: every so many periods
        CountColumn, // 定期提前还款: at most so many times
        ColumnCount,
    };

    enum class Kind
    {
        Prepayment,
        RateChange,
        Recurring, // 定期提前还款: afterPeriod is the first one's
    };

    // A prepayment's choice, in the order the choice box lists them.
    enum Choice
    {
        ShortenChoice,
        LowerChoice,
        PayOffChoice,
    };

    struct Event
    {
        Kind kind = Kind::Prepayment;
        int loan = 0;
        int afterPeriod = 12;
        QString amount; // as typed: yuan, or the new rate in percent
        int choice = LowerChoice;
        // A date typed for the event that is not one, or falls before the
        // first due date: kept as typed for the clerk to correct.
        std::optional<QString> refusedDate;
        int everyPeriods = 12; // Recurring
        int count = 1;         // Recurring
    };

    explicit PeriodEventsModel(QObject *parent = nullptr);

    const std::vector<Event> &events() const { return m_events; }
    // A row after the last, after the period that follows the latest event
    // (period 1 for the first).
    int addEvent(Kind kind);
    void removeEvent(int row);
    void removeAll();
    void setEvents(std::vector<Event> events);
    // The start date the due dates are counted from.
    void setStartDate(TDateTime startDate);

    // The events as the engine takes them; amounts that are not numbers
    // become NaN, which its check refuses.
    void addTo(RepaymentPlan::Plan &plan) const;
    // "提前还款  商业贷款  第36期后（2028年12月20日）  100000.00元  减少月供"
    // "定期提前还款  商业贷款  首次第12期后（2026年12月20日）  每隔12期  30次
    // 每次100000.00元  缩短期限"; figures as read, whatever form they were typed in.
    QString describe(int row) const;
    // Every row so, by the period it falls after.
    QStringList describeInPeriodOrder() const;
    // What to correct in a date typed for an event, naming its row; nothing
    // when every event stands after a period.
    std::optional<std::string> refusal() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    static QStringList loanNames();
    static QStringList choiceNames();
    static QStringList kindNames();

private:
    QString dueDateText(int afterPeriod) const;
    TDateTime dueDate(int period) const;
    // An event given by date falls after the last period due on or before
    // it; nothing before the first due date.
    std::optional<int> periodOn(TDateTime date) const;
    QVariant editorOf(const Event &event, int column) const;
    std::optional<QVariant> editValue(const Event &event, int column) const;
    QVariant displayValue(const Event &event, int column) const;
    // A kind or a date the clerk chose for `event`, in the cell at `index`.
    void takeKind(Event &event, const QModelIndex &index, const QVariant &value);
    void takeDate(Event &event, const QModelIndex &index, const QVariant &value);

    std::vector<Event> m_events;
    TDateTime m_startDate = 0;
};
