#include "Application.h"
#include "DateTimePicker.h"
#include "Fonts.h"
#include "LabeledEdit.h"
#include "RichEdit.h"
#include "ScheduleExporter.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "XlsxAnchor.h"
#include "mivo1.h"
#include "planner/PlanChart.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/EventTableView.h"
#include "planner/period/PeriodEventsModel.h"
#include "version.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Notes when the confirmation box shows, then answers it No.
class ConfirmationStopwatch : public QObject
{
public:
    QElapsedTimer clock;
    qint64 shownAtNs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            shownAtNs = clock.nsecsElapsed();
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::No); });
        }
        return false;
    }
};

// A figure of /proc/self/status, in kB.
long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Handles events until the X server has shown the window, as soon as it has:
// QTest::qWaitForWindowExposed sleeps 10 ms between its looks, which a
// window's first show would be charged with. Gives up after 5 s.
bool WaitUntilExposed(QWidget *widget)
{
    QDeadlineTimer deadline(5000);
    QTimer wake; // so that a wait for events cannot outlast the deadline
    wake.start(50);
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed())) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Counts the paints of the viewport of the grid of a name, in any window.
class GridPaintWatch : public QObject
{
public:
    explicit GridPaintWatch(QString gridName) : m_gridName(std::move(gridName)) {}
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent() &&
            watched->parent()->objectName() == m_gridName &&
            watched == static_cast<QAbstractScrollArea *>(watched->parent())->viewport())
            ++count;
        return false;
    }

private:
    QString m_gridName;
};

// Writing 5 to clear_refs starts the peak resident size afresh.
void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

class WindowBench : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void calculate999Periods();
    void report999Periods();
    void printJob999Periods();
    void copyAll999Periods();
    void export999Periods_data();
    void export999Periods();
    void xlsxBesideLibxlsxwriter999Periods();
    void plannerEdit999Periods();
    void plannerContractEdit360Periods();
    void plannerContractEditCombinedWithRecurring();
    void openPlanFile();
    void openPlanner999Periods();
    void plannerExport999Periods_data();
    void plannerExport999Periods();
    void paste10MbRate();

private:
    void enterLoan();
    // The planner on two loans of 999 periods with ten rate changes.
    PlannerWindow *openTwoLoanPlanner();
    // 900 000 over 360 months from 27 July 2021 at LPR + 98 BP under
    // 按合同入账, shown; null when the planner did not open.
    PlannerWindow *openFloatingContractPlanner();
    void timeAmountEdits(PlannerWindow *planner, QLineEdit *amount);
    Tfrm_mivo *m_window = nullptr;
};

void WindowBench::init()
{
    m_window = new Tfrm_mivo;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    enterLoan();
}

void WindowBench::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void WindowBench::enterLoan()
{
    m_window->LabeledEdit1->setText(QStringLiteral("1000000"));
    m_window->LabeledEdit2->setText(QStringLiteral("4.9"));
    m_window->SpinEdit1->setValue(999);
}

// From the click on "试算" to the grid filled and painted.
void WindowBench::calculate999Periods()
{
    QBENCHMARK
    {
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
        m_window->StringGrid1->viewport()->repaint();
    }
    QCOMPARE(m_window->StringGrid1->rowCount(), 1001);
}

// From the click on "打印" to the report shown, when the question comes up.
void WindowBench::report999Periods()
{
    ConfirmationStopwatch stopwatch;
    qApp->installEventFilter(&stopwatch);
    std::vector<qint64> samples;
    for (int i = 0; i < 30; ++i) {
        stopwatch.shownAtNs = -1;
        stopwatch.clock.start();
        QTest::mouseClick(m_window->Button2, Qt::LeftButton);
        QVERIFY(stopwatch.shownAtNs >= 0);
        samples.push_back(stopwatch.shownAtNs);
    }
    qApp->removeEventFilter(&stopwatch);
    QCOMPARE(m_window->RichEdit1->lines().size(), 12 + 999);
    std::sort(samples.begin(), samples.end());
    QTest::setBenchmarkResult(samples[samples.size() / 2] / 1e6, QTest::WalltimeMilliseconds);
}

