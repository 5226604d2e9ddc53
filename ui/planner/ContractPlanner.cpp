#include "ContractPlanner.h"

#include "ContractEventsModel.h"
#include "ContractLoanForm.h"
#include "ContractQt.h"
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "EventTableDelegate.h"
#include "LprPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

namespace {

QString Money(Contract::Cents amount)
{
    return QString::fromStdString(ContractPlan::MoneyText(amount, LocaleDecimalSeparator()));
}

// What the comparison shows of one result: first and last instalment,
// instalments, last date, interest, all paid, and the interest saved
// against `baseline`, each as shown so that the differences add up.
QStringList Column(const ContractPlan::Result *result, Contract::Cents baseline)
{
    if (!result || result->combined.rows.empty())
        return QStringList(7, QStringLiteral("—"));
    const Contract::Schedule &s = result->combined;
    const Contract::Posting *first = nullptr, *last = nullptr;
    int instalments = 0;
    for (const Contract::Posting &posting : s.rows) {
        if (posting.kind != Contract::Kind::Instalment)
            continue;
        first = first ? first : &posting;
        last = &posting;
        ++instalments;
    }
    return {first ? Money(first->payment) : QStringLiteral("—"),
            last ? Money(last->payment) : QStringLiteral("—"),
            QString::number(instalments),
            ContractDateText(s.rows.back().date),
            Money(s.totalInterest),
            Money(s.totalPaid),
            Money(baseline - s.totalInterest)};
}

} // namespace

ContractPlanner::ContractPlanner(QWidget *parent, const LprPage *lpr) : QObject(parent), m_lpr(lpr)
{
    form = new ContractLoanForm(parent);
    eventsModel = new ContractEventsModel(this);
    events = new QTableView(parent);
    events->setModel(eventsModel);
    events->setItemDelegate(new EventTableDelegate(events));
    events->verticalHeader()->hide();
    events->setSelectionBehavior(QAbstractItemView::SelectRows);
    events->setSelectionMode(QAbstractItemView::SingleSelection);
    events->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const int widths[] = {84, 96, 140, 110, 84, 110, 120};
    for (int column = 0; column < ContractEventsModel::ColumnCount; ++column)
        events->setColumnWidth(column, widths[column]);
    events->horizontalHeader()->setStretchLastSection(true);

    connect(form, &ContractLoanForm::changed, this, &ContractPlanner::changed);
    connect(eventsModel, &ContractEventsModel::edited, this, &ContractPlanner::changed);
}

void ContractPlanner::prefill(const QString &principal, const QString &rate, const QDate &start,
                              int periods, int method)
{
    form->prefill(principal, rate, start, periods, method);
    eventsModel->clear();
}

void ContractPlanner::addEvent(bool prepayment)
{
    const std::vector<ContractEventsModel::Event> &all = eventsModel->events();
    const QDate date = all.empty() ? form->loanFields[0].firstDue->date().addYears(1)
                                   : all.back().date.addYears(1);
    const bool floating = form->loanFields[0].rateMode->currentIndex() == 1;
    const auto kind = prepayment ? ContractPlan::EventKind::Prepayment
                      : floating ? ContractPlan::EventKind::SpreadChange
                                 : ContractPlan::EventKind::RateChange;
    const int row = eventsModel->addEvent(kind, date);
    const QModelIndex amount = eventsModel->index(row, ContractEventsModel::AmountColumn);
    events->setFocus();
    events->setCurrentIndex(amount);
    if (!events->indexWidget(amount))
        events->edit(amount);
}

void ContractPlanner::removeCurrentEvent()
{
    const QModelIndex current = events->currentIndex();
    if (current.isValid())
        eventsModel->removeEvent(current.row());
}

std::optional<ContractPlan::Plan> ContractPlanner::readPlan(std::string &problem) const
{
    const std::optional<std::vector<ContractPlan::LoanTerms>> loans = form->read(problem);
    if (!loans)
        return std::nullopt;
    ContractPlan::Plan plan;
    plan.loans = *loans;
    plan.quotes = m_lpr->quotes();
    if (!eventsModel->addTo(plan, problem))
        return std::nullopt;
    return plan;
}

std::optional<std::string> ContractPlanner::recalculate()
{
    std::string problem;
    std::optional<ContractPlan::Plan> plan = readPlan(problem);
    if (plan) {
        // The repricings are listed even while an event is refused, so that
        // the clerk sees what the LPR brings.
        eventsModel->setRepricings(ContractPlan::Repricings(*plan));
        if (std::optional<std::string> refused = ContractPlan::Check(*plan))
            problem = *refused;
    }
    if (!problem.empty())
        return problem;

    m_plan = std::move(*plan);
    m_result = ContractPlan::Calculate(m_plan);
    ContractPlan::Plan plain = m_plan;
    plain.events.clear();
    m_withoutEvents = ContractPlan::Calculate(plain);
    ContractPlan::Plan other = m_plan;
    for (ContractPlan::LoanTerms &terms : other.loans) {
        terms.loan.method = terms.loan.method == Contract::Method::EqualInstalment
                                ? Contract::Method::EqualPrincipal
                                : Contract::Method::EqualInstalment;
    }
    m_otherMethod.reset();
    if (!ContractPlan::Check(other))
        m_otherMethod = ContractPlan::Calculate(other);
    return std::nullopt;
}

const Contract::Schedule &ContractPlanner::schedule(int view) const
{
    if (view >= 1 && std::size_t(view) <= m_result.perLoan.size())
        return m_result.perLoan[std::size_t(view - 1)];
    return m_result.combined;
}

QStringList ContractPlanner::comparisonCells() const
{
    const bool level = !m_plan.loans.empty() &&
                       m_plan.loans.front().loan.method == Contract::Method::EqualInstalment;
    const Contract::Cents baseline = m_withoutEvents.combined.totalInterest;
    const QStringList labels = {QStringLiteral("首期月供"), QStringLiteral("末期月供"),
                                QStringLiteral("还款期数"), QStringLiteral("最后还款日"),
                                QStringLiteral("总利息"),   QStringLiteral("还款总额"),
                                QStringLiteral("节省利息")};
    const QStringList columns[] = {Column(&m_result, baseline), Column(&m_withoutEvents, baseline),
                                   Column(m_otherMethod ? &*m_otherMethod : nullptr, baseline)};
    QStringList cells = {QStringLiteral("项目"), QStringLiteral("本方案"),
                         QStringLiteral("无提前还款和利率调整"),
                         level ? QStringLiteral("改为等额本金") : QStringLiteral("改为等额本息")};
    for (int row = 0; row < labels.size(); ++row) {
        cells << labels[row];
        for (const QStringList &values : columns)
            cells << values[row];
    }
    return cells;
}
