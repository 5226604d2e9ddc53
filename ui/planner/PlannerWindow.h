#pragma once

#include "ScheduleExporter.h"
#include "base/Extended.h"
#include "contract/ContractSchedule.h"
#include "planner/PlanFile.h"
#include "planner/PlannerTabs.h"
#include "planner/period/PeriodPlanner.h"
#include "planner/rates/LprQuoteBook.h"
#include "schedule/RepaymentPlan.h"

#include <QDate>
#include <QWidget>

#include <optional>
#include <string>

class ContractPlanner;
struct CustomerCopy;
class Planner;
class PlannerPanes;
class PlannerTopRow;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class StringGrid;

// "方案试算": the customer's next questions after the first schedule, in a
// window of its own beside the main one: prepayments (缩短期限 or 减少月供,
// or 结清), rate resets, and a second loan from the housing provident fund.
// Every change is recalculated at once; a plan the engine refuses says what
// to correct, and no figure stands on screen until it is. Two 计息口径: 按期试算
// (a month is a month, figures kept unrounded) and 按合同入账 (what the bank
// posts: whole cents, 30/360 days, the LPR's repricings).
class PlannerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlannerWindow(QWidget *parent = nullptr);
    ~PlannerWindow() override;

    // The main window's loan, as checked there: values, not its texts.
    struct Inputs
    {
        Extended principal = 0;
        Extended rate = 0; // percent per year
        QDate startDate;
        int periodCount = 100;
        int repayMethod = 0;
    };
    // Starts afresh from the main window's loan: 商业贷款 takes its principal
    // and rate, 公积金贷款 is left empty, the events are cleared.
    void prefill(const Inputs &inputs);
    // The clerk's own events, in either 计息口径.
    bool hasEvents() const;

    // Reads the inputs and recalculates. Returns the engine's refusal, shown
    // in the window's status line, or nothing when the result is new.
    std::optional<std::string> recalculate() { return refresh(false); }
    const RepaymentPlan::Result &result() const { return periods->result(); }
    // The 按期试算 plan of that result: the last the engine accepted.
    const RepaymentPlan::Plan &plan() const { return periods->plan(); }
    // The printed plan's lines, without the page heads: the summary, then
    // every schedule.
    QStringList reportLines() const;
    // What "导出…" writes of the last result, in any format.
    ScheduleExporter::Content exportContent(ScheduleExporter::Format format) const;

    enum class EventKind
    {
        Prepayment,
        RateChange,
    };
    // Adds a row to the event table, on the first due date of 商业贷款 or
    // the next one after the latest event. Its amount is opened for typing.
    void addEvent(EventKind kind);

    QComboBox *basis;        // 0 按期试算, 1 按合同入账: the planner shown
    QLineEdit *customerName; // 客户姓名, for the printed and exported plan only
    QLineEdit *fee;          // 手续费, for the 年化利率 (IRR)
    LprQuoteBook lprQuotes;  // the contracts are repriced from it; the LPR tab shows it
    PeriodPlanner *periods;
    ContractPlanner *contract;
    // The tabs not shown first, made when first shown or asked for.
    PlanChart *chart() { return tabs->chart(); }
    StringGrid *comparison() { return tabs->comparison(); }
    ReconcilePage *reconcile() { return tabs->reconcile(); }
    LprPage *lpr() { return tabs->lpr(); }
    SolvePage *solve() { return tabs->solve(); }

    QPushButton *addPrepaymentButton;
    QPushButton *addRateChangeButton;
    QPushButton *removeEventButton;
    QLabel *status;
    PlannerTabs *tabs;
    QComboBox *scheduleView; // 0 合计, 1 商业贷款, 2 公积金贷款
    StringGrid *scheduleGrid;
    QPushButton *calculateButton;
    QPushButton *printButton;
    QPushButton *exportButton;
    QPushButton *closeButton;
    QPushButton *saveButton;
    QPushButton *openButton;

    // The plan as a file holds it, and back: for "保存方案…" and "打开方案…".
    PlanFile::State state() const;
    void setState(const PlanFile::State &state);
    // Writes the plan to `path` whole, or throws with the reason.
    void savePlan(const QString &path) const;
    // Opens the plan in `path`; a file that cannot be read changes nothing
    // and gives its problem in words.
    std::optional<QString> openPlan(const QString &path);

    // The clerk has changed the plan since it was started from the main
    // window, opened or saved.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Before the plan is dropped (`before`: "关闭方案试算前"): with unsaved
    // changes, asks 保存／不保存／取消. True when the plan may go: nothing
    // unsaved, saved now, or 不保存.
    bool mayDropPlan(const QString &before);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Opens inside the screen it is shown on, as large as it likes to be
    // where there is room, and never larger than the screen.
    void showEvent(QShowEvent *event) override;

private:
    void fitIntoScreen();
    void splitPanes();
    QWidget *buildBasis();
    void buildInputs(QVBoxLayout *left);
    QWidget *buildEvents();
    QWidget *buildResults();
    QWidget *buildButtons();
    void connectSignals();
    void changed();

    // The planner the clerk chose.
    Planner *current() const;
    void basisChosen();
    // The results of the current planner on screen, calculated anew unless
    // `reuse` and nothing has changed since its last result.
    std::optional<std::string> refresh(bool reuse);
    void startContractFromPeriods();
    void showBasis();

    CustomerCopy customerCopy(CopyPart part) const;
    // Recalculates; false, having said why, when the plan is refused.
    bool calculateClicked();
    void printClicked();
    void exportClicked();
    bool saveClicked();
    void openClicked();

    bool m_filling = false;
    bool m_current = false; // the results are those of the inputs on screen
    // 按合同入账 holds the clerk's own loan: it took 按期试算's when first
    // shown, or came from a plan file.
    bool m_contractStarted = false;
    mutable bool m_unsaved = false; // savePlan, const, clears it
    mutable QString m_planFile;     // opened from or saved to; savePlan sets it
    bool m_fitted = false;          // sized to the screen once: later shows keep the clerk's size
    PlannerTopRow *m_topRow;
    PlannerPanes *m_panes; // the inputs | the results
    QWidget *m_periodInputs;
    QWidget *m_contractInputs;
    QStackedWidget *m_eventPages;
};
