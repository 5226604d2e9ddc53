/*
 * Answers four reverse questions about the chosen loan, plus its annual rate, and can write an
 * answer back into the plan. planChanged records whether the plan stands, refills the inputs when
 * the basis or the number of loans has changed, and then refreshes. refresh sends each question to
 * the contract or the period solvers and keeps the returned Solution: the text to show and a
 * closure that puts the answer in. apply runs that kept closure, so it acts on what the last
 * refresh computed. Filling by code is bracketed by m_filling, which the input handlers check so
 * that half-filled boxes are not solved.
 */
#include "planner/SolvePage.h"

#include "DisplayText.h"
#include "ScheduleReport.h"
#include "TermSpinBox.h"
#include "TypedDateEdit.h"
#include "base/CentRound.h"
#include "contract/ContractPlanInputs.h"
#include "contract/Solve.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/ContractQt.h"
#include "planner/period/PeriodEventsModel.h"
#include "summary/PeriodSolve.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>

namespace {

using Contract::Cents;

QString WhyText(Solve::Why why)
{
    return QString::fromStdString(Solve::whyText(why));
}

// A budget or a fee typed in yuan, to the fen; nothing when it is not one.
std::optional<Cents> TypedCents(const QLineEdit *edit)
{
    return ContractPlan::ReadCents(StrippedText(edit->text()).toStdString(),
                                   LocaleDecimalSeparator());
}

// The monthly budget the two budget questions ask about, and how an
// answer to either begins.
const QString BudgetRefusal = QStringLiteral("请正确输入每月还款额（元，最多两位小数）！");

QString BudgetAsked(Cents budget)
{
    return QStringLiteral("每月还款不超过%1元，").arg(CentsString(budget));
}

QString PercentText(long double percent)
{
    // The value is already in percent, so 4.35 becomes "4.3500%". QString::number has no long
    // double overload, hence the narrowing.
    return QString::number(static_cast<double>(percent), 'f', 4) + QStringLiteral("%");
}

// Both loans of a 组合贷款 share the term: the answer says so.
QString SharedTerm(int loans)
{
    // Empty for a single loan, so callers can append it without a check.
    return loans == 2 ? QStringLiteral("，代入后两笔贷款同为此期数") : QString();
}

// Where the prepayment questions start: after the first year (a quarter of
// a short loan), to be done a third of the term early.
int DefaultAfter(int periods)
{
    // 36 periods give 9; 360 give 90, cut to 12; 3 give 0, raised to 1 so that the result is a
    // real period number.
    return std::clamp(periods / 4, 1, 12);
}
int DefaultBy(int periods)
{
    // 36 periods give max(10, 24) = 24. The first operand keeps the end later than the start on
    // short loans: 4 periods give max(2, 2) = 2 against a start of 1. Multiplying before dividing
    // matters, as 2 / 3 in integers is 0.
    return std::max(DefaultAfter(periods) + 1, periods * 2 / 3);
}

// The regular instalment a schedule starts with: the second where there is
// one, as a first period of other than a month pays other than the rest.
template <typename Rows> std::size_t RegularRow(const Rows &rows)
{
    // An index, not a row: for an empty schedule it is 0, which is out of range, so callers test
    // for emptiness first.
    return rows.size() > 1 ? 1 : 0;
}

} // namespace

bool SolvePage::contractBasis() const
{
    return m_planner.byContract();
}

void SolvePage::planChanged(bool valid)
{
    // Kept because later edits of the inputs refresh the page too, without a new call from the
    // planner.
    m_valid = valid;
    const int basis = contractBasis() ? 1 : 0;
    const int loans = basis == 1 ? m_planner.contract->loanCount()
                                 : static_cast<int>(m_planner.periodPlan().loans.size());
    // What the clerk typed survives a recalculation that keeps both the basis and the loan count.
    // A refused plan does not touch the two remembered values, so a change made meanwhile is still
    // noticed at the next valid plan. m_filledBasis starts at -1, which makes the first valid plan
    // fill the inputs.
    if (valid && (basis != m_filledBasis || loans != m_filledLoans))
        fillFromPlan();
    // Needed for a refused plan as well: the answers then turn into the refusal text and their
    // buttons go off.
    refresh();
}

