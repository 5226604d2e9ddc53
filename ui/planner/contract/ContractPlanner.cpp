/*
 * Turns what the clerk typed into a checked contract plan and answers with its schedules, totals,
 * comparison and copy. The loan form and the events model hold the inputs; planOfInputs joins them
 * into a plan, and calculate checks it and, once accepted, stores it with its results. What is
 * shown or copied reads mostly that stored pair, so a refused input leaves the last accepted plan
 * in place. Edits leave as inputsChanged, except while m_applying is set: code that fills fields
 * under it reports once at the end instead. A statement's loan and recognised rules come back into
 * the same fields and cells by that route.
 */
#include "planner/contract/ContractPlanner.h"

#include "DisplayText.h"
#include "TypedDateEdit.h"
#include "base/LoanRules.h"
#include "contract/ContractPlanInputs.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractRateText.h"
#include "planner/contract/ContractReport.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventTableView.h"
#include "planner/planning/PlanComparison.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

// The events model exists from the start, while the form and the table view are built on first
// use, so a start or its series can be taken before either widget exists. The quotes function must
// be callable, since planOfInputs calls it without testing it.
ContractPlanner::ContractPlanner(QWidget *parent,
                                 std::function<std::vector<Contract::LprQuote>()> quotes)
    : Planner(parent), m_parent(parent), m_quotes(std::move(quotes))
{
    eventsModel = new ContractEventsModel(this);
    connect(eventsModel, &ContractEventsModel::edited, this, &ContractPlanner::changedByClerk);
}

// Both the form and the events model report here. With m_applying set the edit is swallowed, and
// whoever set the flag has to announce the change itself.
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
    // A child widget not hidden explicitly would appear together with its parent.
    m_form->hide();
    // A start that came before the form was built is filled in now, ahead of the connect below, so
    // that building the form does not count as an edit by the clerk.
    if (m_start)
        fillForm(*m_start);
    connect(m_form, &ContractLoanForm::changed, this, &ContractPlanner::changedByClerk);
    return m_form;
}

EventTableView *ContractPlanner::events()
{
    if (!m_events) {
        m_events =
            new EventTableView(eventsModel, {100, 84, 112, 120, 72, 76, 112, 72, 56}, m_parent);
        m_events->hide();
    }
    return m_events;
}

// The form's own startFrom fills the first loan and empties the second, so the second loan's
// principal and rate have to be set after it.
void ContractPlanner::fillForm(const Start &start)
{
    m_form->startFrom(start.principal[0], start.rate[0], start.date, start.periods, start.method);
    ContractLoanForm::LoanFields &fund = m_form->loanFields[1];
    // Only the form's own signals are blocked. Its fields still emit theirs, so whatever the form
    // connects to them keeps running.
    const QSignalBlocker quiet(m_form);
    fund.principal->setText(start.principal[1]);
    fund.rate->setText(start.rate[1]);
    for (int loan = 0; loan < 2; ++loan) {
        ContractLoanForm::LoanFields &f = m_form->loanFields[loan];
        const StartPenalty &penalty = start.penalty[loan];
        // The kind is used directly as the box's index and must follow its order: 0 none, 1
        // percent of the amount, 2 months of interest.
        f.penalty->setCurrentIndex(penalty.kind);
        f.penaltyPercent->setText(penalty.percent);
        f.penaltyMonths->setValue(penalty.months);
        f.penaltyWithin->setValue(penalty.within);
        f.penaltyMinimum->setText(penalty.minimum);
    }
}

void ContractPlanner::startFrom(const Start &start)
{
    // Stored before anything else: fillSeries reads the date from it, and form() fills a form
    // built later from it.
    m_start = start;
    m_applying = true;
    if (m_form)
        fillForm(start);
    fillSeries(start.series);
    m_applying = false;
    invalidate();
}

