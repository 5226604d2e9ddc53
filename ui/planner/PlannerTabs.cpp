/*
 * Shows the current planner's figures in a set of tabs, of which only the schedule is built at
 * once. The others are made by functions handed to LazyPage, and their pointers stay null until
 * then. showPlan is the way in after each calculation: it stores the state, then refills the
 * schedule and those tabs that exist. A tab made later catches up from the stored state in its own
 * make function, so anything a page shows has to be supplied in both places.
 */
#include "planner/PlannerTabs.h"

#include "Fonts.h"
#include "StringGrid.h"
#include "planner/LazyPage.h"
#include "planner/PlanChart.h"
#include "planner/SolvePage.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/period/PeriodPlanner.h"
#include "planner/rates/LprPage.h"
#include "planner/reconcile/ReconcilePage.h"
#include "summary/ComparisonTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// A page that scrolls as a whole inside its tab, without a frame of its own.
QScrollArea *ScrollingPage(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // Without this the page would keep its own size instead of following the tab's.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

} // namespace

PlannerTabs::PlannerTabs(Planners planners, QWidget *parent)
    : QTabWidget(parent), m_planners(std::move(planners))
{
    const QFont song = SongFont(16);
    QTabWidget *tabs = this;
    auto *schedulePage = new QWidget(tabs);
    auto *scheduleLayout = new QVBoxLayout(schedulePage);
    scheduleView = new QComboBox(schedulePage);
    scheduleView->addItems(
        {QStringLiteral("合计"), QStringLiteral("商业贷款"), QStringLiteral("公积金贷款")});
    auto *viewRow = new QHBoxLayout;
    viewRow->addWidget(new QLabel(QStringLiteral("显示："), schedulePage));
    viewRow->addWidget(scheduleView);
    viewRow->addStretch();
    scheduleLayout->addLayout(viewRow);
    scheduleGrid = new StringGrid(schedulePage);
    scheduleGrid->setObjectName(QStringLiteral("PlanScheduleGrid"));
    scheduleGrid->setFont(song);
    scheduleGrid->setRowCount(2);
    scheduleGrid->setDefaultRowHeight(24);
    scheduleGrid->setFiguresAlignedRight(true);
    scheduleGrid->setColumnsFillWidth(true);
    scheduleLayout->addWidget(scheduleGrid);
    tabs->addTab(schedulePage, QStringLiteral("还款计划"));
    buildFigureTabs(song);
    buildToolTabs();
    // Connected last: addItems has already moved the index from -1 to 0, and fillSchedule would
    // then have met a grid not yet made.
    connect(scheduleView, &QComboBox::currentIndexChanged, this, [this] { fillSchedule(); });
}

// Wraps `make` so that each late page also joins the window's keyboard handling, which was set up
// before the page existed. `make` is captured by copy because it runs long after this call has
// returned.
LazyPage *PlannerTabs::lazyTab(const QString &title, std::function<QWidget *(QWidget *)> make)
{
    // The other tabs are made when the clerk first turns to them.
    auto *page = new LazyPage(
        [this, make](QWidget *parent) {
            QWidget *made = make(parent);
            m_planners.joinKeyboard(made);
            return made;
        },
        this);
    addTab(page, title);
    return page;
}

void PlannerTabs::buildFigureTabs(const QFont &song)
{
    // showPlan passes over a chart that is not there, so a result calculated earlier is filled in
    // here. m_chart has to be set first, as fillChart uses it.
    m_chartTab = lazyTab(QStringLiteral("图表"), [this](QWidget *parent) {
        m_chart = new PlanChart(parent);
        if (m_hasResult)
            fillChart();
        return m_chart;
    });
    m_comparisonTab = lazyTab(QStringLiteral("对比"), [this, song](QWidget *parent) {
        m_comparison = new StringGrid(parent);
        m_comparison->setObjectName(QStringLiteral("PlanComparisonGrid"));
        m_comparison->setFont(song);
        m_comparison->setColCount(4);
        m_comparison->setDefaultRowHeight(24);
        // The least widths: each column widens to its figures and names.
        m_comparison->setColWidth(0, 100);
        for (int column = 1; column < 4; ++column)
            m_comparison->setColWidth(column, 100);
        m_comparison->setFiguresAlignedRight(true);
        if (m_hasResult)
            fillComparison();
        return m_comparison;
    });
}