void SolvePage::fillFromPlan()
{
    // Each setter below can emit a change signal; while this is set the handlers in connectInputs
    // ignore them. Callers refresh afterwards, as nothing here does.
    m_filling = true;
    const bool contract = contractBasis();
    const int loans = contract ? m_planner.contract->loanCount()
                               : static_cast<int>(m_planner.periodPlan().loans.size());
    m_filledBasis = contract ? 1 : 0;
    m_filledLoans = loans;
    // 公积金贷款 can be asked about only when there is one.
    if (auto *items = qobject_cast<QStandardItemModel *>(loan->model()))
        items->item(1)->setEnabled(loans == 2);
    // Falls back to the first loan when the second has gone from the plan. This has to come before
    // the index is read below, or the inputs would be filled for a loan that is not there.
    if (loan->currentIndex() >= loans)
        loan->setCurrentIndex(0);
    // Page 1 holds the date boxes, page 0 the period boxes, in the order buildDates adds them.
    for (QStackedWidget *pages : m_dateInputs)
        pages->setCurrentIndex(contract ? 1 : 0);

    const auto l = static_cast<std::size_t>(loan->currentIndex());
    // Without a result for this loan the boxes keep what they held.
    if (contract && l < m_planner.contract->result().perLoan.size()) {
        const ContractPlan::EngineInputs inputs =
            ContractPlan::InputsOf(m_planner.contract->plan(), l);
        const std::vector<Contract::Posting> &rows = m_planner.contract->result().perLoan[l].rows;
        if (!rows.empty()) {
            // Both budgets start at the instalment the loan already has, so the first answers
            // shown relate to the present plan.
            const QString budget = CentsString(rows[RegularRow(rows)].payment);
            principalBudget->setText(budget);
            periodsBudget->setText(budget);
        }
        const int periods = inputs.loan.periods;
        // For 36 periods these are the due dates of periods 9 and 24. The monthly question copies
        // the same two days, so both questions begin from equal terms.
        prepaymentDate->setDate(ToQDate(Contract::dueDate(inputs.loan, DefaultAfter(periods))));
        monthlyFirst->setDate(prepaymentDate->date());
        prepaymentBy->setDate(ToQDate(Contract::dueDate(inputs.loan, DefaultBy(periods))));
        monthlyBy->setDate(prepaymentBy->date());
    } else if (!contract && l < m_planner.periodResult().perLoan.size()) {
        const std::vector<RepaymentPlan::Row> &rows = m_planner.periodResult().perLoan[l].rows;
        if (!rows.empty()) {
            // Payments in this engine are not whole cents, so they go through ShownCents before
            // being written as money.
            const QString budget = CentsString(ShownCents(rows[RegularRow(rows)].payment));
            principalBudget->setText(budget);
            periodsBudget->setText(budget);
        }
        const int periods = m_planner.periodPlan().periodCount;
        // The same defaults as for the dates, used directly as period numbers: 36 periods give 9
        // and 24.
        for (QSpinBox *after : {prepaymentAfter, monthlyAfter})
            after->setValue(DefaultAfter(periods));
        for (QSpinBox *by : {prepaymentByPeriod, monthlyByPeriod})
            by->setValue(DefaultBy(periods));
    }
    // No path returns between setting the flag and here; an early return added above would leave
    // the inputs deaf to typing.
    m_filling = false;
}

void SolvePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it delivers this event, so refresh gets past its
    // visibility check and catches up on plan changes skipped while the page was hidden.
    refresh();
}

