#pragma once

#include "contract/ContractSchedule.h"

#include <QTabWidget>

#include <functional>
#include <vector>

class ContractPlanner;
class LazyPage;
class LprPage;
class LprQuoteBook;
class PeriodPlanner;
class PlanChart;
class Planner;
class QComboBox;
class QFont;
class QLineEdit;
class ReconcilePage;
class SolvePage;
class StringGrid;

// The planner's results: the schedule of the loan the switch shows, then
// the tabs made when the clerk first turns to them (图表, 对比, 求解, 对账,
// 利率表), each showing what the current planner gives.
class PlannerTabs : public QTabWidget
{
    Q_OBJECT

public:
    // What the tabs read of the window: both planners and the one chosen,
    // the rate tables, the 手续费, how a tab made late takes the keyboard,
    // and how an answer of 求解 is calculated.
    struct Planners
    {
        PeriodPlanner *periods = nullptr;
        ContractPlanner *contract = nullptr;
        std::function<Planner *()> current;
        LprQuoteBook *quotes = nullptr;
        QLineEdit *fee = nullptr;
        std::function<void(QWidget *)> joinKeyboard;
        std::function<void()> recalculate;
    };
    PlannerTabs(Planners planners, QWidget *parent);

    QComboBox *scheduleView; // 0 合计, 1 商业贷款, 2 公积金贷款
    StringGrid *scheduleGrid;
    // The tabs not shown first, made when first shown or asked for.
    PlanChart *chart();
    StringGrid *comparison();
    ReconcilePage *reconcile();
    LprPage *lpr();
    SolvePage *solve();

    // The current planner's last result, or (`accepted` false: its inputs
    // are refused) no figure; `fee` is the 手续费 the 年化利率 counts.
    void showPlan(bool accepted, Contract::Cents fee);
    // The schedule's columns and their least widths, as the planner chosen has them.
    // The tabs' width that shows every column of the schedule, with a few
    // pixels to spare: a font's rounding must not bring a scroll bar.
    int wholeScheduleWidth() const;
    void showColumns(const std::vector<int> &widths);
    void fillSchedule();
    // The LPR page goes before the quotes it shows.
    void deleteRatesPage();

signals:
    // 对账 asks for 按合同入账, which a statement is held against.
    void contractBasisWanted();
    // The clerk changed the LPR quotes or the 公积金 rates.
    void quotesChanged();

private:
    LazyPage *lazyTab(const QString &title, std::function<QWidget *(QWidget *)> make);
    void buildFigureTabs(const QFont &song);
    void buildToolTabs();
    void fillChart();
    void fillComparison();

    Planners m_planners;
    bool m_current = false;   // the figures are those of the inputs on screen
    bool m_accepted = true;   // as the status line says
    bool m_hasResult = false; // a calculation has filled the tabs once
    Contract::Cents m_fee = 0;
    LazyPage *m_chartTab;
    LazyPage *m_comparisonTab;
    LazyPage *m_reconcileTab;
    LazyPage *m_lprTab;
    LazyPage *m_solveTab;
    PlanChart *m_chart = nullptr;
    StringGrid *m_comparison = nullptr;
    ReconcilePage *m_reconcile = nullptr;
    LprPage *m_lpr = nullptr;
    SolvePage *m_solve = nullptr;
};
