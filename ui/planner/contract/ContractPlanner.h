#pragma once

#include "contract/ContractPlan.h"
#include "planner/contract/ContractInputs.h"
#include "planner/planning/Planner.h"
#include "reconcile/StatementPlan.h"
#include "summary/PlanResults.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class EventTableView;
class ContractEventsModel;
class ContractLoanForm;
class QTableView;
class QWidget;

// The planner's 按合同入账: its loan form and events table, and what they
// give: the plan as the contract engine posts it, the same without the
// clerk's events, and under the other method. The window shows it beside
// 按期试算 and switches between the two.
class ContractPlanner : public Planner
{
    Q_OBJECT

public:
    // `quotes` gives the LPR quotes the floating loans are repriced from.
    ContractPlanner(QWidget *parent, std::function<std::vector<Contract::LprQuote>()> quotes);

    // The form and the events table are made when first shown or asked
    // for: 按期试算 opens without them. Made before, they wait hidden.
    ContractLoanForm *form();
    EventTableView *events();
    ContractEventsModel *eventsModel;
    // The 公积金 rates the 公积金 loans are priced from; the shipped ones
    // unless the window gives its book.
    std::function<std::vector<Contract::FundRate>()> fundRates;

    // A 违约金 as the form takes it: 0 无, 1 按提前还款金额的百分比, 2 按N个月
    // 利息; charged within so many months of the 放款日 (0 always).
    struct StartPenalty
    {
        int kind = 0;
        QString percent;
        int months = 1;
        int within = 0;
        QString minimum;
    };
    // A 定期提前还款 counted in periods: the first on the due date of period
    // `afterPeriod`, then every `every` months, at most `count` times.
    struct StartSeries
    {
        int loan = 0;
        int afterPeriod = 12;
        int every = 12;
        int count = 1;
        QString amount;
        bool shortenTerm = false;
    };
    // A loan to start from: 商业贷款 and 公积金贷款 (blank for none), each at
    // a fixed rate with its 违约金, lent on `date` and first due a month
    // later; the events are the series alone.
    struct Start
    {
        QString principal[2];
        QString rate[2];
        StartPenalty penalty[2];
        QDate date;
        int periods = 0;
        int method = 0;
        std::vector<StartSeries> series;
    };
    void startFrom(const Start &start);
    // 提前还款, or a rate change of 商业贷款 (调整加点 where it floats), on
    // the first due date or the next one after the latest event; its amount
    // is opened.
    void addDatedEvent(bool prepayment);
    void removeCurrentEvent() override;

    // The inputs as typed and the events, for a plan file, and back.
    PlanFile::ContractInputs inputs();
    void setInputs(const PlanFile::ContractInputs &inputs);

    std::optional<std::string> calculate() override;
    int loanCount() const override { return int(m_plan.loans.size()); }
    ScheduleTable scheduleTable(int view, bool withRows) const override;
    std::vector<int> leastColumnWidths() const override;
    std::vector<YearTotals> yearTotals(int view) const override;
    ComparisonTable comparison(Contract::Cents fee) const override;
    CopySource copySource(CopyHeading heading) const override;
    void addEvent(bool prepayment) override { addDatedEvent(prepayment); }
    bool hasEvents() const override;
    QString rateChangeCaption() const override;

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

private:
    // The form or an event changed by the clerk, not by the planner setting them.
    void changedByClerk();
    void fillForm(const Start &start);
    void fillSeries(const std::vector<StartSeries> &series);
    std::optional<ContractPlan::Plan> planOfInputs(std::string &problem);
    void applyRateChange(const Contract::RateChange &change);
    void applyPrepayments(const std::vector<Contract::Prepayment> &prepayments);
    void setCell(int row, int column, int choice);

    QWidget *m_parent;
    ContractLoanForm *m_form = nullptr;
    EventTableView *m_events = nullptr;
    // What the form starts from when it is made.
    std::optional<Start> m_start;
    std::function<std::vector<Contract::LprQuote>()> m_quotes;
    ContractPlan::Plan m_plan;
    PlanResults<ContractPlan::Result> m_results;
    bool m_current = false; // m_results are of the inputs as they stand
    bool m_applying = false;
};