void SolvePage::refresh()
{
    // Asked only where the clerk sees the answers; showing the page asks again.
    if (!isVisible())
        return;
    // A 组合贷款's answers name the loan they are about.
    const QString about =
        m_filledLoans == 2 ? loan->currentText() + QStringLiteral("：") : QString();
    // The enum's values index m_solutions, answers and applyButtons alike; QuestionCount is their
    // size, so a new question belongs before it.
    for (int q = 0; q < QuestionCount; ++q) {
        const auto question = static_cast<Question>(q);
        // A refused plan is not solved at all: its last good result is still held by the planner
        // and would give answers to an older plan.
        m_solutions[q] = !m_valid          ? Solution{WhyText(Solve::Why::PlanRefused), {}}
                         : contractBasis() ? solveContract(question)
                                           : solvePeriods(question);
        answers[q]->setText(about + m_solutions[q].text);
        // An empty closure is how a Solution says it has no answer; its text then holds the
        // reason.
        const bool applicable = static_cast<bool>(m_solutions[q].apply);
        // A focused button, disabled, hands the focus down the tab order,
        // and a box taking it so selects its whole text for the clerk's next
        // key to overwrite: the page holds the focus instead.
        if (!applicable && applyButtons[q]->hasFocus())
            setFocus(Qt::OtherFocusReason);
        applyButtons[q]->setEnabled(applicable);
    }
    annualRate->setText(m_valid ? annualRateText() : WhyText(Solve::Why::PlanRefused));
}

bool SolvePage::apply(Question question)
{
    // The plan's recalculation asks the questions again: the answer is
    // taken before it goes.
    const std::function<void()> put = m_solutions[question].apply;
    // Empty both before the first refresh and when the last one found no answer.
    if (!put)
        return false;
    put();
    return true;
}

SolvePage::Solution SolvePage::solveContract(Question question) const
{
    const ContractPlanner &planner = *m_planner.contract;
    const auto l = static_cast<std::size_t>(loan->currentIndex());
    // The loan box and the plan can disagree for a moment, so the index is checked before InputsOf
    // uses it to pick a loan.
    if (l >= planner.plan().loans.size())
        return {WhyText(Solve::Why::PlanRefused), {}};
    const ContractPlan::EngineInputs in = ContractPlan::InputsOf(planner.plan(), l);
    if (question == LargestPrincipal || question == FewestPeriods)
        return solveContractBudget(question, in, static_cast<int>(l));
    return solveContractFinish(question, in, static_cast<int>(l));
}

std::optional<Cents> SolvePage::typedBudget(Question question) const
{
    // Meant for the two budget questions: whatever is not LargestPrincipal reads the periods box.
    return TypedCents(question == LargestPrincipal ? principalBudget : periodsBudget);
}

SolvePage::Solution SolvePage::solveContractBudget(Question question,
                                                   const ContractPlan::EngineInputs &in,
                                                   int loanIndex) const
{
    ContractPlanner &planner = *m_planner.contract;
    const std::optional<Cents> budget = typedBudget(question);
    if (!budget)
        return {BudgetRefusal, {}};
    const QString asked = BudgetAsked(*budget);
    if (question == LargestPrincipal) {
        // Just the loan's terms go in. Rate changes, prepayments and extras of the plan are left
        // out of both budget answers, unlike the finish-by answers.
        const Solve::Answer<Cents> a = Solve::largestPrincipalAnswer(in.loan, *budget);
        if (!a.value)
            return {WhyText(a.why), {}};
        // Taken out of the Answer so that the closure can hold the number by value; it runs long
        // after this call has returned.
        const Cents principal = *a.value;
        return {asked + QStringLiteral("最多可贷%1元（%2期）")
                            .arg(CentsString(principal))
                            .arg(in.loan.periods),
                [&planner, loanIndex, principal] {
                    planner.form()->loanFields[loanIndex].principal->setText(
                        CentsString(principal));
                }};
    }
    const Solve::Answer<int> a = Solve::fewestPeriodsAnswer(in.loan, *budget);
    if (!a.value)
        return {WhyText(a.why), {}};
    const int periods = *a.value;
    // The found term is scheduled again on a copy of the loan, without events, to quote what it
    // really costs a month. The largest payment is shown because the budget is a ceiling on each
    // instalment, not on their average.
    Contract::Loan at = in.loan;
    at.periods = periods;
    const Cents instalment = Solve::largestPayment(Contract::schedule(at, {}, {}));
    return {asked +
                QStringLiteral("最少需分%1期（每月最多还%2元）")
                    .arg(periods)
                    .arg(CentsString(instalment)) +
                SharedTerm(planner.loanCount()),
            [&planner, periods] { planner.form()->periodCount->setValue(periods); }};
}

