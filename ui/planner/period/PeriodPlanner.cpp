/*
 * Carries a by-period plan from the input widgets to its results. form() has to run before
 * anything reads or sets the inputs, since the widget pointers are null until then. calculate()
 * gathers the widgets into a Plan through readPlan(), has it checked, and only on acceptance
 * replaces m_plan and m_results; the schedules, year totals, comparison and copy are made from
 * that pair. An edit emits inputsChanged(), on which the base class marks the result stale. Loan 0
 * is the commercial one and loan 1 the fund one throughout.
 */
#include "planner/period/PeriodPlanner.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "ScheduleReport.h"
#include "TermSpinBox.h"
#include "TypedDateEdit.h"
#include "base/LoanRules.h"
#include "base/NumberText.h"
#include "planner/events/EventCells.h"
#include "planner/events/EventTableView.h"
#include "planner/events/HousePriceFields.h"
#include "planner/events/PlannerFigures.h"
#include "planner/period/PeriodEventsModel.h"
#include "planner/period/PeriodPenaltyFields.h"
#include "planner/period/PlanReport.h"
#include "planner/planning/PlanComparison.h"
#include "schedule/PlanTable.h"
#include "summary/PlanSummary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

using namespace RepaymentPlan;

bool Blank(const QString &typed)
{
    return StrippedText(typed).isEmpty();
}

QString MethodName(int method)
{
    return QString::fromUtf8(LoanRules::PlannerMethodNames[std::size_t(method)]);
}

} // namespace

PeriodPlanner::PeriodPlanner(QWidget *parent) : Planner(parent), m_parent(parent)
{
    eventsModel = new PeriodEventsModel(this);
}

// Built on the first call and kept, so the signals are connected once. They are connected after
// the build, so values set while building do not count as edits.
QWidget *PeriodPlanner::form()
{
    if (!m_form) {
        m_form = buildForm();
        connectInputs();
    }
    return m_form;
}

QWidget *PeriodPlanner::buildForm()
{
    auto *loans = new QGroupBox(QStringLiteral("贷款"), m_parent);
    auto *form = new QFormLayout(loans);
    // Adds one labelled row and stores its box through the reference, which is how the member
    // pointers get set. The row is handed back because the house price fields below are placed
    // with it.
    const auto amountRow = [&](const QString &label, QLineEdit *&edit, const QString &unit) {
        edit = new FirstLineEdit(loans);
        edit->setMaxLength(EventCells::AmountMaxLength);
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(unit, loans));
        form->addRow(label, row);
        return row;
    };
    QHBoxLayout *principalRow =
        amountRow(QStringLiteral("商业贷款本金："), commercialPrincipal, QStringLiteral("元"));
    const HousePriceFields::Placed placed =
        HousePriceFields::placeUnder(form, principalRow, commercialPrincipal);
    housePriceButton = placed.button;
    housePrice = placed.fields;
    amountRow(QStringLiteral("商业贷款年利率："), commercialRate, QStringLiteral("%"));
    amountRow(QStringLiteral("公积金贷款本金："), fundPrincipal, QStringLiteral("元"));
    amountRow(QStringLiteral("公积金贷款年利率："), fundRate, QStringLiteral("%"));
    fundPrincipal->setPlaceholderText(QStringLiteral("无"));
    startDate = new TypedDateEdit(loans);
    form->addRow(QStringLiteral("起贷日："), startDate);
    periodCount = new TermSpinBox(loans);
    periodCount->setRange(LoanRules::MinPeriods, LoanRules::MaxPeriods);
    periodUnit = periodCount->makeUnitChoice(loans);
    auto *term = new QHBoxLayout;
    term->addWidget(periodCount, 1);
    term->addWidget(periodUnit);
    form->addRow(QStringLiteral("贷款期数："), term);
    form->addRow(QString(), periodCount->makeNote(loans));
    repayMethod = new QComboBox(loans);
    // The index in this box is used as Plan::repayMethod and as the index into PlannerMethodNames,
    // so the two entries must keep that order.
    repayMethod->addItems({MethodName(0), MethodName(1)});
    form->addRow(QStringLiteral("还款方式："), repayMethod);
    for (int loan = 0; loan < 2; ++loan) {
        penaltyFields[loan] = new PeriodPenaltyFields(loans);
        form->addRow(QString::fromStdString(RepaymentPlan::LoanName(loan)) +
                         QStringLiteral("违约金："),
                     penaltyFields[loan]);
    }
    // The 公积金 loan's 违约金 only where there is one: the planner keeps to
    // a laptop's screen.
    const auto showFundPenalty = [this, form] {
        // The same Blank() test by which readPlan() leaves the fund loan out, so the penalty row
        // shows when there is text for a fund principal.
        form->setRowVisible(penaltyFields[1], !Blank(fundPrincipal->text()));
    };
    connect(fundPrincipal, &QLineEdit::textChanged, this, showFundPenalty);
    // An empty new box has sent no textChanged yet, so the starting state is set by hand.
    showFundPenalty();
    return loans;
}

