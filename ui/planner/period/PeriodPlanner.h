#pragma once

#include "base/Extended.h"
#include "planner/period/PeriodInputs.h"
#include "planner/planning/Planner.h"
#include "schedule/RepaymentPlan.h"
#include "summary/PlanResults.h"

#include <QDate>

class EventTableView;
class HousePriceFields;
class PeriodEventsModel;
class PeriodPenaltyFields;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TermSpinBox;
class TypedDateEdit;

// The planner's 按期试算: a month is a month and the figures stay unrounded.
// Its loan form and events table, and what they give: the plan, the same
// without the clerk's events, and under the other method.
class PeriodPlanner : public Planner
{
    Q_OBJECT

public:
    explicit PeriodPlanner(QWidget *parent);

    // The loans' form and the events table, made on first asking, in the
    // window's order of Tab stops.
    QWidget *form();
    EventTableView *events();
    PeriodEventsModel *eventsModel;

    QLineEdit *commercialPrincipal = nullptr;
    // 按房价计算…: shows 房价 and 首付比例 under the principal, which they fill.
    QPushButton *housePriceButton = nullptr;
    HousePriceFields *housePrice = nullptr;
    QLineEdit *commercialRate = nullptr;
    QLineEdit *fundPrincipal = nullptr;
    QLineEdit *fundRate = nullptr;
    PeriodPenaltyFields *penaltyFields[2] = {}; // 商业贷款, 公积金贷款
    TypedDateEdit *startDate = nullptr;
    TermSpinBox *periodCount = nullptr; // the periods, typed in 期 or in 年
    QComboBox *periodUnit = nullptr;    // 期 or 年
    QComboBox *repayMethod = nullptr;

    // Starts afresh from the main window's loan as 商业贷款, checked there:
    // 公积金贷款 empty, no 违约金, no events.
    void startFrom(Extended principal, Extended rate, const QDate &start, int periods, int method);
    // The inputs as typed, for a plan file and for 按合同入账's start, and back.
    PlanFile::PeriodInputs inputs() const;
    void setInputs(const PlanFile::PeriodInputs &inputs);

    // The last plan the engine accepted, and its result.
    const RepaymentPlan::Plan &plan() const { return m_plan; }
    const RepaymentPlan::Result &result() const { return m_results.plan; }

    std::optional<std::string> calculate() override;
    int loanCount() const override { return int(m_plan.loans.size()); }
    ScheduleTable scheduleTable(int view, bool withRows) const override;
    std::vector<int> leastColumnWidths() const override;
    std::vector<YearTotals> yearTotals(int view) const override;
    ComparisonTable comparison(Contract::Cents fee) const override;
    CopySource copySource(CopyHeading heading) const override;
    void addEvent(bool prepayment) override;
    void removeCurrentEvent() override;
    bool hasEvents() const override;
    QString rateChangeCaption() const override;

private:
    QWidget *buildForm();
    void connectInputs();
    RepaymentPlan::Plan readPlan() const;
    const RepaymentPlan::Schedule &shown(int view) const;

    QWidget *m_parent;
    QWidget *m_form = nullptr;
    EventTableView *m_events = nullptr;
    RepaymentPlan::Plan m_plan;
    PlanResults<RepaymentPlan::Result> m_results;
};
