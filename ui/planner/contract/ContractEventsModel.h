#pragma once

#include "contract/ContractPlan.h"

#include "planner/events/EventTableModel.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// The 按合同入账 planner's events: the clerk's dated events (调整利率,
// 调整加点, 提前还款, 结清, 定期提前还款), each with its options, and after
// them the repricings the LPR and the 公积金 rates bring, marked as such,
// whose options the clerk may change too. Plain rows behind a table model;
// EventTableDelegate edits them.
class ContractEventsModel : public EventTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        KindColumn,
        LoanColumn,
        DateColumn,
        AmountColumn,
        AdjustColumn,     // 减少月供 / 缩短期限
        InstalmentColumn, // 月供本期调整 / 下期调整
        RecomputeColumn,  // 按期初余额 / 按本期实计利息
        EveryColumn,      // 定期提前还款: every so many months
        CountColumn,      // 定期提前还款: how many at most
        ColumnCount,
    };

    struct Event
    {
        ContractPlan::EventKind kind = ContractPlan::EventKind::Prepayment;
        int loan = 0;
        QDate date;
        std::optional<QString> refusedDate; // what was typed for the date when it is not one
        QString amount;                     // as typed: yuan, a rate in percent, or 加点 in BP
        Contract::Adjust adjust = Contract::Adjust::LowerInstalment;
        bool fromNextInstalment = false;
        Contract::Recompute recompute = Contract::Recompute::WithPeriodInterest;
        int everyMonths = 12; // 定期提前还款
        int count = 1;        // 定期提前还款
    };

    explicit ContractEventsModel(QObject *parent = nullptr);

    const std::vector<Event> &events() const { return m_events; }
    // A row after the clerk's last, on `date`.
    int appendEvent(ContractPlan::EventKind kind, const QDate &date);
    void removeEvent(int row); // a repricing's row cannot be removed
    void removeAll();
    // The clerk's events and repricing choices of a saved plan.
    void setEvents(std::vector<Event> events, std::vector<ContractPlan::RepricingChoice> choices);
    const std::vector<ContractPlan::RepricingChoice> &choices() const { return m_choices; }
    bool isRepricing(int row) const { return row >= int(m_events.size()); }

    // The repricings the plan brings now; the clerk's rows stay as they are.
    void setRepricings(std::vector<ContractPlan::Repricing> repricings);
    // Whether the repricings' rates come from the inputs as they stand: while
    // an input is refused they show "未更新", never a rate read from it.
    void setRepricingRatesCurrent(bool current);

    // The clerk's events and repricing choices into `plan`; a figure or date
    // that is not one gives the message naming the event, and false.
    bool addTo(ContractPlan::Plan &plan, std::string &problem) const;
    // A row as the customer's copy lists it: its cells' texts, the figure as
    // read ("100000.00元", "新年利率4.20%", "新加点60BP").
    QString describe(int row) const;
    // Every row so, by date.
    QStringList describeInDateOrder() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QString figureText(int row) const;
    QVariant eventData(const Event &event, int column, int role) const;
    QVariant repricingData(const ContractPlan::Repricing &repricing, int column, int role) const;
    bool setEventData(Event &event, int column, const QVariant &value);
    bool setRepricingData(const ContractPlan::Repricing &repricing, int column,
                          const QVariant &value);
    ContractPlan::RepricingChoice *choiceFor(int loan, const Contract::Date &date);

    std::vector<Event> m_events;
    std::vector<ContractPlan::Repricing> m_repricings;
    std::vector<ContractPlan::RepricingChoice> m_choices;
    bool m_repricingRatesCurrent = true;
};