EventTableView *PeriodPlanner::events()
{
    if (!m_events)
        m_events = new EventTableView(eventsModel, {100, 104, 68, 124, 106, 96, 76, 56}, m_parent);
    return m_events;
}

// Wires what readPlan() reads to inputsChanged(), and through it to invalidate(). An input added
// to readPlan() needs its signal here too, or isFresh() would stay true after it is edited.
void PeriodPlanner::connectInputs()
{
    for (QLineEdit *edit : {commercialPrincipal, commercialRate, fundPrincipal, fundRate})
        connect(edit, &QLineEdit::textChanged, this, &Planner::inputsChanged);
    connect(startDate, &TypedDateEdit::dateChanged, this, &Planner::inputsChanged);
    // calculate() asks for the date's refusal as well as its value, so a change of either makes
    // the result stale.
    connect(startDate, &TypedDateEdit::refusalChanged, this, &Planner::inputsChanged);
    connect(periodCount, &QSpinBox::valueChanged, this, &Planner::inputsChanged);
    connect(repayMethod, &QComboBox::currentIndexChanged, this, &Planner::inputsChanged);
    connect(eventsModel, &PeriodEventsModel::edited, this, &Planner::inputsChanged);
    for (PeriodPenaltyFields *penalty : penaltyFields)
        connect(penalty, &PeriodPenaltyFields::changed, this, &Planner::inputsChanged);
}

void PeriodPlanner::startFrom(Extended principal, Extended rate, const QDate &start, int periods,
                              int method)
{
    // The figures go in as text with the locale's decimal separator, because readPlan() later
    // parses them from the boxes like typed ones.
    const std::string separator = LocaleDecimalSeparator();
    commercialPrincipal->setText(QString::fromStdString(ExtendedToText(principal, separator)));
    commercialRate->setText(QString::fromStdString(ExtendedToText(rate, separator)));
    fundPrincipal->clear();
    fundRate->clear();
    startDate->setDate(start);
    periodCount->setValue(periods);
    repayMethod->setCurrentIndex(method);
    eventsModel->removeAll();
    for (PeriodPenaltyFields *penalty : penaltyFields)
        penalty->setInputs({});
    // The setters above emit only where a value really changes, so the result is marked stale
    // outright.
    invalidate();
}

PlanFile::PeriodInputs PeriodPlanner::inputs() const
{
    PlanFile::PeriodInputs p;
    p.commercialPrincipal = commercialPrincipal->text();
    p.commercialRate = commercialRate->text();
    p.fundPrincipal = fundPrincipal->text();
    p.fundRate = fundRate->text();
    p.startDate = startDate->date();
    p.periodCount = periodCount->value();
    p.repayMethod = repayMethod->currentIndex();
    p.events = eventsModel->events();
    for (int i = 0; i < 2; ++i)
        p.penalties[i] = penaltyFields[i]->inputs();
    return p;
}