SolvePage::Solution SolvePage::solveContractFinish(Question question,
                                                   const ContractPlan::EngineInputs &in,
                                                   int loanIndex) const
{
    ContractPlanner &planner = *m_planner.contract;
    // The two finish-by questions differ in their boxes, solver and event kind; this flag picks
    // between them all the way down.
    const bool once = question == Prepayment;
    // A date box left refused answers nothing: its last date is not the one shown.
    if ((once ? prepaymentDate : monthlyFirst)->isRefused())
        return {TypedDateEdit::wrongMessage(once ? QStringLiteral("提前还款日")
                                                 : QStringLiteral("每月多还的起始日")),
                {}};
    if ((once ? prepaymentBy : monthlyBy)->isRefused())
        return {TypedDateEdit::wrongMessage(QStringLiteral("最迟还清日")), {}};
    const Contract::Date from = ToContractDate((once ? prepaymentDate : monthlyFirst)->date());
    const Contract::Date by = ToContractDate((once ? prepaymentBy : monthlyBy)->date());
    // The plan's existing changes, prepayments and extras are passed along, so the amount found
    // comes on top of them.
    const Solve::Answer<Cents> a =
        once ? Solve::prepaymentToFinishByAnswer(in.loan, in.changes, in.prepayments, in.extras,
                                                 from, by)
             : Solve::monthlyExtraToFinishByAnswer(in.loan, in.changes, in.prepayments, in.extras,
                                                   from, by);
    if (!a.value)
        return {WhyText(a.why), {}};
    const Cents amount = *a.value;
    // Works on copies: the plan itself stays as it is until the clerk applies the answer.
    Contract::Extras extras = in.extras;
    std::vector<Contract::Prepayment> with = in.prepayments;
    if (once)
        with.push_back(Solve::finishingPrepayment(from, amount));
    else
        extras.recurring.push_back(Solve::monthlyExtra(from, amount));
    // A one-off the clerk put after the series' start may now fall after the
    // loan's end, which the plan would refuse.
    if (Contract::check(in.loan, in.changes, with, extras))
        return {WhyText(Solve::Why::LaterPrepayment), {}};
    // The date comes from a schedule that includes the new prepayment, not from the deadline
    // typed, as the loan may be paid off before that day.
    const QString end =
        ContractDateString(Contract::schedule(in.loan, in.changes, with, extras).rows.back().date);

    // The plan takes the prepayment, or the monthly series as a 定期提前还款.
    ContractEventsModel::Event added;
    // This event is what enters the plan, so its date, amount and kind have to describe the same
    // prepayment as the one scheduled above, or the plan would end on another day than the text
    // says.
    added.kind = once ? ContractPlan::EventKind::Prepayment : ContractPlan::EventKind::Recurring;
    added.loan = loanIndex;
    added.date = ToQDate(from);
    added.amount = CentsString(amount);
    added.adjust = Contract::Adjust::ShortenTerm;
    added.recompute = Contract::Recompute::WithPeriodInterest;
    // The interval and count are read from the same series the schedule used instead of being set
    // a second time here.
    if (!once) {
        const Contract::RecurringPrepayment series = Solve::monthlyExtra(from, amount);
        added.everyMonths = series.everyMonths;
        added.count = series.count;
    }
    const QString text =
        (once ? QStringLiteral("%1提前还款%2元（缩短期限），最后一期还款日为%3")
              : QStringLiteral("自%1起每月提前还款%2元（缩短期限），最后一期还款日为%3"))
            .arg(ContractDateString(from), CentsString(amount), end);
    const PlanAccess &window = m_planner;
    // The list is read when the button is pressed, not when the question was solved, and the new
    // event goes at its end. The event is captured by value; the planner and m_planner are held by
    // reference and must outlive the closure, which this page stores itself.
    return {text, [&window, &planner, added] {
                std::vector<ContractEventsModel::Event> events = planner.eventsModel->events();
                events.push_back(added);
                planner.eventsModel->setEvents(events, planner.eventsModel->choices());
                window.recalculatePlan();
            }};
}

