/*
 * Turns the contract loan form and the events table into a plan and calculates it three ways: as
 * entered, without the events, and with the repayment method switched. calculate() replaces the
 * stored plan and results only once the inputs pass, so the comparison, schedule and statement
 * methods keep answering from the last accepted plan. Changes by the clerk are passed on as
 * inputsChanged, and nothing here calls calculate() in response; that is left to the receiver.
 * While applyRules and takeLoanFrom write into the same inputs, m_applying holds the signal back,
 * and each sends it once at the end.
 */
#include "ContractPlanner.h"

#include "ContractEventsModel.h"
#include "ContractLoanForm.h"
#include "ContractPlanInputs.h"
#include "ContractQt.h"
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "EventTableView.h"
#include "PlanSummary.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace {

QString Money(Contract::Cents amount)
{
    return QString::fromStdString(ContractPlan::MoneyText(amount, LocaleDecimalSeparator()));
}

// What the comparison shows of one result: first and last instalment,
// instalments, last date, interest, all paid, and the interest saved
// against `baseline`, each as shown so that the differences add up; with
// `penalty`, the 违约金 and the saving net of it.
QStringList Column(const ContractPlan::Result *result, Contract::Cents baseline, bool penalty)
{
    // Must match the number and order of the labels in comparisonCells, which reads the cells by
    // row number.
    const qsizetype rows = penalty ? 9 : 7;
    // Dashes fill the whole column when there is no result, so the other columns can still be
    // shown beside it.
    if (!result || result->combined.rows.empty())
        return QStringList(rows, QStringLiteral("—"));
    // The first instalment and the instalments as the customer's copy counts
    // them: each loan's own, as the loans may fall due on different days.
    const PlanSummary::Figures figures = PlanSummary::FiguresOf(*result, std::nullopt);
    const Contract::Schedule &s = result->combined;
    // Found by kind, because the last posting need not be an instalment. The last date further
    // down does come from the final posting, whatever its kind.
    const Contract::Posting *last = nullptr;
    for (const Contract::Posting &posting : s.rows) {
        if (posting.kind == Contract::Kind::Instalment)
            last = &posting;
    }
    QStringList cells = {figures.firstInstalment ? Money(*figures.firstInstalment)
                                                 : QStringLiteral("—"),
                         last ? Money(last->payment) : QStringLiteral("—"),
                         QString::number(figures.instalments),
                         ContractDateText(s.rows.back().date),
                         Money(s.totalInterest),
                         Money(s.totalPaid),
                         Money(baseline - s.totalInterest)};
    // With a baseline interest of 1000.00, interest of 800.00 and a penalty of 50.00, the saving
    // is 200.00 and the net saving 150.00. Either turns negative when the plan costs more than the
    // baseline.
    if (penalty)
        cells << Money(s.totalPenalty) << Money(baseline - s.totalInterest - s.totalPenalty);
    return cells;
}

} // namespace

ContractPlanner::ContractPlanner(QWidget *parent,
                                 std::function<std::vector<Contract::LprQuote>()> quotes)
    : QObject(parent), m_parent(parent), m_quotes(std::move(quotes))
{
    // Unlike the form and the table, the model is made at once, so events can be cleared or listed
    // before any view of them exists.
    eventsModel = new ContractEventsModel(this);
    connect(eventsModel, &ContractEventsModel::edited, this, &ContractPlanner::changedByClerk);
}

void ContractPlanner::changedByClerk()
{
    // Writes made by the planner itself arrive here too and are dropped while m_applying is set.
    if (!m_applying)
        emit inputsChanged();
}

ContractLoanForm *ContractPlanner::form()
{
    if (m_form)
        return m_form;
    m_form = new ContractLoanForm(m_parent);
    m_form->hide();
    // Fills in the start values kept by startFrom if it ran before the form existed. The signal is
    // connected only afterwards, so this filling does not count as a change by the clerk.
    if (m_start) {
        m_form->startFrom(m_start->principal, m_start->rate, m_start->date, m_start->periods,
                          m_start->method);
    }
    connect(m_form, &ContractLoanForm::changed, this, &ContractPlanner::changedByClerk);
    return m_form;
}