// The whole 999-period report made into a job and handed to CUPS. Needs a
// default printer (tools/bench.sh starts a private server with one).
void WindowBench::printJob999Periods()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QSKIP("no private print server (CUPS_SERVER is not set)");
    ConfirmationStopwatch stopwatch;
    qApp->installEventFilter(&stopwatch);
    QTest::mouseClick(m_window->Button2, Qt::LeftButton);
    qApp->removeEventFilter(&stopwatch);

    // How far one job raises the resident size at its peak: the first also
    // loads libcups; a later one reuses the memory the first freed.
    for (const char *which : {"first", "second"}) {
        const long before = StatusKb("VmRSS:");
        ResetPeakMemory();
        m_window->RichEdit1->print(QStringLiteral("Zelvane银行深圳分行按揭月供表"));
        qInfo("peak memory of the %s 999-period job: %ld kB above the %ld kB resident before it",
              which, StatusKb("VmHWM:") - before, before);
    }

    QBENCHMARK
    {
        m_window->RichEdit1->print(QStringLiteral("Zelvane银行深圳分行按揭月供表"));
    }
}

// "全部复制": the whole grid onto the clipboard, as text and HTML.
void WindowBench::copyAll999Periods()
{
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    QBENCHMARK
    {
        m_window->StringGrid1->copyAll();
    }
}

void WindowBench::export999Periods_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("xlsx") << int(ScheduleExporter::Format::Xlsx);
    QTest::newRow("csv") << int(ScheduleExporter::Format::Csv);
    QTest::newRow("pdf") << int(ScheduleExporter::Format::Pdf);
}

// The calculated schedule written to a file, from the table to the file
// committed in its place.
void WindowBench::export999Periods()
{
    QFETCH(int, format);
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    QTemporaryDir folder;
    const auto which = static_cast<ScheduleExporter::Format>(format);
    const QString path =
        folder.filePath(QStringLiteral("schedule.") + ExportFormat::extensionOf(which));
    QBENCHMARK
    {
        ScheduleExporter::writeContent(path, which, m_window->exportContent(which));
    }
}

// The XLSX export of 999 periods, from the table to the file committed in
// its place, in turns with libxlsxwriter alone writing the same cells: the
// export's price over the library's own work.
void WindowBench::xlsxBesideLibxlsxwriter999Periods()
{
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("schedule.xlsx"));
    const QByteArray anchorPath = QFile::encodeName(folder.filePath(QStringLiteral("anchor.xlsx")));
    const ScheduleTable table = m_window->exportContent(ScheduleExporter::Format::Xlsx).table;
    std::vector<qint64> ours, alone;
    QElapsedTimer clock;
    for (int round = 0; round < 23; ++round) {
        clock.start();
        ScheduleExporter::writeContent(path, ScheduleExporter::Format::Xlsx,
                                       m_window->exportContent(ScheduleExporter::Format::Xlsx));
        const qint64 oursNs = clock.nsecsElapsed();
        clock.start();
        WriteXlsxCellsAlone(table, anchorPath.constData());
        const qint64 aloneNs = clock.nsecsElapsed();
        if (round >= 3) { // the first rounds load the module and warm the caches
            ours.push_back(oursNs);
            alone.push_back(aloneNs);
        }
    }
    std::sort(ours.begin(), ours.end());
    std::sort(alone.begin(), alone.end());
    const auto median = [](const std::vector<qint64> &v) { return double(v[v.size() / 2]); };
    qInfo("999 periods to XLSX: min %.1f ms, median %.1f ms; libxlsxwriter alone: min %.1f ms, "
          "median %.1f ms; %.2fx (min) / %.2fx (median), goal <= 1.20x",
          ours.front() / 1e6, median(ours) / 1e6, alone.front() / 1e6, median(alone) / 1e6,
          double(ours.front()) / double(alone.front()), median(ours) / median(alone));
    QTest::setBenchmarkResult(median(ours) / median(alone), QTest::Events);
}

// One edit in the planner (a prepayment's amount), from the keystroke to the
// schedule grid repainted and the chart drawn.
void WindowBench::plannerEdit999Periods()
{
    QTest::mouseClick(m_window->PlanButton, Qt::LeftButton);
    PlannerWindow *planner = m_window->Planner;
    QVERIFY(planner);
    QVERIFY(QTest::qWaitForWindowExposed(planner));
    planner->periods->fundPrincipal->setText(QStringLiteral("300000"));
    planner->periods->fundRate->setText(QStringLiteral("3.1"));
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    // Adding the event opens its amount for typing.
    auto *amount = qobject_cast<QLineEdit *>(planner->periods->events()->indexWidget(
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn)));
    QVERIFY(amount);
    timeAmountEdits(planner, amount);
}