SolvePage::Solution SolvePage::solvePeriods(Question question) const
{
    const RepaymentPlan::Plan &plan = m_planner.periodPlan();
    const int l = loan->currentIndex();
    if (question == LargestPrincipal || question == FewestPeriods)
        return solvePeriodsBudget(question, plan, l);
    return solvePeriodsFinish(question, plan, l);
}

SolvePage::Solution SolvePage::solvePeriodsBudget(Question question,
                                                  const RepaymentPlan::Plan &plan, int l) const
{
    const PlanAccess &window = m_planner;
    const std::optional<Cents> budget = typedBudget(question);
    if (!budget)
        return {BudgetRefusal, {}};
    const QString asked = BudgetAsked(*budget);
    if (question == LargestPrincipal) {
        const Solve::Answer<Cents> a = PeriodSolve::largestPrincipal(plan, l, *budget);
        if (!a.value)
            return {WhyText(a.why), {}};
        const Cents principal = *a.value;
        // Loan 0 writes to the commercial principal box, the other to the fund's.
        return {asked + QStringLiteral("最多可贷%1元（%2期）")
                            .arg(CentsString(principal))
                            .arg(plan.periodCount),
                [&window, l, principal] {
                    (l == 0 ? window.commercialPrincipal : window.fundPrincipal)
                        ->setText(CentsString(principal));
                }};
    }
    const Solve::Answer<int> a = PeriodSolve::fewestPeriods(plan, l, *budget);
    if (!a.value)
        return {WhyText(a.why), {}};
    const int periods = *a.value;
    // A plan of this one loan, with the found term and no prepayments, to learn its instalments.
    // Being alone, the loan is at index 0 of the result whatever l is.
    RepaymentPlan::Plan at;
    at.loans = {plan.loans[static_cast<std::size_t>(l)]};
    at.startDate = plan.startDate;
    at.periodCount = periods;
    at.repayMethod = plan.repayMethod;
    Extended largest = 0;
    const RepaymentPlan::Result result = RepaymentPlan::Calculate(at);
    for (const RepaymentPlan::Row &row : result.perLoan[0].rows)
        largest = std::max(largest, row.payment);
    return {asked +
                QStringLiteral("最少需分%1期（每月最多还%2元）")
                    .arg(periods)
                    .arg(CentsString(ShownCents(largest))) +
                SharedTerm(static_cast<int>(plan.loans.size())),
            [&window, periods] { window.periodCount->setValue(periods); }};
}