void PeriodPlanner::setInputs(const PlanFile::PeriodInputs &p)
{
    commercialPrincipal->setText(p.commercialPrincipal);
    commercialRate->setText(p.commercialRate);
    fundPrincipal->setText(p.fundPrincipal);
    fundRate->setText(p.fundRate);
    startDate->setDate(p.startDate);
    periodCount->setValue(p.periodCount);
    repayMethod->setCurrentIndex(p.repayMethod);
    eventsModel->setEvents(p.events);
    for (int i = 0; i < 2; ++i) {
        // Holds back the penalty widget's own changed() while its fields are filled, so up to five
        // changes do not each become an inputsChanged(). The signals of the boxes inside it are
        // not blocked, so they still show and hide as the kind requires. The blocker ends with
        // each turn of the loop.
        const QSignalBlocker quietPenalty(penaltyFields[i]);
        penaltyFields[i]->setInputs(p.penalties[i]);
    }
    // Needed because the penalty changes were held back: a plan differing only in its penalties
    // would otherwise leave the old result marked fresh.
    invalidate();
}

void PeriodPlanner::addEvent(bool prepayment)
{
    const int row = eventsModel->addEvent(prepayment ? PeriodEventsModel::Kind::Prepayment
                                                     : PeriodEventsModel::Kind::RateChange);
    // Goes through events() rather than m_events, so the table is made if it has not been asked
    // for yet.
    events()->openForTyping(eventsModel->index(row, PeriodEventsModel::AmountColumn));
}

void PeriodPlanner::removeCurrentEvent()
{
    const QModelIndex current = events()->currentIndex();
    // With no current row the index is invalid and nothing is removed.
    if (current.isValid())
        eventsModel->removeEvent(current.row());
}

bool PeriodPlanner::hasEvents() const
{
    return eventsModel->rowCount() > 0;
}

QString PeriodPlanner::rateChangeCaption() const
{
    return QStringLiteral("添加利率调整");
}

// The fund loan is read only inside the commercial one's branch. With the commercial principal
// blank the plan has no loans at all, even if a fund principal is typed, and Check() gets it like
// that. This also keeps the commercial loan at index 0, which the penalty fields, the views and
// the loan names count on.
Plan PeriodPlanner::readPlan() const
{
    Plan plan;
    if (!Blank(commercialPrincipal->text())) {
        using TypedInput::Figure;
        plan.loans.push_back({FigureOrNaN(commercialPrincipal->text(), Figure::Amount),
                              FigureOrNaN(commercialRate->text(), Figure::Percent),
                              penaltyFields[0]->penalty()});
        if (!Blank(fundPrincipal->text()))
            plan.loans.push_back({FigureOrNaN(fundPrincipal->text(), Figure::Amount),
                                  FigureOrNaN(fundRate->text(), Figure::Percent),
                                  penaltyFields[1]->penalty()});
    }
    plan.startDate = startDate->oleDateTime();
    plan.periodCount = periodCount->value();
    plan.repayMethod = repayMethod->currentIndex();
    eventsModel->addTo(plan);
    return plan;
}

// Three tests run in turn and the first refusal is returned: the start date, the events model,
// then Check() on the whole plan. Each later step is skipped once there is a problem.
std::optional<std::string> PeriodPlanner::calculate()
{
    std::optional<std::string> problem;
    if (startDate->isRefused())
        problem = TypedDateEdit::wrongMessage(QStringLiteral("起贷日")).toStdString();
    if (!problem) {
        // The model gets the date now typed before it is asked for its refusal and, in readPlan(),
        // for its events.
        eventsModel->setStartDate(startDate->oleDateTime());
        problem = eventsModel->refusal();
    }
    // After a refusal the inputs are not read; the empty plan is neither checked nor kept.
    const Plan plan = problem ? Plan{} : readPlan();
    if (!problem)
        problem = Check(plan);
    if (!problem) {
        // Both members change together and only here, so the results always belong to m_plan. A
        // refused plan leaves the last accepted pair in place.
        m_plan = plan;
        CalculateResults(m_plan, m_results);
    }
    // Runs on refusal too: the kept result is then marked stale, and listeners to calculated()
    // still hear of the attempt.
    calculationDone(!problem);
    return problem;
}