// A series counted in periods falls on the contract's due dates: the first
// on that of the period it follows, the later ones a month for each period.
void ContractPlanner::fillSeries(const std::vector<StartSeries> &series)
{
    Contract::Loan loan;
    loan.disbursed = ToContractDate(m_start->date);
    // The same first due date the form is given, a month after the start. Qt shortens the day
    // where the month is too short: 31 January gives the last day of February.
    loan.firstDue = ToContractDate(m_start->date.addMonths(1));
    std::vector<ContractEventsModel::Event> events;
    for (const StartSeries &one : series) {
        ContractEventsModel::Event event;
        event.kind = ContractPlan::EventKind::Recurring;
        event.loan = one.loan;
        // Periods count from 1, so a series following period 0 starts on the first due date as
        // well. With a start on 15 January, 0 and 1 both give 15 February, and 3 gives 15 April.
        event.date = ToQDate(Contract::dueDate(loan, std::max(one.afterPeriod, 1)));
        event.amount = one.amount;
        event.adjust =
            one.shortenTerm ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
        event.everyMonths = one.every;
        event.count = one.count;
        events.push_back(std::move(event));
    }
    eventsModel->setEvents(std::move(events), {});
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
    // Steps to the first due date strictly after the latest event of either loan. With a first due
    // date of 15 February and a latest event on 15 March, periods 1 and 2 are passed over and 15
    // April is taken. With no events the first due date stands. The bound of 119988 periods ends
    // the search when an event lies beyond all of them.
    int period = 1;
    while (latest && Contract::dueDate(loan, period) <= *latest && period < 12 * 9999)
        ++period;
    const QDate date = ToQDate(Contract::dueDate(loan, period));
    // Index 1 is LPR plus a spread, where the clerk changes the spread; otherwise the event
    // changes the rate itself. The first loan's mode decides.
    const bool floating = form()->loanFields[0].rateMode->currentIndex() == 1;
    const auto kind = prepayment ? ContractPlan::EventKind::Prepayment
                      : floating ? ContractPlan::EventKind::SpreadChange
                                 : ContractPlan::EventKind::RateChange;
    const int row = eventsModel->appendEvent(kind, date);
    // The date is already set, so typing starts at the amount.
    events()->openForTyping(eventsModel->index(row, ContractEventsModel::AmountColumn));
}

void ContractPlanner::removeCurrentEvent()
{
    const QModelIndex current = events()->currentIndex();
    if (current.isValid())
        eventsModel->removeEvent(current.row());
}

// Stops at the first refusal, the form's before the events', with its message in problem. Quotes
// are fetched anew on each call, and fundRates may be left unset. The loans go in first, so addTo
// receives a plan that already has them.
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

// Returns nothing on success, or else the message to show. The plan passes two gates: planOfInputs
// for figures that cannot be read, then Check for a plan that reads well but is refused.
std::optional<std::string> ContractPlanner::calculate()
{
    std::string problem;
    std::optional<ContractPlan::Plan> plan = planOfInputs(problem);
    if (plan) {
        // The repricings are listed even while an event is refused, so that
        // the clerk sees the days the LPR brings.
        eventsModel->setRepricings(ContractPlan::Repricings(*plan));
        if (std::optional<std::string> refused = ContractPlan::Check(*plan))
            problem = *refused;
    }
    // An empty message is the only sign of acceptance, and the plan is dereferenced on the
    // strength of it. Whatever refuses an input in planOfInputs must therefore leave a message.
    m_current = problem.empty();
    // The repricings' rates are the plan's only while the plan is accepted.
    eventsModel->setRepricingRatesCurrent(m_current);
    if (m_current) {
        // Plan and results are replaced together and only here, so readers never see one without
        // the other. The plan is moved from and must not be used afterwards.
        m_plan = std::move(*plan);
        CalculateResults(m_plan, m_results);
    }
    calculationDone(m_current);
    if (!m_current)
        return problem;
    return std::nullopt;
}

// View 0 is both loans combined, 1 the first loan and 2 the second. A view without a loan falls
// back to the combined schedule, as view 2 does when there is only one loan. The reference points
// into m_results, which the next accepted calculation overwrites.
const Contract::Schedule &ContractPlanner::schedule(int view) const
{
    if (view >= 1 && std::size_t(view) <= m_results.plan.perLoan.size())
        return m_results.plan.perLoan[std::size_t(view - 1)];
    return m_results.plan.combined;
}