SolvePage::Solution SolvePage::solvePeriodsFinish(Question question,
                                                  const RepaymentPlan::Plan &plan, int l) const
{
    const PlanAccess &window = m_planner;
    const bool once = question == Prepayment;
    const int after = (once ? prepaymentAfter : monthlyAfter)->value();
    const int by = (once ? prepaymentByPeriod : monthlyByPeriod)->value();
    const Solve::Answer<Cents> a = once ? PeriodSolve::prepaymentToFinishBy(plan, l, after, by)
                                        : PeriodSolve::monthlyExtraToFinishBy(plan, l, after, by);
    if (!a.value)
        return {WhyText(a.why), {}};
    const Cents amount = *a.value;
    // A one-off is a single entry after period `after`. The monthly case has no recurring form
    // here: it is spelled out as a list of separate prepayments. The plan counts in yuan, hence
    // the conversion from cents.
    std::vector<RepaymentPlan::Prepayment> prepayments =
        once ? std::vector<RepaymentPlan::Prepayment>{{l, after, CentsToYuan(amount),
                                                       RepaymentPlan::Adjustment::ShortenTerm}}
             : PeriodSolve::monthlyPrepayments(plan, l, after, by, amount);
    RepaymentPlan::Plan with = plan;
    with.prepayments.insert(with.prepayments.end(), prepayments.begin(), prepayments.end());
    // The rows left once the prepayments are in give the closing period: 20 rows read as done in
    // period 20.
    const std::size_t end =
        RepaymentPlan::Calculate(with).perLoan[static_cast<std::size_t>(l)].rows.size();

    std::vector<PeriodEventsModel::Event> added;
    for (const RepaymentPlan::Prepayment &p : prepayments) {
        // PayOffAmount is a marker, not a sum of money. Such an entry becomes an event with the
        // pay-off choice and no amount text, so the marker is not formatted as yuan.
        const bool payOff = p.amount == RepaymentPlan::PayOffAmount;
        added.push_back(
            {PeriodEventsModel::Kind::Prepayment, l, p.afterPeriod,
             payOff ? QString() : CentsString(ShownCents(p.amount)),
             payOff ? PeriodEventsModel::PayOffChoice : PeriodEventsModel::ShortenChoice,
             std::nullopt});
    }
    const QString text =
        once ? QStringLiteral("第%1期后提前还款%2元（缩短期限），第%3期还清")
                   .arg(after)
                   .arg(CentsString(amount))
                   .arg(end)
             : QStringLiteral("自第%1期后起每期提前还款%2元（缩短期限，共%3笔），第%4期还清")
                   .arg(after)
                   .arg(CentsString(amount))
                   .arg(added.size())
                   .arg(end);
    // Appends to the events present at the time of the click, then recalculates once for the whole
    // batch rather than per prepayment.
    return {text, [&window, added] {
                std::vector<PeriodEventsModel::Event> events = window.eventsModel->events();
                events.insert(events.end(), added.begin(), added.end());
                window.eventsModel->setEvents(events);
                window.recalculatePlan();
            }};
}

QString SolvePage::annualRateText() const
{
    const std::optional<Cents> upfront = TypedCents(m_planner.fee);
    // An unreadable fee stops here; it is not taken as zero, which would show a rate that looks
    // right without the fee.
    if (!upfront)
        return QStringLiteral("请正确输入手续费（元，最多两位小数）！");
    const auto l = static_cast<std::size_t>(loan->currentIndex());
    std::optional<Solve::AnnualRate> rate;
    if (contractBasis()) {
        const ContractPlanner &planner = *m_planner.contract;
        // The rate is worked out from the loan's terms, its calculated schedule and the fee;
        // without a schedule for this loan it stays empty.
        if (l < planner.result().perLoan.size())
            rate = Solve::annualRate(ContractPlan::InputsOf(planner.plan(), l).loan,
                                     planner.result().perLoan[l], *upfront);
    } else if (l < m_planner.periodResult().perLoan.size()) {
        rate = PeriodSolve::annualRate(m_planner.periodPlan().loans[l],
                                       m_planner.periodResult().perLoan[l], *upfront);
    }
    if (!rate)
        return WhyText(Solve::Why::FeeNotBelowPrincipal);
    return QStringLiteral("年化利率（IRR，按复利）：%1　单利：%2")
        .arg(PercentText(rate->compound), PercentText(rate->simple));
}