// 10 MB pasted into 年利率, which has no length limit: how long the paste
// takes, the memory the window then holds, the window left alone with the
// focus in the box, and a repaint of the window with the text in it (what a
// keystroke, uncovering or the focus leaving costs).
void WindowBench::paste10MbRate()
{
    const QString pasted = QString(10 * 1024 * 1024 - 3, QLatin1Char('0')) + QStringLiteral("4.9");
    QApplication::clipboard()->setText(pasted);
    LabeledEdit *rate = m_window->LabeledEdit2;
    rate->clear();
    // Active before the paste: under X the activation comes later, and its
    // repaint would fall in the time left alone.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    rate->setFocus();
    m_window->repaint();

    const long before = StatusKb("VmRSS:");
    ResetPeakMemory();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
    const qint64 pasteMs = clock.elapsed();
    // The paint the paste asked for.
    clock.restart();
    QCoreApplication::processEvents();
    const qint64 firstPaintMs = clock.elapsed();
    QCOMPARE(rate->text(), pasted);
    qInfo("10 MB paste into 年利率: %lld ms, its paint %lld ms; peak memory %ld kB and "
          "resident %ld kB above the %ld kB before it",
          pasteMs, firstPaintMs, StatusKb("VmHWM:") - before, StatusKb("VmRSS:") - before, before);

    // Three seconds left alone: the box's paints, and how late a timer due
    // every 50 ms comes at worst.
    PaintCounter paints;
    rate->installEventFilter(&paints);
    QTimer tick;
    tick.setInterval(50);
    qint64 last = 0, worstLateMs = 0;
    connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = clock.elapsed();
        worstLateMs = std::max(worstLateMs, now - last - 50);
        last = now;
    });
    clock.restart();
    tick.start();
    QTest::qWait(3000);
    tick.stop();
    rate->removeEventFilter(&paints);
    qInfo("left alone for %lld ms with the focus in it: %d paints of the box, a 50 ms timer up "
          "to %lld ms late",
          clock.elapsed(), paints.count, worstLateMs);

    QBENCHMARK
    {
        m_window->repaint();
    }
}

// One edit under 按合同入账 (a prepayment's amount) on the 360-month LPR loan
// with its repricings, from the keystroke to the schedule grid repainted and
// the chart drawn.
void WindowBench::plannerContractEdit360Periods()
{
    PlannerWindow *planner = openFloatingContractPlanner();
    QVERIFY(planner);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    auto *amount = qobject_cast<QLineEdit *>(planner->contract->events()->indexWidget(
        planner->contract->eventsModel->index(0, ContractEventsModel::AmountColumn)));
    QVERIFY(amount);
    timeAmountEdits(planner, amount);
}

// The same edit on a 组合贷款: 商业贷款 at LPR + 98 BP with 100 000 prepaid
// every year and 1 % 违约金, 公积金贷款 on the 公积金 rate with its repricings.
void WindowBench::plannerContractEditCombinedWithRecurring()
{
    PlannerWindow *planner = openFloatingContractPlanner();
    QVERIFY(planner);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.penalty->setCurrentIndex(1);
    commercial.penaltyPercent->setText(QStringLiteral("1"));
    ContractLoanForm::LoanFields &fund = planner->contract->form()->loanFields[1];
    fund.principal->setText(QStringLiteral("500000"));
    fund.rateMode->setCurrentIndex(2);
    fund.disbursed->setDate(QDate(2021, 7, 27));
    fund.firstDue->setDate(QDate(2021, 8, 27));
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    const int recurring =
        events->appendEvent(ContractPlan::EventKind::Recurring, QDate(2022, 9, 1));
    events->setData(events->index(recurring, ContractEventsModel::AmountColumn),
                    QStringLiteral("100000"), Qt::EditRole);
    events->setData(events->index(recurring, ContractEventsModel::CountColumn), 10, Qt::EditRole);
    QTableView *view = planner->contract->events();
    const QModelIndex amountCell = events->index(0, ContractEventsModel::AmountColumn);
    view->setCurrentIndex(amountCell);
    if (!view->indexWidget(amountCell))
        view->edit(amountCell);
    auto *amount = qobject_cast<QLineEdit *>(view->indexWidget(amountCell));
    QVERIFY(amount);
    timeAmountEdits(planner, amount);
    QVERIFY(planner->contract->schedule(0).totalPenalty > 0);
}