// Views 1 and 2 give perLoan[0] and perLoan[1]; everything else gives the combined schedule. With
// one loan, view 2 therefore shows the combined one instead of reading past the end. The reference
// points into m_results, which the next accepted calculate() overwrites.
const Schedule &PeriodPlanner::shown(int view) const
{
    if (view >= 1 && static_cast<std::size_t>(view) <= m_results.plan.perLoan.size())
        return m_results.plan.perLoan[static_cast<std::size_t>(view - 1)];
    return m_results.plan.combined;
}

ScheduleTable PeriodPlanner::scheduleTable(int view, bool withRows) const
{
    // Stands in for the schedule when only the header is wanted. Both branches below are const
    // lvalues of one type, so the choice copies no rows.
    const Schedule noRows;
    return MakePlanTable({}, {}, withRows ? shown(view) : noRows, LocaleDecimalSeparator());
}

std::vector<int> PeriodPlanner::leastColumnWidths() const
{
    return {44, 120, 84, 84, 84, 84, 96};
}

std::vector<YearTotals> PeriodPlanner::yearTotals(int view) const
{
    return PlanYearTotals(shown(view));
}

ComparisonTable PeriodPlanner::comparison(Contract::Cents fee) const
{
    return ScreenComparison(PlanSummary::CompareResults(m_plan, m_results), m_plan, m_results, fee);
}

// The amounts, dates and schedules come from the last accepted plan, but the events and the rate
// texts come from the widgets as they stand. The result must be fresh for the two to agree.
CopySource PeriodPlanner::copySource(CopyHeading heading) const
{
    // Replaces any events the caller filled in; the heading is taken by value, so the caller's own
    // is untouched.
    heading.events = eventsModel->describeInPeriodOrder();
    // Indexed by loan like m_plan.loans; with one loan the second entry goes unused.
    const QString rates[] = {
        QString::fromStdString(PlainFigure(commercialRate->text(), TypedInput::Figure::Percent)),
        QString::fromStdString(PlainFigure(fundRate->text(), TypedInput::Figure::Percent))};
    CopySource source;
    source.part = heading.part;
    SummaryInputs &inputs = source.summary;
    inputs = CopySummaryInputs(heading, "中国Zelvane银行按揭贷款还款方案", "按期试算");
    for (std::size_t loan = 0; loan < m_plan.loans.size(); ++loan) {
        // The first and last due dates are taken from the schedule without events, so prepayments
        // do not move the loan's stated end. front() and back() need that schedule to have at
        // least one row.
        const Schedule &plain = m_results.withoutEvents.perLoan[loan];
        inputs.loans.push_back({LoanName(int(loan)), ShownCents(m_plan.loans[loan].principal),
                                CopyFigure(rates[loan], TypedInput::Figure::Percent).toStdString(),
                                m_plan.periodCount,
                                LoanRules::PlannerMethodNames[m_plan.repayMethod == 0 ? 0 : 1],
                                plain.rows.front().dueDate, plain.rows.back().dueDate});
    }
    CopyComparison(inputs, PlanSummary::CompareResults(m_plan, m_results), m_plan, m_results,
                   LoanName);
    CopyAnnualRates(inputs, m_plan, m_results, heading.fee);
    // Copied out so that the lambda captures this one value and not the whole heading.
    const CopyPart made = heading.part;
    // Two loans give three schedules, the whole and then each loan; one loan gives just its own.
    // The lambda runs once for each and fills only the half that the copy's part calls for.
    source.schedules =
        CopySchedules(m_results.plan.combined, m_results.plan.perLoan,
                      [made](const std::string &name, const Schedule &schedule) {
                          CopySchedule part{name, {}, {}};
                          if (made == CopyPart::Tables)
                              part.table =
                                  MakePlanTable({}, {}, schedule, LocaleDecimalSeparator());
                          else
                              part.section = PlanScheduleSection(CopyCaption(name), schedule);
                          return part;
                      });
    return source;
}
