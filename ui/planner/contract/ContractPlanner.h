#pragma once

#include "contract/ContractPlan.h"
#include "reconcile/StatementPlan.h"
#include "summary/PlanResults.h"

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

    // A loan to start from: 商业贷款 and 公积金贷款 (blank for none), each at
    // a fixed rate, lent on `date` and first due a month later; the events
    // are cleared.
    struct Start
    {
        QString principal[2];
        QString rate[2];
        QDate date;
        int periods = 0;
        int method = 0;
    };
    void startFrom(const Start &start);
    // 提前还款, or a rate change of 商业贷款 (调整加点 where it floats), on
    // the first due date or the next one after the latest event; its amount
    // is opened.
    void addDatedEvent(bool prepayment);
    void removeCurrentEvent();

    // Reads the inputs and recalculates; the refusal when the plan cannot
    // be calculated, and the last result stays.
    std::optional<std::string> calculate();

    int loanCount() const { return int(m_plan.loans.size()); }
    // 0 the whole, 1 商业贷款, 2 公积金贷款.
    const Contract::Schedule &schedule(int view) const;
    // The last plan calculated, its result, the same without the clerk's
    // events, and under the other method where that can run: for the
    // customer's copy.
    const ContractPlan::Plan &plan() const { return m_plan; }
    const ContractPlan::Result &result() const { return m_results.plan; }
    const PlanResults<ContractPlan::Result> &results() const { return m_results; }

    // 商业贷款 of the last plan calculated, as a statement is held against
    // it; nothing before a plan could be calculated.
    std::optional<Reconcile::LoanPlan> statementPlan() const;
    const Contract::Schedule *statementSchedule() const;
    // Takes over the choices 识别规则 found for 商业贷款: the rounding, each
    // rate change's and each prepayment's options; recalculates once.
    void applyRules(const Reconcile::LoanPlan &found);
    // 首次还款日 and principal as a statement gives them.
    void takeLoanFrom(const Contract::Loan &loan);
    // Those two fields of 商业贷款 as they stand, and put back: for 撤销.
    struct TakenFields
    {
        QString principal;
        QDate firstDue;
        bool operator==(const TakenFields &) const = default;
    };
    TakenFields takenFields();
    void restoreTakenFields(const TakenFields &fields);

signals:
    // The clerk changed an input or an event.
    void inputsChanged();

private:
    // The form or an event changed by the clerk, not by the planner setting them.
    void changedByClerk();
    void fillForm(const Start &start);
    std::optional<ContractPlan::Plan> planOfInputs(std::string &problem);
    void applyRateChange(const Contract::RateChange &change);
    void applyPrepayments(const std::vector<Contract::Prepayment> &prepayments);
    void setCell(int row, int column, int choice);

    QWidget *m_parent;
    ContractLoanForm *m_form = nullptr;
    QTableView *m_events = nullptr;
    // What the form starts from when it is made.
    std::optional<Start> m_start;
    std::function<std::vector<Contract::LprQuote>()> m_quotes;
    ContractPlan::Plan m_plan;
    PlanResults<ContractPlan::Result> m_results;
    bool m_current = false; // m_results are of the inputs as they stand
    bool m_applying = false;
};