// The first loan of the last accepted plan, in the shape the statement matching takes. It is given
// even while the present inputs are refused, unlike statementSchedule, which then returns null.
std::optional<Reconcile::LoanPlan> ContractPlanner::statementPlan() const
{
    if (m_plan.loans.empty())
        return std::nullopt;
    const ContractPlan::EngineInputs inputs = ContractPlan::InputsOf(m_plan, 0);
    Reconcile::LoanPlan plan{inputs.loan, inputs.changes, inputs.prepayments, std::nullopt};
    // Floating terms are added only for an LPR loan; for other modes the field stays empty.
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

// Writes the options found for one rate change into the first loan's rows of that day. There is no
// early exit, so a repricing and a spread change on the same day both receive them.
void ContractPlanner::applyRateChange(const Contract::RateChange &change)
{
    const int next = change.fromNextInstalment ? 1 : 0;
    const int recompute = change.recompute == Contract::Recompute::WithPeriodInterest ? 1 : 0;
    const std::vector<ContractEventsModel::Event> &own = eventsModel->events();
    for (int row = 0; row < eventsModel->rowCount(); ++row) {
        const bool repricing = eventsModel->isRepricing(row);
        const QModelIndex date = eventsModel->index(row, ContractEventsModel::DateColumn);
        // Repricing rows have no entry among the clerk's events, so they are matched by displayed
        // text, which must keep the format of ContractDateString. The other rows index the events
        // directly, which relies on those events coming first in the model.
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
            // A row is used once: of two prepayments on the same day, the first goes to the upper
            // row and the second to the next. Recurring series and the second loan's rows are not
            // matched, and a prepayment without a row changes nothing.
            if (taken[row] || !prepayment || own[row].loan != 0 ||
                ToContractDate(own[row].date) != p.paid)
                continue;
            taken[row] = true;
            // A payoff row gets no choice between a shorter term and a lower instalment, only the
            // recompute option below.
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
    // Each cell written could report an edit. Holding them back makes the whole set of rules one
    // change, announced once at the end.
    m_applying = true;
    form()->setRounding(found.loan.rounding);
    for (const Contract::RateChange &change : found.rateChanges)
        applyRateChange(change);
    // A 加点 change's options ride on the rate change of its day.
    applyPrepayments(found.prepayments);
    m_applying = false;
    emit inputsChanged();
}

// Takes over only the principal and first due date; rate, term and lending date stay as they are.
// The comparison is with the last accepted plan, so before there is one the fields are
// overwritten.
void ContractPlanner::takeLoanFrom(const Contract::Loan &loan)
{
    // A loan the form holds already is left as the clerk typed it.
    const std::optional<Reconcile::LoanPlan> plan = statementPlan();
    if (plan && plan->loan.principal == loan.principal && plan->loan.firstDue == loan.firstDue)
        return;
    ContractLoanForm::LoanFields &fields = form()->loanFields[0];
    m_applying = true;
    fields.principal->setText(CentsString(loan.principal));
    fields.firstDue->setDate(ToQDate(loan.firstDue));
    m_applying = false;
    emit inputsChanged();
}

// Exactly the two fields takeLoanFrom overwrites, to be read before it so that restoreTakenFields
// can put them back. The principal is kept as text, just as it was typed.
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

bool ContractPlanner::hasEvents() const
{
    return !eventsModel->events().empty();
}

QString ContractPlanner::rateChangeCaption() const
{
    return QStringLiteral("添加利率/加点调整");
}

ScheduleTable ContractPlanner::scheduleTable(int view, bool withRows) const
{
    const Contract::Schedule noPostings;
    // Without rows the table is built from an empty schedule, and the results are not consulted.
    return ContractPlan::MakeContractTable({}, {}, withRows ? schedule(view) : noPostings,
                                           LocaleDecimalSeparator());
}

std::vector<int> ContractPlanner::leastColumnWidths() const
{
    return std::vector<int>(LoanRules::ContractColumns.size(), 40);
}

std::vector<YearTotals> ContractPlanner::yearTotals(int view) const
{
    return ContractPlan::ContractYearTotals(schedule(view));
}

ComparisonTable ContractPlanner::comparison(Contract::Cents fee) const
{
    // Compared as of today, whereas copySource uses the date in its heading.
    return ScreenComparison(
        PlanSummary::CompareResults(m_plan, m_results, ToContractDate(QDate::currentDate())),
        m_plan, m_results, fee);
}

CopySource ContractPlanner::copySource(CopyHeading heading) const
{
    // Rounding is mentioned only when one of the boxes has left its first choice, and then both
    // are named. A form never built has nothing to report.
    if (m_form && (m_form->instalmentRounding->currentIndex() != 0 ||
                   m_form->interestRounding->currentIndex() != 0))
        heading.rounding = QStringLiteral("月供") + m_form->instalmentRounding->currentText() +
                           QStringLiteral("，利息") + m_form->interestRounding->currentText();
    heading.events = eventsModel->describeInDateOrder();
    std::string basis = "按合同入账（30/360计息，每期入账到分）";
    if (!heading.rounding.isEmpty())
        basis += "；取整：" + heading.rounding.toStdString();
    CopySource source;
    source.part = heading.part;
    SummaryInputs &inputs = source.summary;
    // This assigns the whole summary, so the heading's rounding and events must be set before it,
    // and the loans, comparison and annual rates added after it.
    inputs =
        CopySummaryInputs(heading, "中国Zelvane银行按揭贷款还款方案（按合同入账）", basis.c_str());
    for (std::size_t loan = 0; loan < m_plan.loans.size(); ++loan) {
        const Contract::Loan &contract = m_plan.loans[loan].loan;
        inputs.loans.push_back({ContractPlan::LoanName(int(loan)), contract.principal,
                                ContractRateText(m_plan, loan), contract.periods,
                                ContractPlan::MethodName(contract.method),
                                DayNumber(Contract::dueDate(contract, 1)),
                                DayNumber(Contract::lastDueDate(contract))});
    }
    // 当前月供 is the one due after the day the copy is made.
    CopyComparison(inputs,
                   PlanSummary::CompareResults(m_plan, m_results, ToContractDate(heading.date)),
                   m_plan, m_results, ContractPlan::LoanName);
    CopyAnnualRates(inputs, m_plan, m_results, heading.fee);
    const CopyPart made = heading.part;
    source.schedules =
        CopySchedules(m_results.plan.combined, m_results.plan.perLoan,
                      [made](const std::string &name, const Contract::Schedule &schedule) {
                          CopySchedule part{name, {}, {}};
                          // A copy of tables fills only the table, any other copy only the
                          // section; the unused one stays empty.
                          if (made == CopyPart::Tables)
                              part.table = ContractPlan::MakeContractTable(
                                  {}, {}, schedule, LocaleDecimalSeparator());
                          else
                              part.section = ContractScheduleSection(CopyCaption(name), schedule);
                          return part;
                      });
    return source;
}

PlanFile::ContractInputs ContractPlanner::inputs()
{
    PlanFile::ContractInputs c;
    for (int i = 0; i < 2; ++i)
        c.loans[i] = form()->loanInputs(i);
    c.periodCount = form()->periodCount->value();
    c.method = form()->method->currentIndex();
    c.instalmentRounding = form()->instalmentRounding->currentIndex();
    c.interestRounding = form()->interestRounding->currentIndex();
    c.events = eventsModel->events();
    // Repricing rows are derived again from the plan by calculate, so only the options chosen on
    // them are kept, beside the clerk's own events.
    c.repricingChoices = eventsModel->choices();
    return c;
}

void ContractPlanner::setInputs(const PlanFile::ContractInputs &c)
{
    // The term first: it presets the tenors, which the plan's then replace.
    form()->periodCount->setValue(c.periodCount);
    for (int i = 0; i < 2; ++i)
        form()->setLoanInputs(i, c.loans[i]);
    form()->method->setCurrentIndex(c.method);
    form()->instalmentRounding->setCurrentIndex(c.instalmentRounding);
    form()->interestRounding->setCurrentIndex(c.interestRounding);
    eventsModel->setEvents(c.events, c.repricingChoices);
    invalidate();
}