QTableView *ContractPlanner::events()
{
    // Made on first call, so other methods should reach the table through events() and not through
    // m_events, which may still be null.
    if (!m_events) {
        m_events =
            new EventTableView(eventsModel, {100, 84, 112, 120, 72, 76, 112, 72, 56}, m_parent);
        m_events->hide();
    }
    return m_events;
}

void ContractPlanner::startFrom(const QString &principal, const QString &rate, const QDate &start,
                                int periods, int method)
{
    // Kept even when the form exists already, and needed when it does not: form() then starts from
    // these values.
    m_start = Start{principal, rate, start, periods, method};
    if (m_form)
        m_form->startFrom(principal, rate, start, periods, method);
    // The events belonged to the previous loan, so the new one starts with none.
    eventsModel->removeAll();
}

void ContractPlanner::addDatedEvent(bool prepayment)
{
    const std::vector<ContractEventsModel::Event> &all = eventsModel->events();
    // With a first due date of 10 March 2025 the first event falls on 10 March 2026, and the next
    // one added on 10 March 2027. The base is the last event in the model's list, not today's
    // date.
    const QDate date = all.empty() ? form()->loanFields[0].firstDue->date().addYears(1)
                                   : all.back().date.addYears(1);
    // Only the first loan's rate mode decides, with index 1 meaning floating: its rate is altered
    // through the spread, a fixed one directly.
    const bool floating = form()->loanFields[0].rateMode->currentIndex() == 1;
    const auto kind = prepayment ? ContractPlan::EventKind::Prepayment
                      : floating ? ContractPlan::EventKind::SpreadChange
                                 : ContractPlan::EventKind::RateChange;
    const int row = eventsModel->appendEvent(kind, date);
    const QModelIndex amount = eventsModel->index(row, ContractEventsModel::AmountColumn);
    events()->setFocus();
    events()->setCurrentIndex(amount);
    // A cell that already holds a widget of its own needs no editor opened on it.
    if (!events()->indexWidget(amount))
        events()->edit(amount);
}

void ContractPlanner::removeCurrentEvent()
{
    const QModelIndex current = events()->currentIndex();
    // Without a current cell the index is invalid and nothing is removed.
    if (current.isValid())
        eventsModel->removeEvent(current.row());
}

std::optional<ContractPlan::Plan> ContractPlanner::planOfInputs(std::string &problem)
{
    // Whatever refuses the inputs has to put a text in problem: calculate() recognises a failure
    // by that text and otherwise dereferences the plan.
    const std::optional<std::vector<ContractPlan::LoanTerms>> loans = form()->read(problem);
    if (!loans)
        return std::nullopt;
    ContractPlan::Plan plan;
    plan.loans = *loans;
    // Fetched anew on each reading, so quotes changed since the last calculation are taken into
    // account.
    plan.quotes = m_quotes();
    // An unset function leaves the plan's own default rates in place.
    if (fundRates)
        plan.fundRates = fundRates();
    if (!eventsModel->addTo(plan, problem))
        return std::nullopt;
    return plan;
}

std::optional<std::string> ContractPlanner::calculate()
{
    std::string problem;
    std::optional<ContractPlan::Plan> plan = planOfInputs(problem);
    if (plan) {
        // The repricings are listed even while an event is refused, so that
        // the clerk sees what the LPR brings.
        eventsModel->setRepricings(ContractPlan::Repricings(*plan));
        if (std::optional<std::string> refused = ContractPlan::Check(*plan))
            problem = *refused;
    }
    // Returns before any member is touched, which is what keeps the last result standing. Beyond
    // this point the plan is present and has passed the check.
    if (!problem.empty())
        return problem;

    m_plan = std::move(*plan);
    m_result = ContractPlan::Calculate(m_plan);
    // A copy that differs only in its events, so the gap between the two results is what the
    // events bring about.
    ContractPlan::Plan plain = m_plan;
    plain.events.clear();
    m_withoutEvents = ContractPlan::Calculate(plain);
    ContractPlan::Plan other = m_plan;
    // Each loan is switched by itself, so a plan that mixes the two methods still mixes them, the
    // other way round.
    for (ContractPlan::LoanTerms &terms : other.loans) {
        terms.loan.method = terms.loan.method == Contract::Method::EqualInstalment
                                ? Contract::Method::EqualPrincipal
                                : Contract::Method::EqualInstalment;
    }
    // Cleared first, so that a switched plan refused by the check leaves no result from an earlier
    // calculation behind.
    m_otherMethod.reset();
    if (!ContractPlan::Check(other))
        m_otherMethod = ContractPlan::Calculate(other);
    return std::nullopt;
}

