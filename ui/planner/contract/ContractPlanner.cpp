#include "planner/contract/ContractPlanner.h"

#include "DisplayText.h"
#include "TypedDateEdit.h"
#include "contract/ContractPlanInputs.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventTableView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

ContractPlanner::ContractPlanner(QWidget *parent,
                                 std::function<std::vector<Contract::LprQuote>()> quotes)
    : QObject(parent), m_parent(parent), m_quotes(std::move(quotes))
{
    eventsModel = new ContractEventsModel(this);
    connect(eventsModel, &ContractEventsModel::edited, this, &ContractPlanner::changedByClerk);
}

void ContractPlanner::changedByClerk()
{
    if (!m_applying)
        emit inputsChanged();
}

ContractLoanForm *ContractPlanner::form()
{
    if (m_form)
        return m_form;
    m_form = new ContractLoanForm(m_parent);
    m_form->hide();
    if (m_start)
        fillForm(*m_start);
    connect(m_form, &ContractLoanForm::changed, this, &ContractPlanner::changedByClerk);
    return m_form;
}

QTableView *ContractPlanner::events()
{
    if (!m_events) {
        m_events =
            new EventTableView(eventsModel, {100, 84, 112, 120, 72, 76, 112, 72, 56}, m_parent);
        m_events->hide();
    }
    return m_events;
}

void ContractPlanner::fillForm(const Start &start)
{
    m_form->startFrom(start.principal[0], start.rate[0], start.date, start.periods, start.method);
    ContractLoanForm::LoanFields &fund = m_form->loanFields[1];
    const QSignalBlocker quiet(m_form);
    fund.principal->setText(start.principal[1]);
    fund.rate->setText(start.rate[1]);
}

void ContractPlanner::startFrom(const Start &start)
{
    m_start = start;
    m_applying = true;
    if (m_form)
        fillForm(start);
    eventsModel->removeAll();
    m_applying = false;
}

void ContractPlanner::addDatedEvent(bool prepayment)
{
    // On the first due date, or the next one after the latest event: the
    // days the clerk is asked about.
    Contract::Loan loan;
    loan.disbursed = ToContractDate(form()->loanFields[0].disbursed->date());
    loan.firstDue = ToContractDate(form()->loanFields[0].firstDue->date());
    std::optional<Contract::Date> latest;
    for (const ContractEventsModel::Event &event : eventsModel->events()) {
        if (!latest || ToContractDate(event.date) > *latest)
            latest = ToContractDate(event.date);
    }
    int period = 1;
    while (latest && Contract::dueDate(loan, period) <= *latest && period < 12 * 9999)
        ++period;
    const QDate date = ToQDate(Contract::dueDate(loan, period));
    const bool floating = form()->loanFields[0].rateMode->currentIndex() == 1;
    const auto kind = prepayment ? ContractPlan::EventKind::Prepayment
                      : floating ? ContractPlan::EventKind::SpreadChange
                                 : ContractPlan::EventKind::RateChange;
    const int row = eventsModel->appendEvent(kind, date);
    const QModelIndex amount = eventsModel->index(row, ContractEventsModel::AmountColumn);
    events()->setFocus();
    events()->setCurrentIndex(amount);
    if (!events()->indexWidget(amount))
        events()->edit(amount);
}

void ContractPlanner::removeCurrentEvent()
{
    const QModelIndex current = events()->currentIndex();
    if (current.isValid())
        eventsModel->removeEvent(current.row());
}

std::optional<ContractPlan::Plan> ContractPlanner::planOfInputs(std::string &problem)
{
    const std::optional<std::vector<ContractPlan::LoanTerms>> loans = form()->read(problem);
    if (!loans)
        return std::nullopt;
    ContractPlan::Plan plan;
    plan.loans = *loans;
    plan.quotes = m_quotes();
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
    m_current = problem.empty();
    if (!m_current)
        return problem;

    m_plan = std::move(*plan);
    CalculateResults(m_plan, m_results);
    return std::nullopt;
}

const Contract::Schedule &ContractPlanner::schedule(int view) const
{
    if (view >= 1 && std::size_t(view) <= m_results.plan.perLoan.size())
        return m_results.plan.perLoan[std::size_t(view - 1)];
    return m_results.plan.combined;
}

std::optional<Reconcile::LoanPlan> ContractPlanner::statementPlan() const
{
    if (m_plan.loans.empty())
        return std::nullopt;
    const ContractPlan::EngineInputs inputs = ContractPlan::InputsOf(m_plan, 0);
    Reconcile::LoanPlan plan{inputs.loan, inputs.changes, inputs.prepayments, std::nullopt};
    if (m_plan.loans.front().mode == ContractPlan::RateMode::Floating)
        plan.floating = ContractPlan::FloatingOf(m_plan, 0);
    return plan;
}

const Contract::Schedule *ContractPlanner::statementSchedule() const
{
    if (!m_current || m_results.plan.perLoan.empty())
        return nullptr;
    return &m_results.plan.perLoan.front();
}

void ContractPlanner::setCell(int row, int column, int choice)
{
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
        const bool sameDay = repricing
                                 ? date.data().toString() == ContractDateString(change.effective)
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
            if (own[row].kind == ContractPlan::EventKind::Prepayment)
                setCell(int(row), ContractEventsModel::AdjustColumn,
                        p.adjust == Contract::Adjust::ShortenTerm ? 1 : 0);
            setCell(int(row), ContractEventsModel::RecomputeColumn,
                    p.recompute == Contract::Recompute::WithPeriodInterest ? 1 : 0);
            break;
        }
    }
}

void ContractPlanner::applyRules(const Reconcile::LoanPlan &found)
{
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
    ContractLoanForm::LoanFields &fields = form()->loanFields[0];
    m_applying = true;
    fields.principal->setText(CentsString(loan.principal));
    fields.firstDue->setDate(ToQDate(loan.firstDue));
    m_applying = false;
    emit inputsChanged();
}

ContractPlanner::TakenFields ContractPlanner::takenFields()
{
    const ContractLoanForm::LoanFields &fields = form()->loanFields[0];
    return {fields.principal->text(), fields.firstDue->date()};
}

void ContractPlanner::restoreTakenFields(const TakenFields &taken)
{
    ContractLoanForm::LoanFields &fields = form()->loanFields[0];
    m_applying = true;
    fields.principal->setText(taken.principal);
    fields.firstDue->setDate(taken.firstDue);
    m_applying = false;
    emit inputsChanged();
}
