#pragma once

#include "base/Cents.h"
#include "schedule/RepaymentPlan.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class TypedDateEdit;
class ContractPlanner;
class PeriodEventsModel;
class TermSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
namespace ContractPlan {
struct EngineInputs;
}

// The "求解" tab: the questions customers ask the other way round — how
// much can I borrow for what I can pay a month, over how few months, how
// much to prepay once or every month to be done by a date — answered under
// the plan's 计息口径 by its own engine for the loan chosen, and put into
// the plan with "代入方案". Beside them the loan's 年化利率 with the plan's
// 手续费. A question without an answer says why and changes nothing.
class SolvePage : public QWidget
{
    Q_OBJECT

public:
    // What the page reads of the plan, and where it puts an answer: the
    // planner's own fields and results, handed over so that the page needs
    // nothing of the window that holds it.
    struct PlanAccess
    {
        std::function<bool()> byContract; // 按合同入账, not 按期试算
        ContractPlanner *contract = nullptr;
        std::function<const RepaymentPlan::Plan &()> periodPlan;
        std::function<const RepaymentPlan::Result &()> periodResult;
        QLineEdit *fee = nullptr; // 手续费
        QLineEdit *commercialPrincipal = nullptr;
        QLineEdit *fundPrincipal = nullptr;
        TermSpinBox *periodCount = nullptr;
        PeriodEventsModel *eventsModel = nullptr;
        std::function<void()> recalculatePlan;
    };

    explicit SolvePage(PlanAccess planner, QWidget *parent = nullptr);

    enum Question
    {
        LargestPrincipal,
        FewestPeriods,
        Prepayment,
        MonthlyExtra,
        QuestionCount,
    };

    // The planner recalculated: `valid` false when it refused the plan, whose
    // last good result then stays. The answers follow the plan; the inputs
    // are filled from it when its 计息口径 or loan changes.
    void planChanged(bool valid);
    // The inputs again from the plan as it stands.
    void fillFromPlan();
    // Puts the answer to `question` into the plan and recalculates; false,
    // changing nothing, when it has none.
    bool apply(Question question);

    QComboBox *loan; // 0 商业贷款, 1 公积金贷款
    QLineEdit *principalBudget;
    QLineEdit *periodsBudget;
    // 按合同入账 asks for days, 按期试算 for periods.
    TypedDateEdit *prepaymentDate, *prepaymentBy, *monthlyFirst, *monthlyBy;
    QSpinBox *prepaymentAfter, *prepaymentByPeriod, *monthlyAfter, *monthlyByPeriod;
    std::array<QLabel *, QuestionCount> answers{};
    std::array<QPushButton *, QuestionCount> applyButtons{};
    QLabel *annualRate; // of the loan asked about, with the plan's 手续费

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Solution
    {
        QString text;
        std::function<void()> apply; // empty: no answer
    };

    QWidget *buildQuestion(Question question, const QString &title, QWidget *inputs);
    QStackedWidget *buildDates(TypedDateEdit *&from, TypedDateEdit *&by, QSpinBox *&after,
                               QSpinBox *&byPeriod, const QString &fromText);
    void connectInputs();
    void refresh();
    bool contractBasis() const;
    Solution solveContract(Question question) const;
    // Under 按合同入账: the questions of a monthly budget, then those of a
    // day to be done by.
    // 最多可贷 or 最少期数's 每月还款额, as typed.
    std::optional<Cents> typedBudget(Question question) const;
    Solution solveContractBudget(Question question, const ContractPlan::EngineInputs &in,
                                 int loanIndex) const;
    Solution solveContractFinish(Question question, const ContractPlan::EngineInputs &in,
                                 int loanIndex) const;
    Solution solvePeriods(Question question) const;
    // Under 按期试算, the same in periods.
    Solution solvePeriodsBudget(Question question, const RepaymentPlan::Plan &plan, int l) const;
    Solution solvePeriodsFinish(Question question, const RepaymentPlan::Plan &plan, int l) const;
    QString annualRateText() const;

    PlanAccess m_planner;
    QStackedWidget *m_dateInputs[2] = {};
    std::array<Solution, QuestionCount> m_solutions;
    bool m_valid = true;
    bool m_filling = false;
    int m_filledBasis = -1;
    int m_filledLoans = 0;
};