void PlannerTabs::buildToolTabs()
{
    m_solveTab = lazyTab(QStringLiteral("求解"), [this](QWidget *parent) {
        // Each [p] below copies the whole struct, not this local reference, so the callbacks still
        // work after the function returns.
        const Planners &p = m_planners;
        // Its questions stand one under another: on a low screen they
        // scroll rather than push the window past the screen.
        QScrollArea *scroll = ScrollingPage(parent);
        m_solve =
            new SolvePage({[p] { return p.current() == p.contract; }, p.contract,
                           [p]() -> const RepaymentPlan::Plan & { return p.periods->plan(); },
                           [p]() -> const RepaymentPlan::Result & { return p.periods->result(); },
                           p.fee, p.periods->commercialPrincipal, p.periods->fundPrincipal,
                           p.periods->periodCount, p.periods->eventsModel, p.recalculate},
                          scroll);
        scroll->setWidget(m_solve);
        // Tells the new page how the last calculation ended; m_accepted starts true, so before any
        // calculation it hears that the inputs are accepted.
        m_solve->planChanged(m_accepted);
        return scroll;
    });
    m_reconcileTab = lazyTab(QStringLiteral("对账"), [this](QWidget *parent) {
        m_reconcile = new ReconcilePage(m_planners.contract, parent);
        m_reconcile->grid->setFiguresAlignedRight(true);
        // A statement is held against 按合同入账's plan as it is calculated.
        connect(m_planners.contract, &Planner::calculated, m_reconcile,
                &ReconcilePage::planChanged);
        connect(m_reconcile, &ReconcilePage::contractBasisWanted, this,
                &PlannerTabs::contractBasisWanted);
        // showPlan repeats this after each calculation, but only for a page that exists, so the
        // first value is set here.
        m_reconcile->setOtherBasisShown(m_planners.current() != m_planners.contract);
        return m_reconcile;
    });
    m_lprTab = lazyTab(QStringLiteral("利率表"), [this](QWidget *parent) {
        // On a low screen the page scrolls as a whole, as 求解's does.
        QScrollArea *scroll = ScrollingPage(parent);
        // The page keeps to the window's quote book and must be gone before it: see
        // deleteRatesPage.
        m_lpr = new LprPage(*m_planners.quotes, scroll);
        scroll->setWidget(m_lpr);
        m_lpr->grid->setFiguresAlignedRight(true);
        m_lpr->fundGrid->setFiguresAlignedRight(true);
        // The quotes are the program's, not the plan's: nothing to save.
        connect(m_lpr, &LprPage::quotesChanged, this, &PlannerTabs::quotesChanged);
        return scroll;
    });
}

// The pointer is set only inside the make function, so the tab is built before it is read. The
// four accessors below work the same way.
PlanChart *PlannerTabs::chart()
{
    m_chartTab->build();
    return m_chart;
}

StringGrid *PlannerTabs::comparison()
{
    m_comparisonTab->build();
    return m_comparison;
}

ReconcilePage *PlannerTabs::reconcile()
{
    m_reconcileTab->build();
    return m_reconcile;
}

LprPage *PlannerTabs::lpr()
{
    m_lprTab->build();
    return m_lpr;
}

SolvePage *PlannerTabs::solve()
{
    m_solveTab->build();
    return m_solve;
}

// Called from PlannerWindow's destructor while the quotes still stand. If the tab was never made
// the pointer is null and the delete does nothing.
void PlannerTabs::deleteRatesPage()
{
    delete m_lpr;
    m_lpr = nullptr;
}

void PlannerTabs::showPlan(bool accepted, Contract::Cents fee)
{
    // Stored before anything is filled: the fill functions read m_current and m_fee rather than
    // take them as arguments.
    m_current = accepted;
    m_accepted = accepted;
    m_fee = fee;
    if (accepted) {
        // 公积金贷款 can be shown only when there is one.
        const bool twoLoans = m_planners.current()->loanCount() == 2;
        // A combo box's own model is a QStandardItemModel, which lets one item be disabled; item 2
        // is 公积金贷款.
        if (auto *views = qobject_cast<QStandardItemModel *>(scheduleView->model()))
            views->item(2)->setEnabled(twoLoans);
        if (!twoLoans && scheduleView->currentIndex() == 2) {
            // The index change would run fillSchedule, which follows below in any case.
            const QSignalBlocker quiet(scheduleView);
            scheduleView->setCurrentIndex(0);
        }
        // Never set back: after a refusal a tab made late is still filled, and m_current keeps the
        // figures out of it.
        m_hasResult = true;
    }
    // Refills the chart as well, where there is one.
    fillSchedule();
    if (m_comparison)
        fillComparison();
    if (m_solve)
        m_solve->planChanged(accepted);
    if (m_reconcile)
        m_reconcile->setOtherBasisShown(m_planners.current() != m_planners.contract);
}

// Adds to the grid's full width what the tabs take around it. With tabs 900 wide, a grid of 880
// and columns needing 1000, that is 1000 + 20 + 4 = 1024.
int PlannerTabs::wholeScheduleWidth() const
{
    return scheduleGrid->wholeWidth() + width() - scheduleGrid->width() + 4;
}

void PlannerTabs::showColumns(const std::vector<int> &widths)
{
    // The count goes first, so that each width below finds its column.
    scheduleGrid->setColCount(int(widths.size()));
    for (int column = 0; column < int(widths.size()); ++column)
        scheduleGrid->setColWidth(column, widths[std::size_t(column)]);
}

void PlannerTabs::fillSchedule()
{
    // Without a current result only the header stands.
    const ScheduleTable table =
        m_planners.current()->scheduleTable(scheduleView->currentIndex(), m_current);
    // The header and one more row come on top of the schedule's: 360 rows make 362.
    scheduleGrid->setCells(int(table.header.size()), m_current ? int(table.rows.size()) + 2 : 1,
                           GridTexts(table, m_current));
    if (m_chart)
        fillChart();
}

void PlannerTabs::fillChart()
{
    // The chart shows what the switch chose, like the grid.
    if (!m_current) {
        m_chart->setYears({});
        return;
    }
    m_chart->setYears(m_planners.current()->yearTotals(scheduleView->currentIndex()));
}

// Needs m_comparison: the make function sets it before calling, and showPlan tests it.
void PlannerTabs::fillComparison()
{
    ComparisonTable table = m_planners.current()->comparison(m_fee);
    // The table is asked for even when the inputs are refused; its figures are then cleared before
    // they reach the grid.
    if (!m_current)
        ClearFigures(table);
    m_comparison->setCells(int(table.header.size()), int(table.rows.size()) + 1, GridTexts(table));
}