// "方案…" with 999 periods, from the click to the planner painted: the first
// click of a main window (20 windows, each new) and a click again while the
// planner is open on the same loan.
void WindowBench::openPlanner999Periods()
{
    // The schedule the click shows is painted when its grid's viewport is.
    GridPaintWatch scheduleGridPaints(QStringLiteral("PlanScheduleGrid"));
    qApp->installEventFilter(&scheduleGridPaints);
    const auto clickToPainted = [&scheduleGridPaints](Tfrm_mivo *window) {
        scheduleGridPaints.count = 0;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window->PlanButton, Qt::LeftButton);
        PlannerWindow *planner = window->Planner;
        if (!planner || !WaitUntilExposed(planner))
            return qint64(-1);
        // A window already shown paints the new schedule on its next turn.
        QCoreApplication::processEvents();
        const qint64 elapsed = clock.nsecsElapsed();
        return scheduleGridPaints.count > 0 ? elapsed : qint64(-1);
    };
    const auto report = [](const char *what, std::vector<qint64> samples) {
        std::sort(samples.begin(), samples.end());
        qInfo("方案…, %s: min %.1f ms, median %.1f ms (%zu runs)", what, samples.front() / 1e6,
              samples[samples.size() / 2] / 1e6, samples.size());
        return samples[samples.size() / 2];
    };

    std::vector<qint64> first;
    for (int i = 0; i < 20; ++i) {
        delete m_window;
        m_window = new Tfrm_mivo;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        enterLoan();
        first.push_back(clickToPainted(m_window));
        QVERIFY(first.back() >= 0);
    }
    std::vector<qint64> again;
    for (int i = 0; i < 20; ++i) {
        again.push_back(clickToPainted(m_window));
        QVERIFY(again.back() >= 0);
    }
    qApp->removeEventFilter(&scheduleGridPaints);
    report("the first click", first);
    QTest::setBenchmarkResult(report("again", again) / 1e6, QTest::WalltimeMilliseconds);
}

PlannerWindow *WindowBench::openFloatingContractPlanner()
{
    m_window->LabeledEdit1->setText(QStringLiteral("900000"));
    m_window->LabeledEdit2->setText(QStringLiteral("5.63"));
    m_window->SpinEdit1->setValue(360);
    m_window->DateTimePicker1->setDate(QDate(2021, 7, 27));
    QTest::mouseClick(m_window->PlanButton, Qt::LeftButton);
    PlannerWindow *planner = m_window->Planner;
    if (!planner || !QTest::qWaitForWindowExposed(planner))
        return nullptr;
    planner->basis->setCurrentIndex(1);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    commercial.spread->setText(QStringLiteral("98"));
    return planner;
}

PlannerWindow *WindowBench::openTwoLoanPlanner()
{
    QTest::mouseClick(m_window->PlanButton, Qt::LeftButton);
    PlannerWindow *planner = m_window->Planner;
    if (!planner)
        return nullptr;
    planner->periods->periodCount->setValue(999);
    planner->periods->fundPrincipal->setText(QStringLiteral("300000"));
    planner->periods->fundRate->setText(QStringLiteral("3.1"));
    for (int i = 0; i < 10; ++i) {
        planner->addEvent(PlannerWindow::EventKind::RateChange);
        planner->periods->eventsModel->setData(
            planner->periods->eventsModel->index(i, PeriodEventsModel::AmountColumn),
            QString::number(3.0 + i / 10.0), Qt::EditRole);
    }
    return planner->status->text().isEmpty() ? planner : nullptr;
}

// "打开方案…" without its dialog: a two-loan 999-period plan with events,
// from the file to the schedule recalculated and shown.
void WindowBench::openPlanFile()
{
    PlannerWindow *planner = openTwoLoanPlanner();
    QVERIFY(planner);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.mivoplan"));
    planner->savePlan(path);
    QBENCHMARK
    {
        QVERIFY(!planner->openPlan(path));
    }
}

void WindowBench::plannerExport999Periods_data()
{
    export999Periods_data();
}

// The planner's "导出…" without its dialog on a two-loan 999-period plan:
// the customer's copy made (summary, 合计 and each loan's schedule) and
// written. The PDF's pages are the ones its print sends.
void WindowBench::plannerExport999Periods()
{
    QFETCH(int, format);
    PlannerWindow *planner = openTwoLoanPlanner();
    QVERIFY(planner);
    planner->customerName->setText(QStringLiteral("张三"));
    QTemporaryDir folder;
    const auto which = static_cast<ScheduleExporter::Format>(format);
    const QString path =
        folder.filePath(QStringLiteral("plan.") + ExportFormat::extensionOf(which));
    QBENCHMARK
    {
        ScheduleExporter::writeContent(path, which, planner->exportContent(which));
    }
}

// The last digit of an event's amount typed again and again, each time to
// the schedule grid repainted and the chart drawn.
void WindowBench::timeAmountEdits(PlannerWindow *planner, QLineEdit *amount)
{
    amount->setText(QStringLiteral("10000"));
    amount->setFocus();
    int digit = 0;
    QBENCHMARK
    {
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, char('0' + digit++ % 10));
        planner->scheduleGrid->viewport()->repaint();
        const QPixmap chart = planner->chart()->grab();
        Q_UNUSED(chart);
    }
    QVERIFY(planner->status->text().isEmpty());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    app.setUpProgram();
    WindowBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "WindowBench.moc"
