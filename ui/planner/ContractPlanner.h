#pragma once

#include "ContractPlan.h"
#include "StatementPlan.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class ContractEventsModel;
class ContractLoanForm;
class QTableView;
class QWidget;

// The planner's 按合同入账: its loan form and events table, and what they
// give: the plan as the contract engine posts it, the same without the
// clerk's events, and under the other method. The window shows it beside
// 按期试算 and switches between the two.
class ContractPlanner : public QObject
{
    Q_OBJECT

public:
    // `quotes` gives the LPR quotes the floating loans are repriced from.
    ContractPlanner(QWidget *parent, std::function<std::vector<Contract::LprQuote>()> quotes);

    // The form and the events table are made when first shown or asked
    // for: 按期试算 opens without them. Made before, they wait hidden.
    ContractLoanForm *form();
    QTableView *events();
    ContractEventsModel *eventsModel;
    // The 公积金 rates the 公积金 loans are priced from; the shipped ones
    // unless the window gives its book.
    std::function<std::vector<Contract::FundRate>()> fundRates;

    void startFrom(const QString &principal, const QString &rate, const QDate &start, int periods,
                   int method);
    // 提前还款, or a rate change of 商业贷款 (调整加点 where it floats), a
    // year after the last event or the first due date; its amount is opened.
    void addDatedEvent(bool prepayment);
    void removeCurrentEvent();

    // Reads the inputs and recalculates; the refusal when the plan cannot
    // be calculated, and the last result stays.
    std::optional<std::string> calculate();

    int loanCount() const { return int(m_plan.loans.size()); }
    // 0 the whole, 1 商业贷款, 2 公积金贷款.
    const Contract::Schedule &schedule(int view) const;
    // The comparison tab's cells, header row first, four columns.
    QStringList comparisonCells() const;

    // The last plan calculated, its result, the same without the clerk's
    // events, and under the other method where that can run: for the
    // customer's copy.
    const ContractPlan::Plan &plan() const { return m_plan; }
    const ContractPlan::Result &result() const { return m_result; }
    const ContractPlan::Result &withoutEvents() const { return m_withoutEvents; }
    const ContractPlan::Result *otherMethod() const
    {
        return m_otherMethod ? &*m_otherMethod : nullptr;
    }

    // 商业贷款 of the last plan calculated, as a statement is held against
    // it; nothing before a plan could be calculated.
    std::optional<Reconcile::LoanPlan> statementPlan() const;
    const Contract::Schedule *statementSchedule() const;
    // Takes over the choices 识别规则 found for 商业贷款: the rounding, each
    // rate change's and each prepayment's options; recalculates once.
    void applyRules(const Reconcile::LoanPlan &found);
    // 首次还款日 and principal as a statement gives them.
    void takeLoanFrom(const Contract::Loan &loan);

signals:
    // The clerk changed an input or an event.
    void inputsChanged();

private:
    // The form or an event changed by the clerk, not by the planner setting them.
    void changedByClerk();
    std::optional<ContractPlan::Plan> planOfInputs(std::string &problem);
    void applyRateChange(const Contract::RateChange &change);
    void applyPrepayments(const std::vector<Contract::Prepayment> &prepayments);
    void setCell(int row, int column, int choice);

    struct Start
    {
        QString principal;
        QString rate;
        QDate date;
        int periods;
        int method;
    };

    QWidget *m_parent;
    ContractLoanForm *m_form = nullptr;
    QTableView *m_events = nullptr;
    // What the form starts from when it is made.
    std::optional<Start> m_start;
    std::function<std::vector<Contract::LprQuote>()> m_quotes;
    ContractPlan::Plan m_plan;
    ContractPlan::Result m_result;
    ContractPlan::Result m_withoutEvents;
    std::optional<ContractPlan::Result> m_otherMethod;
    bool m_applying = false;
};