const Contract::Schedule &ContractPlanner::schedule(int view) const
{
    // Views count from 1 and the vector from 0. A number outside the loans calculated, such as 2
    // with a single loan, gives the combined schedule. The reference points into m_result, whose
    // contents the next successful calculate() replaces.
    if (view >= 1 && std::size_t(view) <= m_result.perLoan.size())
        return m_result.perLoan[std::size_t(view - 1)];
    return m_result.combined;
}

QStringList ContractPlanner::comparisonCells() const
{
    // The last heading names the method switched to, judged by the first loan alone.
    const bool level = !m_plan.loans.empty() &&
                       m_plan.loans.front().loan.method == Contract::Method::EqualInstalment;
    // The plan without events is its own baseline, so its column shows a saving of zero.
    const Contract::Cents baseline = m_withoutEvents.combined.totalInterest;
    // 违约金 and 净节省 only where the plan is charged any.
    const bool penalty = m_result.combined.totalPenalty != 0 ||
                         (m_otherMethod && m_otherMethod->combined.totalPenalty != 0);
    QStringList labels = {QStringLiteral("首期月供"), QStringLiteral("末期月供"),
                          QStringLiteral("还款期数"), QStringLiteral("最后还款日"),
                          QStringLiteral("总利息"),   QStringLiteral("还款总额"),
                          QStringLiteral("节省利息")};
    if (penalty)
        labels << QStringLiteral("违约金") << QStringLiteral("净节省");
    const QStringList columns[] = {
        Column(&m_result, baseline, penalty), Column(&m_withoutEvents, baseline, penalty),
        Column(m_otherMethod ? &*m_otherMethod : nullptr, baseline, penalty)};
    QStringList cells = {QStringLiteral("项目"), QStringLiteral("本方案"),
                         QStringLiteral("无提前还款和利率调整"),
                         level ? QStringLiteral("改为等额本金") : QStringLiteral("改为等额本息")};
    // Row by row, label first: seven labels and the heading row give 32 cells, nine labels give
    // 40.
    for (int row = 0; row < labels.size(); ++row) {
        cells << labels[row];
        for (const QStringList &values : columns)
            cells << values[row];
    }
    return cells;
}

std::optional<Reconcile::LoanPlan> ContractPlanner::statementPlan() const
{
    if (m_plan.loans.empty())
        return std::nullopt;
    // Index 0 is the loan a statement is compared with; a second loan in the plan is left out
    // here.
    const ContractPlan::EngineInputs inputs = ContractPlan::InputsOf(m_plan, 0);
    Reconcile::LoanPlan plan{inputs.loan, inputs.changes, inputs.prepayments, std::nullopt};
    // Set only for a floating loan; otherwise the field stays empty, as initialised above.
    if (m_plan.loans.front().mode == ContractPlan::RateMode::Floating)
        plan.floating = ContractPlan::FloatingOf(m_plan, 0);
    return plan;
}

const Contract::Schedule *ContractPlanner::statementSchedule() const
{
    if (m_result.perLoan.empty())
        return nullptr;
    // Points into m_result, so it should be fetched again after each calculate() rather than kept.
    return &m_result.perLoan.front();
}

void ContractPlanner::setCell(int row, int column, int choice)
{
    // A write through the model may be reported as an edit, so callers run with m_applying set.
    eventsModel->setData(eventsModel->index(row, column), choice, Qt::EditRole);
}

void ContractPlanner::applyRateChange(const Contract::RateChange &change)
{
    const int next = change.fromNextInstalment ? 1 : 0;
    const int recompute = change.recompute == Contract::Recompute::WithPeriodInterest ? 1 : 0;
    const std::vector<ContractEventsModel::Event> &own = eventsModel->events();
    for (int row = 0; row < eventsModel->rowCount(); ++row) {
        const bool repricing = eventsModel->isRepricing(row);
        const QModelIndex date = eventsModel->index(row, ContractEventsModel::DateColumn);
        // Repricing rows are matched by the date text they show, the clerk's events by their date.
        // The choice is made before own is indexed, because own is read only for rows that are not
        // repricings. Changing how the model displays dates or loan names would break the match
        // for repricings.
        const bool sameDay = repricing
                                 ? date.data().toString() == ContractDateText(change.effective)
                                 : ToContractDate(own[std::size_t(row)].date) == change.effective;
        const bool ofLoan =
            repricing
                ? eventsModel->index(row, ContractEventsModel::LoanColumn).data().toString() ==
                      QString::fromStdString(ContractPlan::LoanName(0))
                : own[std::size_t(row)].loan == 0 &&
                      (own[std::size_t(row)].kind == ContractPlan::EventKind::RateChange ||
                       own[std::size_t(row)].kind == ContractPlan::EventKind::SpreadChange);
        if (!sameDay || !ofLoan)
            continue;
        // There is no break after this, so each row of that day that changes the first loan's rate
        // gets the same options.
        setCell(row, ContractEventsModel::InstalmentColumn, next);
        setCell(row, ContractEventsModel::RecomputeColumn, recompute);
    }
}

void ContractPlanner::applyPrepayments(const std::vector<Contract::Prepayment> &prepayments)
{
    // The engine's prepayments are the loan's own in the order given; match
    // them to the rows by day, in that order.
    std::vector<bool> taken(eventsModel->events().size(), false);
    for (const Contract::Prepayment &p : prepayments) {
        const std::vector<ContractEventsModel::Event> &own = eventsModel->events();
        for (std::size_t row = 0; row < own.size(); ++row) {
            const bool prepayment = own[row].kind == ContractPlan::EventKind::Prepayment ||
                                    own[row].kind == ContractPlan::EventKind::PayOff;
            if (taken[row] || !prepayment || own[row].loan != 0 ||
                ToContractDate(own[row].date) != p.paid)
                continue;
            taken[row] = true;
            // A full payoff leaves no term or instalment to adjust, so it receives only the
            // interest option below.
            if (own[row].kind == ContractPlan::EventKind::Prepayment)
                setCell(int(row), ContractEventsModel::AdjustColumn,
                        p.adjust == Contract::Adjust::ShortenTerm ? 1 : 0);
            setCell(int(row), ContractEventsModel::RecomputeColumn,
                    p.recompute == Contract::Recompute::WithPeriodInterest ? 1 : 0);
            // One row for each prepayment. If no row matches, the prepayment is passed over and
            // the table stays as it is.
            break;
        }
    }
}

void ContractPlanner::applyRules(const Reconcile::LoanPlan &found)
{
    // Held over all the writes below, each of which could otherwise send the signal with only part
    // of the rules in place.
    m_applying = true;
    form()->setRounding(found.loan.rounding);
    for (const Contract::RateChange &change : found.rateChanges)
        applyRateChange(change);
    // A 加点 change's options ride on the rate change of its day.
    applyPrepayments(found.prepayments);
    m_applying = false;
    emit inputsChanged();
}

void ContractPlanner::takeLoanFrom(const Contract::Loan &loan)
{
    // Going through form() makes the form if it does not exist yet. Only the principal and the
    // first due date are taken over; rate, term and method stay as the clerk has them.
    ContractLoanForm::LoanFields &fields = form()->loanFields[0];
    m_applying = true;
    // Written with the locale's decimal separator, the same one used for the amounts shown.
    fields.principal->setText(
        QString::fromStdString(ContractPlan::MoneyText(loan.principal, LocaleDecimalSeparator())));
    fields.firstDue->setDate(ToQDate(loan.firstDue));
    m_applying = false;
    emit inputsChanged();
}
