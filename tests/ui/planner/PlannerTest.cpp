#include "DateTimePicker.h"
#include "FileDialogAnswer.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "ScheduleExporter.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/OpenPlanner.h"
#include "planner/PastedStatement.h"
#include "planner/PlanChart.h"
#include "planner/PlanFile.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventTableView.h"
#include "planner/events/HousePriceFields.h"
#include "planner/period/PeriodEventsModel.h"
#include "planner/period/PeriodPenaltyFields.h"
#include "planner/period/PeriodPlanner.h"
#include "planner/rates/FundRateStore.h"
#include "planner/rates/LprPage.h"
#include "planner/rates/LprStore.h"
#include "planner/reconcile/ReconcilePage.h"
#include "reconcile/StatementText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>

class PlannerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFilledFromTheMainWindow();
    void rejectedInputOpensNoPlanner();
    void prepaymentChangesTheSchedule();
    void refusedEventLeavesNoFigure();
    void closesWithAnEditorOpen();
    void switchShowsEachLoan();
    void eachBasisKeepsItsOwnLoan();
    void comparisonSavesWhatTheCopySays();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void takesTheMainWindowsValues();
    void keysWorkAsInTheMainWindow();
    void contractBasisPostsWhatTheBankPosts();
    void contractEventsAndRefusals();
    void comparisonNamesTheInstalmentDueNow();
    void lprQuotesAreKept();
    void fundRatesAreKept();
    void statementIsReconciledAndItsRulesFound_data();
    void statementIsReconciledAndItsRulesFound();
    void reconcileNamesTheBanksFigureAndSelectsIt();
    void newStatementShowsFromItsTop_data();
    void newStatementShowsFromItsTop();
    void refusedStatementLeavesNoResults_data();
    void refusedStatementLeavesNoResults();
    void closestRulesAreOnlyOffered();
    void planChangeForgetsTheRulesFound_data();
    void planChangeForgetsTheRulesFound();
    void reconciledLoanIsNamedUnderTheOtherBasis_data();
    void reconciledLoanIsNamedUnderTheOtherBasis();
    void closestNoCloserThanThePlanIsNotOffered();
    void rulesSearchRunsAsideAndStops();
    void reconcileWorkbookSheetIsNamed();
    void statementFileIsReadOrRefusedInWords_data();
    void statementFileIsReadOrRefusedInWords();
    void planIsSavedAndOpened();
    void contractLoansOfEveryKind();
    void planWithTheNewFieldsIsKeptAndAnOldOneOpens();
    void brokenPlanFileChangesNothing_data();
    void brokenPlanFileChangesNothing();
    void chartPaintsAtAnySize_data();
    void chartPaintsAtAnySize();
    void eventHeadersAreAsHighAsQtMakesThem();
    void datesAreTypedWhole_data();
    void datesAreTypedWhole();
    void dateBoxStepsThePartAtTheCursor();
    void figuresAreReadAsPeopleWriteThem_data();
    void figuresAreReadAsPeopleWriteThem();
    void plannerFitsTheScreen();
    void contractRefusalsNameWhatToCorrect_data();
    void contractRefusalsNameWhatToCorrect();
    void contractFormAndEventsHaveRoom();
    void namesAndFiguresAreOneSet();
    void termInYearsAndLoanFromHousePrice();
    void unitSwitchKeepsTheTerm_data();
    void unitSwitchKeepsTheTerm();
    void prepaymentGivenByDate_data();
    void prepaymentGivenByDate();
    void periodSeriesAndPenaltyInTheScheduleAndComparison();
    void periodPlanFileKeepsEveryField();
    void firstSwitchCarriesTheSeriesAndThePenalties();
    void statementIsReadWithoutRecalculating_data();
    void statementIsReadWithoutRecalculating();

private:
    PlannerWindow *openPlanner(const QString &principal, const QString &rate, int periods,
                               int method = 0);
    QString gridCell(int column, int row) const;
    QString comparisonCell(int column, int row) const;
    void compareWithCopy(const SummaryTable &copy, int basis, int plan) const;
    template <typename Editor> Editor *editEvent(int row, int column);
    QString eventCell(int row, int column) const;
    PlannerWindow *openContractPlanner();
    int gridRowOf(const QString &date, const QString &kind) const;
    QString contractCell(int row, int column) const;
    ReconcilePage *openReconcilePage();
    QStringList eventChoices() const;

    WindowFixture m_ui;
    std::optional<QTemporaryDir> m_dataHome;
};

void PlannerTest::init()
{
    // The clerk's LPR quotes go to a data folder of each test's own.
    m_dataHome.emplace();
    qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    m_ui.open();
}

void PlannerTest::cleanup()
{
    m_ui.close();
}

PlannerWindow *PlannerTest::openPlanner(const QString &principal, const QString &rate, int periods,
                                        int method)
{
    return OpenPlanner(*m_ui.window, principal, rate, periods, QDate(2026, 1, 5), method);
}

QString PlannerTest::gridCell(int column, int row) const
{
    return m_ui.window->Planner->scheduleGrid->cell(column, row);
}

QString PlannerTest::comparisonCell(int column, int row) const
{
    return m_ui.window->Planner->comparison()->cell(column, row);
}

// Opens the editor of an event's cell, as a click on it would.
template <typename Editor> Editor *PlannerTest::editEvent(int row, int column)
{
    QTableView *view = m_ui.window->Planner->periods->events();
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    if (!view->indexWidget(index))
        view->edit(index);
    return qobject_cast<Editor *>(view->indexWidget(index));
}

QString PlannerTest::eventCell(int row, int column) const
{
    return m_ui.window->Planner->periods->eventsModel->index(row, column).data().toString();
}

void PlannerTest::opensFilledFromTheMainWindow()
{
    PlannerWindow *planner = openPlanner(QStringLiteral(" 300000 "), QStringLiteral("4.9"), 360, 1);
    QVERIFY(planner);
    QVERIFY(planner->isVisible());
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("300000"));
    QCOMPARE(planner->periods->commercialRate->text(), QStringLiteral("4.9"));
    QCOMPARE(planner->periods->fundPrincipal->text(), QString());
    QCOMPARE(planner->periods->startDate->date(), QDate(2026, 1, 5));
    QCOMPARE(planner->periods->periodCount->value(), 360);
    QCOMPARE(planner->periods->repayMethod->currentIndex(), 1);

    // The same schedule as the main grid, cell by cell.
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    const StringGrid *main = m_ui.window->StringGrid1;
    QCOMPARE(planner->scheduleGrid->rowCount(), 362);
    for (const int row : {1, 2, 180, 360}) {
        QCOMPARE(gridCell(0, row), main->cell(0, row));
        QCOMPARE(gridCell(1, row), main->cell(1, row));
        QCOMPARE(gridCell(2, row), main->cell(2, row));
        QCOMPARE(gridCell(3, row), main->cell(3, row));
        QCOMPARE(gridCell(4, row), main->cell(4, row));
        QCOMPARE(gridCell(5, row), QStringLiteral("0.00"));
        QCOMPARE(gridCell(6, row), main->cell(5, row));
    }
    QCOMPARE(gridCell(0, 361), QStringLiteral("合计"));
    QCOMPARE(gridCell(3, 361), main->cell(3, 361));

    // A second click opens the same planner on the loan now in the main
    // window, not on the last customer's.
    planner->periods->commercialRate->setText(QStringLiteral("4.1"));
    m_ui.window->LabeledEdit2->setText(QStringLiteral("3.95"));
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    QCOMPARE(m_ui.window->Planner, planner);
    QCOMPARE(planner->periods->commercialRate->text(), QStringLiteral("3.95"));

    // With events of its own it asks first: No keeps the plan, Yes starts afresh.
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    m_ui.boxes->expect({QMessageBox::No});
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    QCOMPARE(m_ui.boxes->takeBoxes().size(), 1);
    QCOMPARE(planner->periods->eventsModel->rowCount(), 1);
    m_ui.boxes->expect({QMessageBox::Yes});
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    QCOMPARE(m_ui.boxes->takeBoxes().size(), 1);
    QCOMPARE(planner->periods->eventsModel->rowCount(), 0);
}

void PlannerTest::rejectedInputOpensNoPlanner()
{
    m_ui.boxes->expect({QMessageBox::Ok});
    openPlanner(QString(), QStringLiteral("4.9"), 12);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("请输入本金！"));
    QVERIFY(!m_ui.window->Planner || !m_ui.window->Planner->isVisible());
}

void PlannerTest::prepaymentChangesTheSchedule()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("273184.86")); // total interest, no events

    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QCOMPARE(planner->periods->eventsModel->rowCount(), 1);
    // The amount is open for typing at once.
    auto *amount = qobject_cast<QLineEdit *>(planner->periods->events()->indexWidget(
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn)));
    QVERIFY(amount);
    QTest::keyClicks(amount, QStringLiteral("100000"));
    auto *period = editEvent<QSpinBox>(0, PeriodEventsModel::PeriodColumn);
    QVERIFY(period);
    period->setValue(36);
    QCOMPARE(eventCell(0, PeriodEventsModel::DateColumn), QStringLiteral("2028年12月20日"));
    QCOMPARE(eventCell(0, PeriodEventsModel::AmountColumn), QStringLiteral("100000"));

    // 减少月供: the term stays, the instalment falls.
    auto *adjustment = editEvent<QComboBox>(0, PeriodEventsModel::AdjustmentColumn);
    QVERIFY(adjustment);
    QCOMPARE(adjustment->currentText(), QStringLiteral("减少月供"));
    QCOMPARE(planner->scheduleGrid->rowCount(), 362);
    QCOMPARE(gridCell(5, 36), QStringLiteral("100000.00"));
    QCOMPARE(gridCell(6, 36), QStringLiteral("185791.72"));
    QCOMPARE(gridCell(4, 37), QStringLiteral("1035.07"));
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("192680.55"));
    QCOMPARE(comparisonCell(1, 7), QStringLiteral("80504.31"));

    // 缩短期限: the instalment stays, the term shrinks.
    adjustment->setCurrentIndex(0);
    QCOMPARE(planner->scheduleGrid->rowCount(), 195 + 2);
    QCOMPARE(gridCell(4, 37), QStringLiteral("1590.89"));
    QCOMPARE(comparisonCell(1, 3), QStringLiteral("195"));

    // 结清 needs no amount.
    adjustment->setCurrentIndex(2);
    const QModelIndex amountCell =
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn);
    QVERIFY(!(planner->periods->eventsModel->flags(amountCell) & Qt::ItemIsEditable));
    QCOMPARE(planner->scheduleGrid->rowCount(), 36 + 2);
    QCOMPARE(gridCell(6, 36), QStringLiteral("0.00"));

    planner->periods->events()->selectRow(0);
    QTest::mouseClick(planner->removeEventButton, Qt::LeftButton);
    QCOMPARE(planner->periods->eventsModel->rowCount(), 0);
    QCOMPARE(planner->scheduleGrid->rowCount(), 362);
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("273184.86"));
}

void PlannerTest::refusedEventLeavesNoFigure()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("1000000"), QStringLiteral("4.9"), 360);
    planner->comparison();
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    editEvent<QSpinBox>(0, PeriodEventsModel::PeriodColumn)->setValue(12);
    auto *rate = editEvent<QLineEdit>(0, PeriodEventsModel::AmountColumn);
    QVERIFY(rate);
    QTest::keyClicks(rate, QStringLiteral("4.2"));
    QCOMPARE(gridCell(4, 13), QStringLiteral("4900.05"));
    QVERIFY(planner->status->text().isEmpty());
    const QString interest = comparisonCell(1, 5);
    QVERIFY(!interest.isEmpty());

    // After the last period there is nothing left to reset. No tab shows a
    // figure of the plan as it was: the schedule keeps its header alone, the
    // comparison its labels, the chart nothing, and no copy is made of it.
    auto *period = editEvent<QSpinBox>(0, PeriodEventsModel::PeriodColumn);
    QVERIFY(period);
    period->setValue(360);
    const QString refusal =
        QStringLiteral("利率调整（商业贷款，第360期后）：该期后贷款已无剩余期数，请改小第几期后！");
    QCOMPARE(planner->status->text(), refusal);
    const auto showsNoFigure = [this, planner] {
        QCOMPARE(planner->scheduleGrid->rowCount(), 1);
        QCOMPARE(gridCell(4, 0), QStringLiteral("月供额"));
        QCOMPARE(comparisonCell(0, 5), QStringLiteral("总利息"));
        for (int column = 1; column < 4; ++column) {
            for (int row = 1; row < 8; ++row)
                QCOMPARE(comparisonCell(column, row), QString());
        }
        QVERIFY(planner->chart()->years().empty());
        QVERIFY(planner->reportLines().isEmpty());
    };
    showsNoFigure();

    // 试算, 打印 and 导出… say what to correct, and nothing comes back.
    for (QPushButton *button :
         {planner->calculateButton, planner->printButton, planner->exportButton}) {
        m_ui.boxes->expect({QMessageBox::Ok});
        QTest::mouseClick(button, Qt::LeftButton);
        const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text, refusal);
        showsNoFigure();
    }

    // Corrected, the figures are back.
    period->setValue(12);
    QVERIFY(planner->status->text().isEmpty());
    QCOMPARE(gridCell(4, 13), QStringLiteral("4900.05"));
    QCOMPARE(comparisonCell(1, 5), interest);
    QVERIFY(!planner->chart()->years().empty());
    QVERIFY(!planner->reportLines().isEmpty());
}

// The program may end while the clerk is still typing into an event: the
// editor then loses its focus while the windows are being destroyed, and
// what it commits must not reach a planner that is already half gone.
void PlannerTest::closesWithAnEditorOpen()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QApplication::setActiveWindow(planner);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    auto *amount = qobject_cast<QLineEdit *>(planner->periods->events()->indexWidget(
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn)));
    QVERIFY(amount);
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("5000"));
    QCOMPARE(QApplication::focusWidget(), amount);

    m_ui.window.reset();
}

void PlannerTest::switchShowsEachLoan()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("700000"), QStringLiteral("4.2"), 300);
    auto *views = qobject_cast<QStandardItemModel *>(planner->scheduleView->model());
    QVERIFY(views);
    QVERIFY(!views->item(2)->isEnabled());
    planner->periods->fundPrincipal->setText(QStringLiteral("300000"));
    planner->periods->fundRate->setText(QStringLiteral("3.1"));
    QVERIFY(views->item(2)->isEnabled());
    QCOMPARE(gridCell(4, 1), QStringLiteral("5210.88"));
    const Extended wholeFirstYear = planner->chart()->years().front().principal;
    planner->scheduleView->setCurrentIndex(1);
    const QString commercial = gridCell(4, 1);
    // The chart follows the switch.
    QVERIFY(planner->chart()->years().front().principal < wholeFirstYear);
    planner->scheduleView->setCurrentIndex(2);
    const QString fund = gridCell(4, 1);
    // Each is rounded on its own, so their sum may be a cent off the whole's.
    QVERIFY(qAbs(commercial.toDouble() + fund.toDouble() - 5210.88) < 0.015);
    QVERIFY(commercial != fund);

    // Without a second loan the switch goes back to the whole.
    planner->periods->fundPrincipal->clear();
    QCOMPARE(planner->scheduleView->currentIndex(), 0);
    QVERIFY(!views->item(2)->isEnabled());
    QCOMPARE(gridCell(4, 1), commercial);
}

void PlannerTest::eachBasisKeepsItsOwnLoan()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("700000"), QStringLiteral("4.2"), 300);
    QVERIFY(planner);
    planner->periods->fundPrincipal->setText(QStringLiteral("300000"));
    planner->periods->fundRate->setText(QStringLiteral("3.1"));
    planner->periods->periodCount->setValue(240);
    planner->periods->repayMethod->setCurrentIndex(1);
    planner->periods->startDate->setDate(QDate(2024, 3, 15));

    // The first switch carries the 组合贷款 over, each half at a fixed rate.
    planner->basis->setCurrentIndex(1);
    ContractLoanForm *form = planner->contract->form();
    const QStringList carried = {QStringLiteral("700000"), QStringLiteral("4.2"),
                                 QStringLiteral("300000"), QStringLiteral("3.1")};
    const auto contractLoans = [form] {
        QStringList texts;
        for (const ContractLoanForm::LoanFields &f : form->loanFields)
            texts << f.principal->text() << f.rate->text();
        return texts;
    };
    QCOMPARE(contractLoans(), carried);
    for (const ContractLoanForm::LoanFields &f : form->loanFields) {
        QCOMPARE(f.rateMode->currentIndex(), 0);
        QCOMPARE(f.disbursed->date(), QDate(2024, 3, 15));
    }
    QCOMPARE(form->periodCount->value(), 240);
    QCOMPARE(form->method->currentIndex(), 1);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(planner->contract->loanCount(), 2);

    // From then on each keeps what was typed in it.
    form->loanFields[0].principal->setText(QStringLiteral("650000"));
    planner->basis->setCurrentIndex(0);
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("700000"));
    planner->periods->commercialPrincipal->setText(QStringLiteral("720000"));
    planner->basis->setCurrentIndex(1);
    QCOMPARE(form->loanFields[0].principal->text(), QStringLiteral("650000"));
    QCOMPARE(form->loanFields[1].principal->text(), QStringLiteral("300000"));

    // A plan file holds both; one saved before the word was written (every
    // earlier file) opens with both as they were left.
    const QString path = m_dataHome->filePath(QStringLiteral("both.mivoplan"));
    planner->savePlan(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QVERIFY(root.contains(QStringLiteral("contractStarted")));
    root.remove(QStringLiteral("contractStarted"));
    root.insert(QStringLiteral("basis"), 0);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();
    QVERIFY(!planner->openPlan(path));
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("720000"));
    planner->basis->setCurrentIndex(1);
    QCOMPARE(form->loanFields[0].principal->text(), QStringLiteral("650000"));

    // 方案… starts afresh from the main window's loan, and so does the
    // next first switch.
    planner->basis->setCurrentIndex(0);
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("700000"));
    QCOMPARE(planner->periods->fundPrincipal->text(), QString());
    planner->periods->commercialRate->setText(QStringLiteral("3.9"));
    planner->basis->setCurrentIndex(1);
    QCOMPARE(contractLoans(),
             QStringList({QStringLiteral("700000"), QStringLiteral("3.9"), QString(), QString()}));
}

namespace {

// A random plan of either 计息口径, as a clerk could type it: one loan or
// two, any method, a few prepayments and rate changes.
PlanFile::State RandomPlan(std::mt19937 &random, int basis)
{
    const auto pick = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto yuan = [&pick](int from, int to) {
        return QStringLiteral("%1.%2").arg(pick(from, to)).arg(pick(0, 99), 2, 10, QChar(u'0'));
    };
    const auto percent = [&pick] {
        return QStringLiteral("%1.%2").arg(pick(2, 6)).arg(pick(0, 99), 2, 10, QChar(u'0'));
    };
    PlanFile::State state;
    state.basis = basis;
    const bool twoLoans = pick(0, 1) == 1;
    const int periods = pick(60, 360);
    const int method = pick(0, 1);
    const int events = pick(1, 3);
    PlanFile::PeriodInputs &p = state.periods;
    p.commercialPrincipal = yuan(100'000, 2'000'000);
    p.commercialRate = percent();
    if (twoLoans) {
        p.fundPrincipal = yuan(50'000, 800'000);
        p.fundRate = percent();
    }
    p.startDate = QDate(2026, 1, 5);
    p.periodCount = periods;
    p.repayMethod = method;
    for (int i = 0; i < events; ++i) {
        const bool prepayment = pick(0, 2) > 0;
        p.events.push_back(
            {prepayment ? PeriodEventsModel::Kind::Prepayment : PeriodEventsModel::Kind::RateChange,
             twoLoans ? pick(0, 1) : 0, pick(3, periods / 2),
             prepayment ? yuan(1'000, 40'000) : percent(),
             prepayment ? pick(0, 1) : PeriodEventsModel::LowerChoice, std::nullopt});
    }
    PlanFile::ContractInputs &c = state.contract;
    for (int loan = 0; loan < (twoLoans ? 2 : 1); ++loan) {
        PlanFile::ContractLoanInputs &inputs = c.loans[loan];
        inputs.principal = loan == 0 ? p.commercialPrincipal : p.fundPrincipal;
        inputs.rate = loan == 0 ? p.commercialRate : p.fundRate;
        inputs.disbursed = QDate(2021, 7, 27);
        inputs.firstDue = QDate(2021, 8, 27);
    }
    c.periodCount = periods;
    c.method = method;
    for (int i = 0; i < events; ++i) {
        ContractEventsModel::Event event;
        event.kind = pick(0, 2) > 0 ? ContractPlan::EventKind::Prepayment
                                    : ContractPlan::EventKind::RateChange;
        event.loan = twoLoans ? pick(0, 1) : 0;
        event.date = QDate(2021, 8, 27).addDays(pick(30, periods * 15));
        event.amount =
            event.kind == ContractPlan::EventKind::Prepayment ? yuan(1'000, 40'000) : percent();
        event.adjust =
            pick(0, 1) ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
        c.events.push_back(event);
    }
    return state;
}

} // namespace

// The 对比 tab names its columns and rows as the copy does, and shows the
// copy's figure under each name: the tab's columns are 本方案, the plan
// without events and the other method, the copy's the plan without events,
// 本方案, 减少 and the other method.
void PlannerTest::compareWithCopy(const SummaryTable &copy, int basis, int plan) const
{
    const QString where = QStringLiteral("口径 %1, plan %2: ").arg(basis).arg(plan);
    const auto text = [](const std::string &utf8) { return QString::fromStdString(utf8); };
    QCOMPARE(comparisonCell(2, 0), text(copy.comparisonHeader[1]));
    QCOMPARE(comparisonCell(3, 0), text(copy.comparisonHeader[4]));
    const int rows = m_ui.window->Planner->comparison()->rowCount();
    QStringList tabLabels;
    for (int row = 1; row < rows; ++row)
        tabLabels << comparisonCell(0, row);
    for (const std::vector<TableCell> &copyRow : copy.comparison) {
        const QString label = text(copyRow[0].text);
        if (label == QStringLiteral("年化利率") || label == QStringLiteral("单利年化"))
            continue;
        const int row = int(tabLabels.indexOf(label)) + 1;
        QVERIFY2(row > 0, qPrintable(where + label + QStringLiteral(" not on the tab")));
        if (label == QStringLiteral("净节省")) {
            QCOMPARE(comparisonCell(1, row), text(copyRow[3].text));
            continue;
        }
        for (const auto &[tabColumn, copyColumn] : {std::pair{1, 2}, {2, 1}, {3, 4}}) {
            QVERIFY2(comparisonCell(tabColumn, row) == text(copyRow[copyColumn].text),
                     qPrintable(
                         where + label +
                         QStringLiteral(": 对比 %1, copy %2")
                             .arg(comparisonCell(tabColumn, row), text(copyRow[copyColumn].text))));
        }
    }
    // What the tab shows beyond the copy is its own 节省利息 row; the
    // annual rates it words at more length, having no notes below.
    for (const QString &label : tabLabels) {
        const bool onCopy = std::any_of(
            copy.comparison.begin(), copy.comparison.end(),
            [&](const std::vector<TableCell> &row) { return text(row[0].text) == label; });
        QVERIFY2(onCopy || label == QStringLiteral("节省利息") ||
                     label.startsWith(QStringLiteral("年化利率（")),
                 qPrintable(where + label + QStringLiteral(" not on the copy")));
    }
}

void PlannerTest::comparisonSavesWhatTheCopySays()
{
    // 节省利息 on the 对比 tab is what the printed copy says, to the cent,
    // whichever 计息口径: both work it out from the interest as shown.
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    planner->comparison();
    std::mt19937 random(20260105);
    for (const int basis : {0, 1}) {
        int compared = 0;
        for (int plan = 0; plan < 40; ++plan) {
            planner->setState(RandomPlan(random, basis));
            if (!planner->status->text().isEmpty())
                continue;
            ++compared;
            const SummaryTable summary =
                planner->exportContent(ScheduleExporter::Format::Xlsx).workbook->summary;
            const auto copyRow = std::find_if(
                summary.comparison.begin(), summary.comparison.end(),
                [](const std::vector<TableCell> &row) { return row[0].text == "总利息"; });
            QVERIFY(copyRow != summary.comparison.end());
            const QString copy = QString::fromStdString((*copyRow)[3].text);
            int saved = 1;
            while (saved < planner->comparison()->rowCount() &&
                   comparisonCell(0, saved) != QStringLiteral("节省利息"))
                ++saved;
            QCOMPARE(comparisonCell(0, saved), QStringLiteral("节省利息"));
            QVERIFY2(comparisonCell(1, saved) == copy,
                     qPrintable(QStringLiteral("口径 %1, plan %2: 对比 %3, copy %4")
                                    .arg(basis)
                                    .arg(plan)
                                    .arg(comparisonCell(1, saved), copy)));
            // The plan without events saves nothing against itself.
            QCOMPARE(comparisonCell(2, saved), QStringLiteral("0.00"));
            compareWithCopy(summary, basis, plan);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(compared >= 20, qPrintable(QString::number(compared)));
    }
}

void PlannerTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("spreadsheet cell") << "100000\n";
    QTest::newRow("Windows line end") << "100000\r\n";
    QTest::newRow("two cells") << "100000\n200000";
}

// A figure copied from a spreadsheet cell is taken as the main window takes
// it, in the loan's boxes and in an event's amount alike.
void PlannerTest::pasteKeepsTheFirstLine()
{
    QFETCH(QString, clipboard);
    PlannerWindow *planner = openPlanner(QStringLiteral("1"), QStringLiteral("4.9"), 360);
    QApplication::clipboard()->setText(
        clipboard.replace(QStringLiteral("100000"), QStringLiteral("300000")));
    planner->periods->commercialPrincipal->selectAll();
    QTest::keyClick(planner->periods->commercialPrincipal, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("300000"));

    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    editEvent<QSpinBox>(0, PeriodEventsModel::PeriodColumn)->setValue(36);
    auto *amount = editEvent<QLineEdit>(0, PeriodEventsModel::AmountColumn);
    QVERIFY(amount);
    QApplication::clipboard()->setText(
        clipboard.replace(QStringLiteral("300000"), QStringLiteral("100000")));
    QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(eventCell(0, PeriodEventsModel::AmountColumn), QStringLiteral("100000"));
    QVERIFY(planner->status->text().isEmpty());
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("192680.55"));
}

// The planner is handed what the main window accepted, as a value: a rate
// typed with thousands of leading zeros there is 4.9 here, not a text the
// planner's boxes could not hold.
void PlannerTest::takesTheMainWindowsValues()
{
    const QString longRate = QString(5000, QLatin1Char('0')) + QStringLiteral("4.9");
    PlannerWindow *planner = openPlanner(QStringLiteral("3e5"), longRate, 360);
    QVERIFY(planner);
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("300000"));
    QCOMPARE(planner->periods->commercialRate->text(), QStringLiteral("4.9"));
    QVERIFY(planner->status->text().isEmpty());
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("273184.86"));

    // Its own boxes take no figure longer than any valid one.
    planner->periods->fundPrincipal->setFocus();
    QTest::keyClicks(planner->periods->fundPrincipal, QString(100, QLatin1Char('1')));
    QCOMPARE(planner->periods->fundPrincipal->text().size(), 64);
}

// Enter clicks a focused button, and Tab leaves a table instead of walking
// its cells.
void PlannerTest::keysWorkAsInTheMainWindow()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    planner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(planner));
    planner->periods->commercialRate->setText(QStringLiteral("x"));
    planner->calculateButton->setFocus();
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::keyClick(planner->calculateButton, Qt::Key_Return);
    QList<ModalBoxWatcher::Box> boxes;
    QTRY_VERIFY((boxes += m_ui.boxes->takeBoxes(), !boxes.isEmpty()));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("请正确输入商业贷款年利率！"));

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(planner->scheduleGrid),
                                    static_cast<QAbstractItemView *>(planner->periods->events())}) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(!view->hasFocus());
    }

    // 客户姓名 is the round's last stop: the stops before it keep their order.
    QWidgetList stops;
    for (QWidget *widget = planner->nextInFocusChain(); widget != planner;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(planner) &&
            widget->isEnabled())
            stops << widget;
    }
    QVERIFY(stops.size() > 2);
    QCOMPARE(stops.last(), planner->customerName);
    planner->basis->setFocus();
    QTest::keyClick(planner->basis, Qt::Key_Tab);
    QCOMPARE(planner->focusWidget(), stops[stops.indexOf(planner->basis) + 1]);
    QVERIFY(planner->focusWidget() != planner->customerName);
    stops[stops.size() - 2]->setFocus();
    QTest::keyClick(stops[stops.size() - 2], Qt::Key_Tab);
    QCOMPARE(planner->focusWidget(), planner->customerName);

    // A tab made when the clerk first turns to it behaves the same way, and
    // 客户姓名 stays the round's last stop.
    planner->tabs->setCurrentIndex(planner->tabs->count() - 1);
    LprPage *lpr = planner->lpr();
    QVERIFY(lpr->addButton->isVisible());
    lpr->rate->setText(QStringLiteral("x"));
    lpr->addButton->setFocus();
    QTest::keyClick(lpr->addButton, Qt::Key_Return);
    QTRY_COMPARE(lpr->status->text(), QStringLiteral("请正确输入LPR（%，至多四位小数）！"));
    lpr->grid->setFocus();
    QTest::keyClick(lpr->grid, Qt::Key_Tab);
    QVERIFY(!lpr->grid->hasFocus());
    QWidget *last = nullptr;
    for (QWidget *widget = planner->nextInFocusChain(); widget != planner;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(planner) &&
            widget->isEnabled())
            last = widget;
    }
    QCOMPARE(last, planner->customerName);

    // Under 按合同入账 the contract's fields follow 计息口径, and its events
    // table comes before the event buttons, as on screen.
    planner->basis->setCurrentIndex(1);
    planner->basis->setFocus();
    QTest::keyClick(planner->basis, Qt::Key_Tab);
    QCOMPARE(planner->focusWidget(), planner->contract->form()->loanFields[0].principal);
    planner->contract->events()->setFocus();
    QTest::keyClick(planner->contract->events(), Qt::Key_Tab);
    QCOMPARE(planner->focusWidget(), planner->addPrepaymentButton);
}

// The loan of a customer's statement: 900 000 at 5.63 % (LPR 4.65 + 98 BP)
// over 360 months, lent on 2021-07-27.
PlannerWindow *PlannerTest::openContractPlanner()
{
    return OpenContractPlanner(*m_ui.window);
}

QString PlannerTest::contractCell(int row, int column) const
{
    return m_ui.window->Planner->contract->eventsModel->index(row, column).data().toString();
}

int PlannerTest::gridRowOf(const QString &date, const QString &kind) const
{
    const StringGrid *grid = m_ui.window->Planner->scheduleGrid;
    for (int row = 1; row < grid->rowCount(); ++row) {
        if (grid->cell(1, row) == date && grid->cell(2, row) == kind)
            return row;
    }
    return -1;
}

void PlannerTest::contractBasisPostsWhatTheBankPosts()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    QVERIFY(planner->status->text().isEmpty());
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
    QCOMPARE(commercial.firstDue->date(), QDate(2021, 8, 27));
    const QStringList first = {QStringLiteral("1"),         QStringLiteral("2021年8月27日"),
                               QStringLiteral("月供"),      QStringLiteral("5183.75"),
                               QStringLiteral("961.25"),    QStringLiteral("4222.50"),
                               QStringLiteral("899038.75"), QStringLiteral("5.63%")};
    for (int column = 0; column < first.size(); ++column)
        QCOMPARE(gridCell(column, 1), first[column]);

    // At LPR + 98 BP the LPR reprices on 1 January 2023 to 5.28 %.
    commercial.rateMode->setCurrentIndex(1);
    QTest::keyClicks(commercial.spread, QStringLiteral("98"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    ContractEventsModel *events = planner->contract->eventsModel;
    QVERIFY(events->rowCount() >= 1);
    QCOMPARE(contractCell(0, ContractEventsModel::KindColumn), QStringLiteral("LPR重定价"));
    QCOMPARE(contractCell(0, ContractEventsModel::DateColumn), QStringLiteral("2023年1月1日"));
    QCOMPARE(contractCell(0, ContractEventsModel::AmountColumn), QStringLiteral("5.28%"));
    const int row = gridRowOf(QStringLiteral("2023年1月27日"), QStringLiteral("月供"));
    QVERIFY(row > 0);
    QCOMPARE(gridCell(3, row), QStringLiteral("4992.85"));
    QCOMPARE(gridCell(4, row), QStringLiteral("1073.18"));
    QCOMPARE(gridCell(5, row), QStringLiteral("3919.67"));
    QCOMPARE(gridCell(6, row), QStringLiteral("881957.60"));
    QCOMPARE(gridCell(8, row), QStringLiteral("4天×5.63%＋26天×5.28%"));
    QCOMPARE(gridCell(6, row - 1), QStringLiteral("883030.78"));

    // The customer's copy names a rounding other than the bank's usual one.
    const auto basisLine = [planner] {
        return planner->reportLines().filter(QStringLiteral("计息口径：")).join(u'|').trimmed();
    };
    QCOMPARE(basisLine(), QStringLiteral("计息口径：按合同入账（30/360计息，每期入账到分）"));
    planner->contract->form()->interestRounding->setCurrentIndex(1);
    QCOMPARE(basisLine(), QStringLiteral("计息口径：按合同入账（30/360计息，每期入账到分）；"
                                         "取整：月供进位到分，利息四舍五入到分，不结转"));

    // Back to 按期试算: the figures of the engine the main window shares.
    planner->basis->setCurrentIndex(0);
    QCOMPARE(planner->scheduleGrid->colCount(), 7);
    QCOMPARE(gridCell(1, 1), QStringLiteral("2021年8月20日"));
}

void PlannerTest::contractEventsAndRefusals()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    QCOMPARE(contractCell(0, ContractEventsModel::KindColumn), QStringLiteral("提前还款"));
    QCOMPARE(contractCell(0, ContractEventsModel::DateColumn), QStringLiteral("2021年8月27日"));
    QCOMPARE(contractCell(0, ContractEventsModel::RecomputeColumn),
             QStringLiteral("按本期实计利息"));
    auto *amount = qobject_cast<QLineEdit *>(planner->contract->events()->indexWidget(
        events->index(0, ContractEventsModel::AmountColumn)));
    QVERIFY(amount);
    QTest::keyClicks(amount, QStringLiteral("100000"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const int prepaid = gridRowOf(QStringLiteral("2021年8月27日"), QStringLiteral("提前还款"));
    QVERIFY(prepaid > 0);
    QCOMPARE(gridCell(3, prepaid), QStringLiteral("100000.00"));
    // Posted before the instalment of its day, and the instalment falls.
    QCOMPARE(gridCell(2, prepaid + 1), QStringLiteral("月供"));
    QVERIFY(gridCell(3, prepaid + 1).toDouble() < 5183.75);

    // More than the balance is refused, naming the day; no figure stands
    // of the amounts typed on the way to it.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("2000000"));
    QVERIFY(planner->status->text().contains(QStringLiteral("2021年8月27日")));
    QCOMPARE(planner->scheduleGrid->rowCount(), 1);
    QVERIFY(planner->reportLines().isEmpty());
    // Not a figure: the message names the event and what to type.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("1x"));
    QCOMPARE(planner->status->text(),
             QStringLiteral("2021年8月27日 的提前还款：请正确输入金额（元，至多两位小数）！"));

    // 结清 takes the whole balance on its day and ends the loan.
    QTableView *view = planner->contract->events();
    const QModelIndex kindCell = events->index(0, ContractEventsModel::KindColumn);
    view->setCurrentIndex(kindCell);
    if (!view->indexWidget(kindCell))
        view->edit(kindCell);
    auto *kind = qobject_cast<QComboBox *>(view->indexWidget(kindCell));
    QVERIFY(kind);
    kind->setCurrentIndex(3);
    QCOMPARE(contractCell(0, ContractEventsModel::AmountColumn), QStringLiteral("全部余额"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const int payOff = gridRowOf(QStringLiteral("2021年8月27日"), QStringLiteral("结清"));
    QVERIFY(payOff > 0);
    QCOMPARE(gridCell(6, payOff), QStringLiteral("0.00"));
    QCOMPARE(planner->scheduleGrid->rowCount(), payOff + 2);
}

void PlannerTest::comparisonNamesTheInstalmentDueNow()
{
    // Under 按合同入账 the 对比 tab and the copy both name the instalment due
    // after today, repricings and all, and the plain plan as repriced.
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    QTest::keyClicks(commercial.spread, QStringLiteral("98"));
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    events->setData(events->index(0, ContractEventsModel::AmountColumn), QStringLiteral("50000"),
                    Qt::EditRole);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    planner->comparison();

    const Contract::Date today = ToContractDate(QDate::currentDate());
    QString due = QStringLiteral("—");
    for (const Contract::Posting &posting : planner->contract->result().combined.rows) {
        if (posting.kind == Contract::Kind::Instalment && posting.date > today) {
            due = QString::fromStdString(CentsText(posting.payment, "."));
            break;
        }
    }
    QCOMPARE(comparisonCell(0, 2), QStringLiteral("当前月供"));
    QCOMPARE(comparisonCell(1, 2), due);
    QCOMPARE(comparisonCell(2, 0), QStringLiteral("原还款计划（含重定价）"));

    const SummaryTable copy =
        planner->exportContent(ScheduleExporter::Format::Xlsx).workbook->summary;
    QCOMPARE(copy.comparisonHeader[1], "原还款计划（含重定价）");
    QCOMPARE(copy.comparison[1][0].text, "当前月供");
    QCOMPARE(QString::fromStdString(copy.comparison[1][2].text), due);
    QCOMPARE(QString::fromStdString(copy.comparison[1][1].text), comparisonCell(2, 2));
}

void PlannerTest::lprQuotesAreKept()
{
    using namespace std::chrono;
    // A quote the clerk added at an earlier start: 3.00 % from 22 December
    // 2025, after the last one shipped.
    const std::size_t shipped = Contract::shippedLpr().size();
    LprStore::saveQuotes({{2025y / 12 / 22, 30000}});
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    // A floating contract at LPR + 98 BP is repriced from it on 1 January
    // 2026, without the tab that shows the quotes.
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    commercial.spread->setText(QStringLiteral("98"));
    QVERIFY(planner->status->text().isEmpty());
    const auto rateAfter = [planner](Contract::Date day) {
        for (const Contract::Posting &row : planner->contract->schedule(0).rows) {
            if (row.kind == Contract::Kind::Instalment && row.date > day)
                return row.rate;
        }
        return Contract::RateUnits(-1);
    };
    QCOMPARE(rateAfter(2026y / 2 / 1), Contract::RateUnits(39800));
    QVERIFY(planner->findChildren<LprPage *>().isEmpty());
    LprPage *lpr = planner->lpr();
    QCOMPARE(planner->lprQuotes.quotes().size(), shipped + 1);
    QCOMPARE(lpr->grid->cell(0, 1), QStringLiteral("2019年8月20日"));

    // A second quote for a day is refused, and the file keeps what it held.
    lpr->date->setDate(QDate(2025, 5, 20));
    lpr->rate->setText(QStringLiteral("3.40"));
    QVERIFY(lpr->addTyped());
    QVERIFY(lpr->status->text().contains(QStringLiteral("2025年5月20日")));
    QCOMPARE(planner->lprQuotes.quotes().size(), shipped + 1);
    QString problem;
    QCOMPARE(LprStore::loadQuotes(problem).size(), std::size_t(1));

    // A new one is listed in date order, kept for the next start, and
    // reprices the contract from the next 1 January.
    lpr->date->setDate(QDate(2026, 12, 20));
    lpr->rate->setText(QStringLiteral("3.3"));
    QVERIFY(!lpr->addTyped());
    QCOMPARE(planner->lprQuotes.quotes().size(), shipped + 2);
    QCOMPARE(lpr->grid->cell(1, int(shipped) + 2), QStringLiteral("3.30%"));
    // Its 1-year value left blank repeats the one in force.
    QCOMPARE(lpr->grid->cell(2, int(shipped) + 2), QStringLiteral("3.00%"));
    QCOMPARE(lpr->grid->cell(3, int(shipped) + 2), QStringLiteral("自行添加"));
    const std::vector<Contract::LprQuote> kept = LprStore::loadQuotes(problem);
    QVERIFY(problem.isEmpty());
    QCOMPARE(kept.size(), std::size_t(2));
    QCOMPARE(kept.back().fiveYear, 33000);
    QCOMPARE(rateAfter(2027y / 2 / 1), Contract::RateUnits(42800));

    // One naming its 1-year value keeps it; the file kept before keeps
    // loading, its 1-year value the one in force.
    lpr->date->setDate(QDate(2027, 1, 20));
    lpr->rate->setText(QStringLiteral("3.2"));
    lpr->oneYearRate->setText(QStringLiteral("2.9"));
    QVERIFY(!lpr->addTyped());
    QCOMPARE(LprStore::loadQuotes(problem).back().oneYear, 29000);
    QCOMPARE(planner->lprQuotes.quotes().back().oneYear, 29000);
    lpr->oneYearRate->setText(QStringLiteral("2,9x"));
    lpr->rate->setText(QStringLiteral("3.1"));
    QVERIFY(lpr->addTyped());
    QVERIFY(lpr->status->text().contains(QStringLiteral("1年期LPR")));
    {
        QFile old(LprStore::filePath());
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("{\"format\": \"mivo-lpr-quotes\", \"version\": 1, \"quotes\": "
                  "[{\"date\": \"2026-12-20\", \"fiveYear\": \"3.3\"}]}");
    }
    LprQuoteBook before;
    QVERIFY2(before.loadProblem().isEmpty(), qPrintable(before.loadProblem()));
    QCOMPARE(before.quotes().back().oneYear, 30000);

    // A broken file is named, and only the shipped quotes are used.
    QFile file(LprStore::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"format\": \"mivo-lpr-quotes\", \"version\": 1, \"quotes\": [{\"date\": 7}]}");
    file.close();
    LprQuoteBook reopened;
    QVERIFY(reopened.loadProblem().contains(QStringLiteral("第1条报价有误")));
    QCOMPARE(reopened.quotes().size(), shipped);
    const LprPage page(reopened);
    QCOMPARE(page.status->text(), reopened.loadProblem());
}

// A 公积金 row the clerk adds reprices the 公积金 loans from the next
// 1 January, and is kept for the next start.
void PlannerTest::fundRatesAreKept()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    ContractLoanForm::LoanFields &fund = planner->contract->form()->loanFields[1];
    fund.principal->setText(QStringLiteral("500000"));
    fund.rateMode->setCurrentIndex(2);
    fund.disbursed->setDate(QDate(2024, 3, 15));
    fund.firstDue->setDate(QDate(2024, 4, 15));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const auto repricings = [this, planner] {
        QStringList found;
        ContractEventsModel *events = planner->contract->eventsModel;
        for (int row = 0; row < events->rowCount(); ++row) {
            if (contractCell(row, ContractEventsModel::KindColumn) ==
                QStringLiteral("公积金重定价"))
                found << contractCell(row, ContractEventsModel::DateColumn) + u' ' +
                             contractCell(row, ContractEventsModel::AmountColumn);
        }
        return found;
    };
    QCOMPARE(repricings().size(), 2);

    LprPage *page = planner->lpr();
    const std::size_t shipped = Contract::shippedFundRates().size();
    QCOMPARE(page->fundGrid->rowCount(), int(shipped) + 1);
    QCOMPARE(page->fundGrid->cell(2, 2), QStringLiteral("3.10%"));
    page->fundDate->setDate(QDate(2026, 3, 1));
    const char *typed[] = {"2.0", "2.5", "2.4", "x"};
    for (int c = 0; c < 4; ++c)
        page->fundRates[c]->setText(QString::fromLatin1(typed[c]));
    const std::optional<QString> bad = page->addTypedFundRate();
    QVERIFY(bad && bad->contains(QStringLiteral("二套五年以上")));
    page->fundRates[3]->setText(QStringLiteral("2.9"));
    QVERIFY(!page->addTypedFundRate());
    QCOMPARE(page->fundGrid->cell(5, int(shipped) + 1), QStringLiteral("自行添加"));
    QCOMPARE(repricings(), (QStringList{QStringLiteral("2025年1月1日 2.85%"),
                                        QStringLiteral("2026年1月1日 2.60%"),
                                        QStringLiteral("2027年1月1日 2.50%")}));
    // A second row for a day is refused.
    for (QLineEdit *edit : page->fundRates)
        edit->setText(QStringLiteral("1"));
    const std::optional<QString> twice = page->addTypedFundRate();
    QVERIFY(twice && twice->contains(QStringLiteral("2026年3月1日 已有公积金利率")));

    // Kept for the next start; a broken file is named, and the shipped
    // rows are used.
    QString problem;
    const std::vector<Contract::FundRate> kept = FundRateStore::loadRates(problem);
    QVERIFY(problem.isEmpty());
    QCOMPARE(kept.size(), std::size_t(1));
    QCOMPARE(kept.front().secondOver5, 29000);
    LprQuoteBook again;
    QCOMPARE(again.fundRates().size(), shipped + 1);
    QFile file(FundRateStore::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"format\": \"mivo-fund-rates\", \"version\": 1, \"rates\": [{\"date\": 1}]}");
    file.close();
    LprQuoteBook broken;
    QVERIFY(broken.fundLoadProblem().contains(QStringLiteral("第1条利率有误")));
    QCOMPARE(broken.fundRates().size(), shipped);
    const LprPage brokenPage(broken);
    QVERIFY(brokenPage.status->text().contains(broken.fundLoadProblem()));
}

namespace {

// A customer's statement of the LPR + 98 BP loan whose bank recomputed the
// instalment 按本期实计利息 on its 2023 repricing, up to the end of 2024; with
// `centOff`, the interest of that day's row one fen above the bank's own
// figure, which no choice gives.
QString PlantedStatement(int &rows, std::optional<Contract::Date> centOff = std::nullopt)
{
    using namespace std::chrono;
    const Contract::Loan loan = StatementLoan();
    const Contract::Floating floating{9800, Contract::Repricing::EveryJanuaryFirst, {}};
    std::vector<Contract::RateChange> changes =
        Contract::rateChanges(loan, floating, Contract::shippedLpr());
    for (Contract::RateChange &change : changes) {
        if (change.effective == 2023y / 1 / 1)
            change.recompute = Contract::Recompute::WithPeriodInterest;
    }
    const Contract::Schedule bank = Contract::schedule(loan, changes, {});
    QString text = PastedStatementHeader();
    rows = 0;
    for (Contract::Posting posting : bank.rows) {
        if (posting.date > 2024y / 12 / 27)
            break;
        if (posting.date == centOff) {
            posting.interest += 1;
            posting.payment += 1;
        }
        text += PastedStatementRow(posting);
        ++rows;
    }
    return text;
}

// The grid's row (counted from 1 under its header) the view has selected and
// made current.
int SelectedGridRow(const StringGrid *grid)
{
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    if (rows.size() != 1 || grid->currentIndex().row() != rows.constFirst().row())
        return -1;
    return rows.constFirst().row() + 1;
}

} // namespace

// The LPR + 98 BP loan under 按合同入账, its 对账 tab open.
ReconcilePage *PlannerTest::openReconcilePage()
{
    PlannerWindow *planner = openContractPlanner();
    if (!planner)
        return nullptr;
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    QTest::keyClicks(commercial.spread, QStringLiteral("98"));
    // The clerk turns to the tab, which makes it.
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    return planner->reconcile();
}

// Every event's date and its two options, as the events table shows them.
QStringList PlannerTest::eventChoices() const
{
    QStringList choices;
    ContractEventsModel *events = m_ui.window->Planner->contract->eventsModel;
    for (int row = 0; row < events->rowCount(); ++row) {
        choices << contractCell(row, ContractEventsModel::DateColumn) + u' ' +
                       contractCell(row, ContractEventsModel::RecomputeColumn);
    }
    return choices;
}

// The contract's defaults part from the statement in January 2023, and
// 识别规则 finds that one choice and applies it, every row then agreeing.
void PlannerTest::statementIsReconciledAndItsRulesFound_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("pasted") << false;
    // Opened, the box shows what was read, and every button after holds it.
    QTest::newRow("opened from a file") << true;
}

void PlannerTest::statementIsReconciledAndItsRulesFound()
{
    QFETCH(bool, fromFile);
    int rows = 0;
    const QString text = PlantedStatement(rows);
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    QVERIFY(page->isVisible());
    QTemporaryDir folder;
    if (fromFile) {
        const QString path = folder.filePath(QStringLiteral("还款明细.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // The clerk picks the file in the dialog.
        const FileDialogAnswer answer(path);
        QTest::mouseClick(page->openButton, Qt::LeftButton);
        const QStringList shown =
            page->statementText->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(shown.size(), rows + 1);
        QCOMPARE(shown.at(1), QStringLiteral("2021-08-27\t5183.75\t961.25\t4222.50\t899038.75\t"));
        QVERIFY2(page->source->text().contains(QStringLiteral("还款明细.txt")),
                 qPrintable(page->source->text()));
    } else {
        page->statementText->setPlainText(text);
    }
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    QVERIFY2(page->summary->text().contains(QStringLiteral("首个不同：2023年1月27日")),
             qPrintable(page->summary->text()));
    QCOMPARE(page->grid->rowCount(), rows + 1);
    // The figures that differ are marked: in April 2023 the interest too.
    const int april = 20; // the grid's row 21
    QCOMPARE(page->grid->cell(0, april + 1), QStringLiteral("2023年4月27日"));
    for (int column : {2, 3, 6, 7, 8, 9, 10}) // bank and contract 月供, 利息, 余额; 差额
        QVERIFY(page->grid->model()->index(april, column - 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!page->grid->model()->index(april - 5, 1).data(Qt::BackgroundRole).isValid());

    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    QCOMPARE(page->summary->text(), QStringLiteral("共 %1 行：%1 行一致").arg(rows));
    QVERIFY2(page->rules->text().startsWith(QStringLiteral("识别出的规则（已用于方案）：")),
             qPrintable(page->rules->text()));
    QVERIFY2(page->rules->text().contains(QStringLiteral("2023年1月1日 重定价：按本期实计利息")),
             qPrintable(page->rules->text()));
    // The choice is the plan's now: its repricing row says so.
    QVERIFY2(eventChoices().contains(QStringLiteral("2023年1月1日 按本期实计利息")),
             qPrintable(eventChoices().join(u',')));
    QVERIFY(planner->isVisible());

    // A plan refused has nothing held against the statement until it is
    // corrected.
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    const QString agreed = page->summary->text();
    commercial.spread->setText(QStringLiteral("9x"));
    QVERIFY(!planner->status->text().isEmpty());
    QCOMPARE(page->grid->rowCount(), 1);
    QVERIFY2(page->summary->text().contains(QStringLiteral("未对账")),
             qPrintable(page->summary->text()));
    commercial.spread->setText(QStringLiteral("98"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(page->summary->text(), agreed);
    QCOMPARE(page->grid->rowCount(), rows + 1);
}

// The summary counts the rows that differ and says which figure is the
// bank's; the grid goes to the first of them.
void PlannerTest::reconcileNamesTheBanksFigureAndSelectsIt()
{
    int rows = 0;
    const QString text = PlantedStatement(rows);
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->grid->resize(900, 200); // a few rows in view
    page->statementText->setPlainText(text);
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    const QString summary = page->summary->text();
    const int differing = rows - 17; // every row from January 2023 on
    QVERIFY2(summary.startsWith(
                 QStringLiteral("共 %1 行：17 行一致；%2 行不同（首个不同：2023年1月27日 ")
                     .arg(rows)
                     .arg(differing)),
             qPrintable(summary));
    const QString bank = page->grid->cell(2, 18), contract = page->grid->cell(3, 18);
    QVERIFY2(summary.endsWith(QStringLiteral("月供，银行 %1／合同 %2）").arg(bank, contract)),
             qPrintable(summary));
    QCOMPARE(page->grid->cell(0, 18), QStringLiteral("2023年1月27日"));
    QCOMPARE(SelectedGridRow(page->grid), 18);
    const QModelIndex first = page->grid->model()->index(17, 0);
    QVERIFY(page->grid->viewport()->rect().contains(page->grid->visualRect(first).center()));
}

// A statement read after another shows from its top where all its rows
// agree, not at the place the earlier one was scrolled to; where a row
// differs, at that row.
void PlannerTest::newStatementShowsFromItsTop_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("pasted") << false;
    QTest::newRow("opened from a file") << true;
}

void PlannerTest::newStatementShowsFromItsTop()
{
    QFETCH(bool, fromFile);
    int rows = 0;
    const QString differing = PlantedStatement(rows);
    // The rows up to the end of 2022, where the bank and the contract agree.
    const QString agreeing = differing.split(u'\n').mid(0, 18).join(u'\n');
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->grid->resize(900, 200); // a few rows in view
    QTemporaryDir folder;
    const auto read = [&](const QString &text) {
        if (!fromFile) {
            page->statementText->setPlainText(text);
            QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
            return;
        }
        const QString path = folder.filePath(QStringLiteral("还款明细.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        const FileDialogAnswer answer(path);
        QTest::mouseClick(page->openButton, Qt::LeftButton);
    };
    const auto topRow = [page] { return page->grid->rowAt(0); };

    read(differing);
    QCOMPARE(SelectedGridRow(page->grid), 18);
    QVERIFY(topRow() > 0);
    read(agreeing);
    QVERIFY2(page->summary->text().contains(QStringLiteral("17 行一致")),
             qPrintable(page->summary->text()));
    QCOMPARE(topRow(), 0);
    // Scrolled down by the clerk, the same statement against a changed
    // plan stays where it is.
    page->grid->scrollToBottom();
    const int scrolled = topRow();
    QVERIFY(scrolled > 0);
    page->planChanged();
    QCOMPARE(topRow(), scrolled);
    read(differing);
    QCOMPARE(SelectedGridRow(page->grid), 18);
}

// Results are only ever those of the statement on screen: a paste or file
// that cannot be read leaves no grid, summary or rules of the one before,
// and an edit of the plan brings none back.
void PlannerTest::refusedStatementLeavesNoResults_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("pasted") << false;
    QTest::newRow("opened from a file") << true;
}

void PlannerTest::refusedStatementLeavesNoResults()
{
    QFETCH(bool, fromFile);
    int rows = 0;
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->statementText->setPlainText(PlantedStatement(rows));
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    QCOMPARE(page->grid->rowCount(), rows + 1);
    QVERIFY(!page->rules->text().isEmpty());

    const QString refused = QStringLiteral("还款日期\t月供\n2021-08-27\t五千\n");
    QTemporaryDir folder;
    if (fromFile) {
        const QString path = folder.filePath(QStringLiteral("坏账单.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(refused.toUtf8());
        file.close();
        const FileDialogAnswer answer(path);
        m_ui.boxes->expect({QMessageBox::Ok});
        QTest::mouseClick(page->openButton, Qt::LeftButton);
        QCOMPARE(m_ui.boxes->takeBoxes().size(), 1);
        QVERIFY2(page->summary->text().contains(QStringLiteral("坏账单.csv")),
                 qPrintable(page->summary->text()));
        QCOMPARE(page->statementText->toPlainText(), QString());
    } else {
        page->statementText->setPlainText(refused);
        QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
        QCOMPARE(page->statementText->toPlainText(), refused);
    }
    const QString message = page->summary->text();
    QVERIFY2(!message.startsWith(QStringLiteral("共 ")), qPrintable(message));
    QCOMPARE(page->grid->rowCount(), 1); // the header alone
    QCOMPARE(page->rules->text(), QString());
    QCOMPARE(page->source->text(), QString());

    // The plan changes: nothing of the earlier statement comes back.
    ContractLoanForm::LoanFields &commercial =
        m_ui.window->Planner->contract->form()->loanFields[0];
    QTest::keyClicks(commercial.spread, QStringLiteral("5"));
    QCOMPARE(page->summary->text(), message);
    QCOMPARE(page->grid->rowCount(), 1);
}

// No rule gives the one fen: the plan stays as the clerk left it, the closest
// is named with how far it goes, and only the clerk's click applies it.
void PlannerTest::closestRulesAreOnlyOffered()
{
    using namespace std::chrono;
    int rows = 0;
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->statementText->setPlainText(PlantedStatement(rows, 2024y / 6 / 27));
    const QStringList before = eventChoices();
    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    QCOMPARE(eventChoices(), before);
    QVERIFY2(page->summary->text().startsWith(QStringLiteral("共 %1 行：17 行一致；").arg(rows)),
             qPrintable(page->summary->text()));
    const QString expected = QStringLiteral("没有规则能复现全部 %1 行；最接近的规则使 %2 "
                                            "行一致（首个不同：2024年6月27日 月供，银行 ")
                                 .arg(rows)
                                 .arg(rows - 1);
    QVERIFY2(page->rules->text().startsWith(expected), qPrintable(page->rules->text()));
    QVERIFY2(page->rules->text().contains(
                 QStringLiteral("最接近的规则：2023年1月1日 重定价：按本期实计利息重算月供")),
             qPrintable(page->rules->text()));
    QVERIFY(page->applyClosestButton->isVisible());

    QTest::mouseClick(page->applyClosestButton, Qt::LeftButton);
    QVERIFY(!page->applyClosestButton->isVisible());
    QVERIFY2(eventChoices().contains(QStringLiteral("2023年1月1日 按本期实计利息")),
             qPrintable(eventChoices().join(u',')));
    QCOMPARE(page->summary->text().left(
                 QStringLiteral("共 %1 行：%2 行一致；1 行不同").arg(rows).arg(rows - 1).size()),
             QStringLiteral("共 %1 行：%2 行一致；1 行不同").arg(rows).arg(rows - 1));
}

void PlannerTest::planChangeForgetsTheRulesFound_data()
{
    QTest::addColumn<bool>("reproduced");
    QTest::newRow("rules found and applied") << true;
    QTest::newRow("the closest offered") << false;
}

// What 识别规则 said was of the plan it searched on: a plan changed since
// shows no such line and offers nothing, while the summary follows the
// plan; 撤销 refused then leaves that summary on screen.
void PlannerTest::planChangeForgetsTheRulesFound()
{
    using namespace std::chrono;
    QFETCH(bool, reproduced);
    int rows = 0;
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->statementText->setPlainText(reproduced ? PlantedStatement(rows)
                                                 : PlantedStatement(rows, 2024y / 6 / 27));
    // A principal the statement's first row corrects, so that the take
    // has something to undo.
    ContractLoanForm::LoanFields &commercial =
        m_ui.window->Planner->contract->form()->loanFields[0];
    commercial.principal->setText(QStringLiteral("800000"));
    QVERIFY(!page->takeLoan());
    QVERIFY(page->undoTakeButton->isEnabled());
    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    QVERIFY2(page->rules->text().startsWith(reproduced ? QStringLiteral("识别出的规则")
                                                       : QStringLiteral("没有规则能复现")),
             qPrintable(page->rules->text()));
    QCOMPARE(page->applyClosestButton->isVisible(), !reproduced);

    commercial.principal->setText(QStringLiteral("950000"));
    QVERIFY2(m_ui.window->Planner->status->text().isEmpty(),
             qPrintable(m_ui.window->Planner->status->text()));
    const QString summary = page->summary->text();
    QVERIFY2(summary.startsWith(QStringLiteral("共 %1 行：0 行一致；%1 行不同").arg(rows)),
             qPrintable(summary));
    QCOMPARE(page->rules->text(), QString());
    QVERIFY(!page->rules->isVisible());
    QVERIFY(!page->applyClosestButton->isVisible());

    // The principal was typed over since: nothing to undo, said in a box.
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(page->undoTakeButton, Qt::LeftButton);
    QCOMPARE(page->summary->text(), summary);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.front().text.contains(QStringLiteral("无法撤销")),
             qPrintable(boxes.front().text));
    QCOMPARE(commercial.principal->text(), QStringLiteral("950000"));
}

void PlannerTest::reconciledLoanIsNamedUnderTheOtherBasis_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<QString>("named");
    QTest::newRow("LPR plus 加点")
        << true
        << QStringLiteral(
               "按合同入账的方案：商业贷款 900000.00元，360期，2021年7月27日放款，LPR加98BP");
    QTest::newRow("fixed rate")
        << false
        << QStringLiteral(
               "按合同入账的方案：商业贷款 900000.00元，360期，2021年7月27日放款，年利率5.63%");
}

// Under 按期试算 the form holds another loan than the one the statement is
// held against: the page names its own above the grid, and only then.
void PlannerTest::reconciledLoanIsNamedUnderTheOtherBasis()
{
    QFETCH(bool, floating);
    QFETCH(QString, named);
    int rows = 0;
    ReconcilePage *page = nullptr;
    if (floating) {
        page = openReconcilePage();
    } else if (PlannerWindow *planner = openContractPlanner()) {
        planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
        page = planner->reconcile();
    }
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    page->statementText->setPlainText(PlantedStatement(rows));
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    QVERIFY2(page->summary->text().startsWith(QStringLiteral("共 %1 行：").arg(rows)),
             qPrintable(page->summary->text()));
    QVERIFY(page->contractLoan->isHidden());

    planner->basis->setCurrentIndex(0);
    QVERIFY(!page->contractLoan->isHidden());
    QCOMPARE(page->contractLoan->text(), named);
    // The loan typed under 按期试算 is not the one named.
    planner->periods->commercialPrincipal->setText(QStringLiteral("500000"));
    QCOMPARE(page->contractLoan->text(), named);
    QVERIFY(page->summary->text().startsWith(QStringLiteral("共 %1 行：").arg(rows)));

    planner->basis->setCurrentIndex(1);
    QVERIFY(page->contractLoan->isHidden());
}

// The clerk's own choices agree as far as the closest does (one of them
// only shows after the fen no rule gives): nothing to offer, nothing changed.
void PlannerTest::closestNoCloserThanThePlanIsNotOffered()
{
    using namespace std::chrono;
    int rows = 0;
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    ContractEventsModel *events = m_ui.window->Planner->contract->eventsModel;
    for (int row = 0; row < events->rowCount(); ++row) {
        const QString day = contractCell(row, ContractEventsModel::DateColumn);
        if (day == QStringLiteral("2023年1月1日") || day == QStringLiteral("2024年1月1日"))
            events->setData(events->index(row, ContractEventsModel::RecomputeColumn), 1,
                            Qt::EditRole);
    }
    page->statementText->setPlainText(PlantedStatement(rows, 2023y / 6 / 27));
    const QStringList before = eventChoices();
    QCOMPARE(before.filter(QStringLiteral("按本期实计利息")).size(), 2);
    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    QCOMPARE(eventChoices(), before);
    QVERIFY(!page->applyClosestButton->isVisible());
    QVERIFY2(page->rules->text().endsWith(
                 QStringLiteral("最接近的规则：2023年1月1日 重定价：按本期实计利息重算月供；"
                                "方案现在的规则一致到同一行，未作改动")),
             qPrintable(page->rules->text()));
}

// 识别规则 answers after the click returns, the window's thread free
// meanwhile; 停止识别 stops it, and a stopped search changes nothing.
void PlannerTest::rulesSearchRunsAsideAndStops()
{
    int rows = 0;
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->statementText->setPlainText(PlantedStatement(rows));
    const QStringList before = eventChoices();
    // The search waits for the pool's one thread until the clerk has clicked.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore busy;
    pool->start([&busy] { busy.acquire(); });
    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QVERIFY(page->searchingRules());
    QVERIFY(!page->findRulesButton->isEnabled());
    QVERIFY(page->stopRulesButton->isEnabled());
    QVERIFY2(page->rules->text().startsWith(QStringLiteral("正在识别规则")),
             qPrintable(page->rules->text()));
    QTest::mouseClick(page->stopRulesButton, Qt::LeftButton);
    busy.release();
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    pool->setMaxThreadCount(threads);
    QVERIFY(!page->stopRulesButton->isEnabled());
    QVERIFY2(page->rules->text().startsWith(
                 QStringLiteral("识别规则已停止，尚未找到能复现全部 %1 行的规则").arg(rows)),
             qPrintable(page->rules->text()));
    QCOMPARE(eventChoices(), before);
}

// The 对账 workbook's sheet is named for what it holds.
void PlannerTest::reconcileWorkbookSheetIsNamed()
{
    int rows = 0;
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    page->statementText->setPlainText(PlantedStatement(rows));
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    const QString path = m_dataHome->filePath(QStringLiteral("对账"));
    {
        const FileDialogAnswer answer(path, QStringLiteral("Excel 工作簿 (*.xlsx)"));
        QTest::mouseClick(page->exportButton, Qt::LeftButton);
        QVERIFY(answer.opened);
    }
    QProcess python;
    python.start(
        QStringLiteral(MIVO_SYSTEM_PYTHON),
        {QStringLiteral("-B"), QStringLiteral("-c"),
         QStringLiteral(
             "import sys, zipfile, re; print(','.join(re.findall(r'<sheet name=\"([^\"]*)\"', "
             "zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml').decode())))"),
         path + QStringLiteral(".xlsx")});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("对账"));
}

// Files the clerk opens: a workbook declaring far more cells than it holds
// and UTF-16 without its mark are read; a workbook past the limits is
// refused in a box that names the file and says why in our words.
void PlannerTest::statementFileIsReadOrRefusedInWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // after "无法读取“path”：", empty when read
    const auto fixture = [](const char *name) {
        QFile file(QStringLiteral(MIVO_CALC_TEST_DATA_DIR "/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString text = QStringLiteral("还款日期\t月供\t本金\t利息\t剩余本金\r\n"
                                        "2021-08-27\t5183.75\t961.25\t4222.50\t899038.75\r\n");
    QByteArray utf16;
    for (const QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("32 sheets declaring 65536 x 256")
        << QStringLiteral("还款明细.xls") << fixture("declared-large.xls") << QString();
    QTest::newRow("UTF-16 without its mark")
        << QStringLiteral("还款明细.txt") << utf16 << QString();
    QTest::newRow("33 sheets")
        << QStringLiteral("还款明细.xls") << fixture("many-sheets.xls")
        << QStringLiteral("表格过大：这个 .xls 文件有 33 张工作表（最多读 32 张），超出了还款明细的"
                          "读取范围：请只把还款明细一张表另存为 .xls 或 CSV 文件后再打开。");
}

void PlannerTest::statementFileIsReadOrRefusedInWords()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QVERIFY(!bytes.isEmpty());
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    ReconcilePage *page = planner->reconcile();
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (!refusal.isEmpty())
        m_ui.boxes->expect({QMessageBox::Ok});
    {
        const FileDialogAnswer answer(path);
        QTest::mouseClick(page->openButton, Qt::LeftButton);
    }
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    if (refusal.isEmpty()) {
        QVERIFY2(boxes.isEmpty(), boxes.isEmpty() ? "" : qPrintable(boxes[0].text));
        QVERIFY2(page->summary->text().startsWith(QStringLiteral("共 ")),
                 qPrintable(page->summary->text()));
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text,
                 QStringLiteral("无法读取“%1”：%2").arg(QDir::toNativeSeparators(path), refusal));
    }
}

// A plan saved and opened again is the same plan: inputs, events and the
// clerk's choice on a repricing, in both 计息口径.
void PlannerTest::planIsSavedAndOpened()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    commercial.spread->setText(QStringLiteral("98"));
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    events->setData(events->index(0, ContractEventsModel::AmountColumn), QStringLiteral("50000"),
                    Qt::EditRole);
    events->setData(events->index(1, ContractEventsModel::RecomputeColumn), 1, Qt::EditRole);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const QString last = gridCell(3, planner->scheduleGrid->rowCount() - 2);
    const QString interest = gridCell(5, planner->scheduleGrid->rowCount() - 1);

    planner->customerName->setText(QStringLiteral("张三"));
    const QString path = m_dataHome->filePath(QStringLiteral("plan.mivoplan"));
    planner->savePlan(path);
    QVERIFY(QFile::exists(path));

    // Another customer comes, then the plan is opened again.
    planner->prefill({200000, 4.1L, QDate(2025, 3, 1), 120, 1});
    QCOMPARE(events->rowCount(), 0);
    QCOMPARE(planner->customerName->text(), QString());
    QVERIFY(!planner->openPlan(path));
    QCOMPARE(planner->customerName->text(), QStringLiteral("张三"));
    QCOMPARE(planner->basis->currentIndex(), 1);
    QCOMPARE(commercial.spread->text(), QStringLiteral("98"));
    QCOMPARE(contractCell(0, ContractEventsModel::AmountColumn), QStringLiteral("50000"));
    QCOMPARE(contractCell(1, ContractEventsModel::RecomputeColumn),
             QStringLiteral("按本期实计利息"));
    QCOMPARE(gridCell(3, planner->scheduleGrid->rowCount() - 2), last);
    QCOMPARE(gridCell(5, planner->scheduleGrid->rowCount() - 1), interest);
    // 按期试算's inputs came back too.
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("900000"));
}

// A 公积金 half repriced from its table, the LPR tenor preset by the term,
// a 定期提前还款 and a 违约金 shown in the schedule and the comparison.
void PlannerTest::contractLoansOfEveryKind()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    ContractLoanForm *form = planner->contract->form();
    ContractLoanForm::LoanFields &commercial = form->loanFields[0];
    ContractLoanForm::LoanFields &fund = form->loanFields[1];
    QCOMPARE(commercial.rateMode->count(), 2);
    QCOMPARE(fund.rateMode->count(), 3);
    QCOMPARE(commercial.tenor->currentText(), QStringLiteral("5年期以上"));
    form->periodCount->setValue(60);
    QCOMPARE(commercial.tenor->currentText(), QStringLiteral("1年期"));
    form->periodCount->setValue(360);
    QCOMPARE(commercial.tenor->currentText(), QStringLiteral("5年期以上"));

    fund.principal->setText(QStringLiteral("500000"));
    fund.rateMode->setCurrentIndex(2);
    fund.disbursed->setDate(QDate(2024, 3, 15));
    fund.firstDue->setDate(QDate(2024, 4, 15));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    ContractEventsModel *events = planner->contract->eventsModel;
    QStringList repricings;
    for (int row = 0; row < events->rowCount(); ++row) {
        if (contractCell(row, ContractEventsModel::KindColumn) == QStringLiteral("公积金重定价"))
            repricings << contractCell(row, ContractEventsModel::DateColumn) + u' ' +
                              contractCell(row, ContractEventsModel::AmountColumn);
    }
    QCOMPARE(repricings, (QStringList{QStringLiteral("2025年1月1日 2.85%"),
                                      QStringLiteral("2026年1月1日 2.60%")}));
    planner->scheduleView->setCurrentIndex(2);
    QCOMPARE(gridCell(3, 1), QStringLiteral("2135.09"));
    const int january = gridRowOf(QStringLiteral("2025年1月15日"), QStringLiteral("月供"));
    QVERIFY(january > 0);
    QCOMPARE(gridCell(3, january), QStringLiteral("2069.17"));
    planner->scheduleView->setCurrentIndex(0);

    // 100 000 a year from 2022-07-27, three times, on 商业贷款.
    const int recurring =
        events->appendEvent(ContractPlan::EventKind::Recurring, QDate(2022, 7, 27));
    QCOMPARE(contractCell(recurring, ContractEventsModel::KindColumn),
             QStringLiteral("定期提前还款"));
    events->setData(events->index(recurring, ContractEventsModel::AmountColumn),
                    QStringLiteral("100000"), Qt::EditRole);
    events->setData(events->index(recurring, ContractEventsModel::CountColumn), 3, Qt::EditRole);
    QCOMPARE(contractCell(recurring, ContractEventsModel::EveryColumn), QStringLiteral("12个月"));
    QCOMPARE(contractCell(recurring, ContractEventsModel::CountColumn), QStringLiteral("3次"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    for (const char *day : {"2022年7月27日", "2023年7月27日", "2024年7月27日"})
        QVERIFY2(gridRowOf(QString::fromUtf8(day), QStringLiteral("提前还款")) > 0, day);
    QCOMPARE(gridRowOf(QStringLiteral("2025年7月27日"), QStringLiteral("提前还款")), -1);
    QCOMPARE(planner->scheduleGrid->colCount(), 9);

    // 1 % 违约金 within 24 months of the 放款日: only the first is charged.
    commercial.penalty->setCurrentIndex(1);
    commercial.penaltyPercent->setText(QStringLiteral("1"));
    form->loanFields[0].penaltyWithin->setValue(24);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(planner->scheduleGrid->colCount(), 10);
    QCOMPARE(gridCell(6, 0), QStringLiteral("违约金"));
    const int first = gridRowOf(QStringLiteral("2022年7月27日"), QStringLiteral("提前还款"));
    QCOMPARE(gridCell(6, first), QStringLiteral("1000.00"));
    QCOMPARE(gridCell(6, gridRowOf(QStringLiteral("2023年7月27日"), QStringLiteral("提前还款"))),
             QString());
    // The 对比 tab's rows by their labels: 违约金 and 净节省 follow 节省利息.
    const auto comparisonRow = [this](const QString &label) {
        for (int row = 1; row < 20; ++row) {
            if (comparisonCell(0, row) == label)
                return row;
        }
        return -1;
    };
    const int saved = comparisonRow(QStringLiteral("节省利息"));
    QVERIFY(saved > 0);
    QCOMPARE(comparisonRow(QStringLiteral("违约金")), saved + 1);
    QCOMPARE(comparisonCell(1, saved + 1), QStringLiteral("1000.00"));
    QCOMPARE(comparisonRow(QStringLiteral("净节省")), saved + 2);
    const auto yuan = [](const QString &text) { return std::llround(text.toDouble() * 100); };
    QCOMPARE(yuan(comparisonCell(1, saved + 2)), yuan(comparisonCell(1, saved)) - 100000);

    // The customer's copy names the 公积金 rate, gives 违约金 and 净节省, and
    // its schedule a 违约金 column.
    const QString copy = planner->reportLines().join(u'\n');
    QVERIFY(copy.contains(QStringLiteral("利率公积金利率（首套，每年1月1日重定价，放款日3.10%）")));
    QVERIFY(copy.contains(QStringLiteral("违约金1000.00元；净节省")));
    const QStringList header = planner->reportLines().filter(QStringLiteral("剩余本金"));
    QVERIFY(!header.isEmpty());
    QVERIFY(header.first().indexOf(QStringLiteral("违约金")) >
            header.first().indexOf(QStringLiteral("利息")));
    QVERIFY(planner->reportLines()
                .filter(QStringLiteral("2022年7月27日   提前还款"))
                .first()
                .contains(QStringLiteral("1000.00")));

    // A bad figure is refused, naming the field.
    commercial.penaltyPercent->setText(QStringLiteral("x"));
    QCOMPARE(planner->status->text(),
             QStringLiteral("请正确输入商业贷款违约金的百分比（%，至多四位小数）！"));
}

void PlannerTest::planWithTheNewFieldsIsKeptAndAnOldOneOpens()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    ContractLoanForm *form = planner->contract->form();
    ContractLoanForm::LoanFields &commercial = form->loanFields[0];
    ContractLoanForm::LoanFields &fund = form->loanFields[1];
    commercial.rateMode->setCurrentIndex(1);
    commercial.spread->setText(QStringLiteral("98"));
    commercial.tenor->setCurrentIndex(0);
    fund.penalty->setCurrentIndex(2);
    fund.penaltyMonths->setValue(3);
    fund.penaltyMinimum->setText(QStringLiteral("500"));
    fund.principal->setText(QStringLiteral("300000"));
    fund.rateMode->setCurrentIndex(2);
    fund.home->setCurrentIndex(1);
    ContractEventsModel *events = planner->contract->eventsModel;
    const int row = events->appendEvent(ContractPlan::EventKind::Recurring, QDate(2022, 7, 27));
    events->setData(events->index(row, ContractEventsModel::AmountColumn), QStringLiteral("50000"),
                    Qt::EditRole);
    events->setData(events->index(row, ContractEventsModel::EveryColumn), 6, Qt::EditRole);
    events->setData(events->index(row, ContractEventsModel::CountColumn), 4, Qt::EditRole);
    events->setData(events->index(row, ContractEventsModel::LoanColumn), 1, Qt::EditRole);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const int rows = planner->scheduleGrid->rowCount();
    const QString penalty = gridCell(6, rows - 1);
    QVERIFY(!penalty.isEmpty());

    const QString path = m_dataHome->filePath(QStringLiteral("plan.mivoplan"));
    planner->savePlan(path);
    planner->prefill({200000, 4.1L, QDate(2025, 3, 1), 120, 1});
    QVERIFY(!planner->openPlan(path));
    QCOMPARE(commercial.tenor->currentIndex(), 0);
    QCOMPARE(fund.penalty->currentIndex(), 2);
    QCOMPARE(fund.penaltyMonths->value(), 3);
    QCOMPARE(fund.penaltyMinimum->text(), QStringLiteral("500"));
    QCOMPARE(fund.rateMode->currentIndex(), 2);
    QCOMPARE(fund.home->currentIndex(), 1);
    QCOMPARE(contractCell(0, ContractEventsModel::EveryColumn), QStringLiteral("6个月"));
    QCOMPARE(contractCell(0, ContractEventsModel::CountColumn), QStringLiteral("4次"));
    QCOMPARE(planner->scheduleGrid->rowCount(), rows);
    QCOMPARE(gridCell(6, rows - 1), penalty);

    // Saved before these fields were: the 5-year tenor, no 违约金, the LPR
    // or a fixed rate.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    QJsonObject root = document.object();
    QJsonObject contract = root.value(QStringLiteral("contract")).toObject();
    QJsonArray loans = contract.value(QStringLiteral("loans")).toArray();
    QJsonArray oldLoans;
    for (const QJsonValue &value : loans) {
        QJsonObject loan = value.toObject();
        for (const char *key : {"tenor", "home", "penalty", "penaltyPercent", "penaltyMonths",
                                "penaltyWithin", "penaltyMinimum"})
            loan.remove(QLatin1String(key));
        if (oldLoans.isEmpty()) {
            loan.insert(QStringLiteral("rateMode"), 1);
        } else {
            loan.insert(QStringLiteral("rateMode"), 0);
            loan.insert(QStringLiteral("rate"), QStringLiteral("3.1"));
        }
        oldLoans.append(loan);
    }
    contract.insert(QStringLiteral("loans"), oldLoans);
    contract.insert(QStringLiteral("events"), QJsonArray());
    root.insert(QStringLiteral("contract"), contract);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();
    const std::optional<QString> problem = planner->openPlan(path);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    QCOMPARE(commercial.tenor->currentIndex(), 1);
    QCOMPARE(fund.penalty->currentIndex(), 0);
    QCOMPARE(fund.rateMode->currentIndex(), 0);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(planner->scheduleGrid->colCount(), 9);
}

void PlannerTest::brokenPlanFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << QStringLiteral("文件已损坏");
    QTest::newRow("another program's")
        << QByteArray("{\"format\": \"mivo-lpr-quotes\"}") << QStringLiteral("不是方案文件");
    QTest::newRow("a later version")
        << QByteArray("{\"format\": \"mivo-plan\", \"version\": 2}") << QStringLiteral("版本不符");
    QTest::newRow("no inputs") << QByteArray("{\"format\": \"mivo-plan\", \"version\": 1, "
                                             "\"customer\": \"\", \"basis\": 0}")
                               << QStringLiteral("缺少按期试算的输入");
    // A refusal names the field as the planner shows it, never the file's key.
    QTest::newRow("a number for the name")
        << QByteArray("{\"format\": \"mivo-plan\", \"version\": 1, \"customer\": 7}")
        << QStringLiteral("客户姓名有误");
    QTest::newRow("a word for the 计息口径")
        << QByteArray("{\"format\": \"mivo-plan\", \"version\": 1, \"customer\": \"\", "
                      "\"basis\": \"x\"}")
        << QStringLiteral("计息口径有误");
    QTest::newRow("an event's amount a number")
        << QByteArray("{\"format\": \"mivo-plan\", \"version\": 1, \"customer\": \"\", "
                      "\"basis\": 0, \"periods\": {\"commercialPrincipal\": \"1\", "
                      "\"commercialRate\": \"4.9\", \"fundPrincipal\": \"\", "
                      "\"fundRate\": \"\", \"startDate\": \"2026-01-05\", "
                      "\"periodCount\": 360, \"repayMethod\": 0, \"events\": [{\"kind\": 0, "
                      "\"loan\": 0, \"afterPeriod\": 3, \"amount\": 5}]}}")
        << QStringLiteral("按期试算第1个事件的金额有误");
}

void PlannerTest::brokenPlanFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    const QString path = m_dataHome->filePath(QStringLiteral("broken.mivoplan"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const std::optional<QString> refused = planner->openPlan(path);
    QVERIFY(refused);
    QVERIFY2(refused->contains(problem), qPrintable(*refused));
    QVERIFY2(!refused->contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
             qPrintable(*refused));
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("300000"));
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("273184.86"));

    // A field out of place in a plan that is otherwise whole is named too.
    planner->savePlan(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray whole = file.readAll();
    file.close();
    whole.replace("\"startDate\": \"2026-01-05\"", "\"startDate\": \"2026-13-05\"");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(whole);
    file.close();
    const std::optional<QString> dated = planner->openPlan(path);
    QVERIFY(dated && dated->contains(QStringLiteral("按期试算的起贷日有误")));
}

void PlannerTest::chartPaintsAtAnySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(240, 160);
    QTest::newRow("too small to draw") << QSize(40, 30);
    QTest::newRow("large") << QSize(1920, 1080);
}

void PlannerTest::chartPaintsAtAnySize()
{
    QFETCH(QSize, size);
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 999);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QTest::keyClicks(editEvent<QLineEdit>(0, PeriodEventsModel::AmountColumn),
                     QStringLiteral("50000"));
    PlanChart *chart = planner->chart();
    QVERIFY(chart->years().size() >= 83);
    chart->resize(size);
    const QImage image = chart->grab().toImage();
    QCOMPARE(image.size(), size * chart->devicePixelRatioF());
    // Something beyond the background was drawn.
    if (size.width() >= 240) {
        int coloured = 0;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3) {
                const QColor c = image.pixelColor(x, y);
                coloured += c.saturation() > 80 ? 1 : 0;
            }
        }
        QVERIFY(coloured > 100);
    }
}

// The events tables' headers are as high as Qt makes a table's header, in
// each face the package allows (the WenQuanYi-only run checks the other),
// and a column fitted to its contents leaves room for its bold heading.
void PlannerTest::eventHeadersAreAsHighAsQtMakesThem()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    planner->addEvent(PlannerWindow::EventKind::Prepayment);
    for (QTableView *view : {planner->periods->events(), planner->contract->events()}) {
        QTableView stock;
        stock.setFont(view->font());
        stock.setModel(view->model());
        const QHeaderView *header = view->horizontalHeader();
        const QHeaderView *stockHeader = stock.horizontalHeader();
        QCOMPARE(header->sizeHint().height(), stockHeader->sizeHint().height());
        QCOMPARE(header->height(), stockHeader->sizeHint().height());
        // Clicked and highlighted as Qt's own: the heading turns bold while
        // the selection meets its column.
        QCOMPARE(header->sectionsClickable(), stockHeader->sectionsClickable());
        QCOMPARE(header->highlightSections(), stockHeader->highlightSections());
        // The last column is stretched to the table's width.
        for (int column = 0; column < view->model()->columnCount() - 1; ++column) {
            view->resizeColumnToContents(column);
            stock.resizeColumnToContents(column);
            QCOMPARE(view->columnWidth(column), stock.columnWidth(column));
        }
    }
}

void PlannerTest::datesAreTypedWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: refused
    QTest::newRow("dashes") << "2021-7-27" << QDate(2021, 7, 27);
    QTest::newRow("dashes, leading zeros") << "2021-07-27" << QDate(2021, 7, 27);
    QTest::newRow("slashes") << "2021/7/27" << QDate(2021, 7, 27);
    QTest::newRow("points") << "2021.7.27" << QDate(2021, 7, 27);
    QTest::newRow("digits only") << "20210727" << QDate(2021, 7, 27);
    QTest::newRow("Chinese") << "2021年7月27日" << QDate(2021, 7, 27);
    QTest::newRow("full-width") << "２０２１/７/２７" << QDate(2021, 7, 27);
    QTest::newRow("a digit short") << "2026120" << QDate();
    QTest::newRow("spaces") << "2023 01 01" << QDate();
    QTest::newRow("no such month") << "2021-13-1" << QDate();
    QTest::newRow("no such day") << "2023-2-29" << QDate();
    QTest::newRow("a year only") << "2021" << QDate();
}

// A date typed after Ctrl+A is taken whole on Enter or on leaving the box,
// in the planner's date boxes and its events table alike; what is not a
// date is refused naming the field, and the digits reach no other box.
void PlannerTest::datesAreTypedWhole()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    PlannerWindow *planner = openPlanner(QStringLiteral("900000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QApplication::setActiveWindow(planner);
    const auto typeInto = [&typed](QWidget *box, bool leave) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Typed as keys, Chinese and full-width characters too.
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        if (leave)
            QTest::keyClick(box, Qt::Key_Tab);
        else
            QTest::keyClick(box, Qt::Key_Return);
    };

    typeInto(planner->periods->startDate, false);
    QCOMPARE(planner->periods->periodCount->value(), 360);
    QCOMPARE(QApplication::focusWidget(), planner->periods->startDate);
    if (date.isValid()) {
        QCOMPARE(planner->periods->startDate->date(), date);
        QCOMPARE(planner->periods->startDate->text(), TypedDateEdit::dateText(date));
        QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
        QCOMPARE(gridCell(1, 1), TypedDateEdit::dateText(date.addMonths(1))
                                     .replace(QStringLiteral("月27日"), QStringLiteral("月20日")));
    } else {
        QCOMPARE(planner->periods->startDate->date(), QDate(2026, 1, 5));
        QCOMPARE(planner->periods->startDate->text(), typed);
        QCOMPARE(planner->status->text(),
                 QStringLiteral("请正确输入起贷日（如2021-7-27或2021年7月27日）！"));
        // Corrected, the refusal goes.
        planner->periods->startDate->selectAll();
        QTest::keyClicks(planner->periods->startDate, QStringLiteral("2026-1-5"));
        QTest::keyClick(planner->periods->startDate, Qt::Key_Return);
        QVERIFY(planner->status->text().isEmpty());
    }

    // 按合同入账: the 放款日, left with Tab.
    planner->basis->setCurrentIndex(1);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    const QDate lent = commercial.disbursed->date();
    typeInto(commercial.disbursed, true);
    QCOMPARE(planner->contract->form()->periodCount->value(), 360);
    QCOMPARE(commercial.disbursed->date(), date.isValid() ? date : lent);
    if (!date.isValid())
        QCOMPARE(planner->status->text(),
                 QStringLiteral("请正确输入商业贷款放款日（如2021-7-27或2021年7月27日）！"));
    commercial.disbursed->setDate(QDate(2021, 7, 27));
    commercial.firstDue->setDate(QDate(2021, 8, 27));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));

    // An event's date cell.
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    events->setData(events->index(0, ContractEventsModel::AmountColumn), QStringLiteral("1000"),
                    Qt::EditRole);
    QTableView *view = planner->contract->events();
    const QModelIndex cell = events->index(0, ContractEventsModel::DateColumn);
    const QString before = contractCell(0, ContractEventsModel::DateColumn);
    view->setCurrentIndex(cell);
    if (!view->indexWidget(cell))
        view->edit(cell);
    auto *box = qobject_cast<TypedDateEdit *>(view->indexWidget(cell));
    QVERIFY(box);
    // A year after the loan was lent.
    typed.replace(QStringLiteral("2021"), QStringLiteral("2022"))
        .replace(QStringLiteral("２０２１"), QStringLiteral("２０２２"));
    typeInto(box, false);
    QTRY_VERIFY(!view->indexWidget(cell));
    if (date.isValid()) {
        QCOMPARE(contractCell(0, ContractEventsModel::DateColumn),
                 TypedDateEdit::dateText(date.addYears(1)));
        QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    } else {
        QVERIFY(before != typed);
        QCOMPARE(contractCell(0, ContractEventsModel::DateColumn), typed);
        QCOMPARE(planner->status->text(),
                 QStringLiteral("第1行的提前还款：请正确输入日期（如2021-7-27或2021年7月27日）！"));
    }
}

// Up and Down step the part of the date the cursor is in, as the date
// pickers do, and each step is taken at once.
void PlannerTest::dateBoxStepsThePartAtTheCursor()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("900000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    TypedDateEdit *box = planner->periods->startDate;
    box->setDate(QDate(2021, 12, 31));
    box->setFocus();
    box->setCursorPosition(2); // in the year
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->date(), QDate(2022, 12, 31));
    QCOMPARE(box->selectedText(), QStringLiteral("2022"));
    box->setCursorPosition(6); // in the month: December wraps to January
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->date(), QDate(2022, 1, 31));
    QCOMPARE(box->selectedText(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Up); // 31 February is held at the 28th
    QCOMPARE(box->date(), QDate(2022, 2, 28));
    box->end(false);
    QTest::keyClick(box, Qt::Key_Up); // the day wraps within its month
    QCOMPARE(box->date(), QDate(2022, 2, 1));
    QCOMPARE(box->selectedText(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->date(), QDate(2022, 2, 28));
    QCOMPARE(gridCell(1, 1), QStringLiteral("2022年3月20日"));
}

void PlannerTest::figuresAreReadAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("prepayment");
    QTest::addColumn<QString>("newRate");
    QTest::newRow("plain") << "900000"
                           << "4.9"
                           << "100000"
                           << "4.2";
    QTest::newRow("in ten thousands") << "90万"
                                      << "4.9%"
                                      << "10万"
                                      << "4.2%";
    QTest::newRow("full-width") << "９０００００"
                                << "４．９"
                                << "１０００００"
                                << "４.２％";
    QTest::newRow("grouped") << "900,000"
                             << "4.90"
                             << "100,000.00"
                             << "4.20";
    QTest::newRow("as statements print them") << "¥900,000.00"
                                              << "4.9 %"
                                              << "100000元"
                                              << "4.2";
}

// The planner's amount and rate boxes and the events' cells read what 对账
// reads, 万 and a trailing % too, in both 计息口径: every form gives the
// figures the plain one gives.
void PlannerTest::figuresAreReadAsPeopleWriteThem()
{
    QFETCH(QString, principal);
    QFETCH(QString, rate);
    QFETCH(QString, prepayment);
    QFETCH(QString, newRate);
    PlannerWindow *planner = openPlanner(QStringLiteral("1"), QStringLiteral("1"), 360);
    QVERIFY(planner);
    planner->periods->commercialPrincipal->setText(principal);
    planner->periods->commercialRate->setText(rate);
    planner->periods->fundPrincipal->setText(principal);
    planner->periods->fundRate->setText(rate);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(gridCell(4, 1), QStringLiteral("9553.08")); // twice 4776.54
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    planner->periods->eventsModel->setData(
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn), prepayment,
        Qt::EditRole);
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    planner->periods->eventsModel->setData(
        planner->periods->eventsModel->index(1, PeriodEventsModel::AmountColumn), newRate,
        Qt::EditRole);
    for (const int row : {0, 1})
        planner->periods->eventsModel->setData(
            planner->periods->eventsModel->index(row, PeriodEventsModel::PeriodColumn),
            12 * (row + 1), Qt::EditRole);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(gridCell(5, 12), QStringLiteral("100000.00"));
    QCOMPARE(gridCell(4, 13), QStringLiteral("9014.26"));
    QCOMPARE(gridCell(4, 30), QStringLiteral("8697.18"));
    // The copy names the figures as read.
    const QString copy = planner->reportLines().join(u'\n');
    QVERIFY2(copy.contains(QRegularExpression(QStringLiteral("本金900000.00元，利率4.90?%"))) &&
                 copy.contains(QRegularExpression(QStringLiteral("  100000(\\.00)?元  "))) &&
                 copy.contains(QRegularExpression(QStringLiteral("新年利率4.20?%"))) &&
                 !copy.contains(QRegularExpression(QStringLiteral("[%％]%|万|¥|,|１|４"))),
             qPrintable(copy));

    planner->basis->setCurrentIndex(1);
    // The contract starts from both halves of the plan; one loan here.
    planner->contract->form()->loanFields[1].principal->clear();
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.principal->setText(principal);
    commercial.rate->setText(rate);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(gridCell(3, 1), QStringLiteral("4776.55"));
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    events->setData(events->index(0, ContractEventsModel::AmountColumn), prepayment, Qt::EditRole);
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    events->setData(events->index(1, ContractEventsModel::AmountColumn), newRate, Qt::EditRole);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const int prepaid =
        gridRowOf(contractCell(0, ContractEventsModel::DateColumn), QStringLiteral("提前还款"));
    QVERIFY(prepaid > 0);
    QCOMPARE(gridCell(3, prepaid), QStringLiteral("100000.00"));
    bool repriced = false;
    for (int row = 1; row < planner->scheduleGrid->rowCount() - 1; ++row)
        repriced |= gridCell(7, row) == QStringLiteral("4.20%");
    QVERIFY(repriced);
    // 违约金's 百分比 and 最低金额 as well: 4.9 % of the prepayment, then
    // the minimum above it.
    commercial.penalty->setCurrentIndex(1);
    commercial.penaltyPercent->setText(rate);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(gridCell(6, 0), QStringLiteral("违约金"));
    QCOMPARE(gridCell(6, prepaid), QStringLiteral("4900.00"));
    commercial.penaltyMinimum->setText(prepayment);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(gridCell(6, prepaid), QStringLiteral("100000.00"));

    // What no form makes a figure is refused, naming the field.
    commercial.principal->setText(QStringLiteral("90万万"));
    QCOMPARE(planner->status->text(),
             QStringLiteral("请正确输入商业贷款本金（0.01～999999999.99元，至多两位小数）！"));
}

void PlannerTest::contractRefusalsNameWhatToCorrect_data()
{
    // -1: the principal, else an event of that kind (-kind - 2: on the day
    // the loan is lent)
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    const QString principal =
        QStringLiteral("请正确输入商业贷款本金（0.01～999999999.99元，至多两位小数）！");
    QTest::newRow("beyond any figure") << -1 << "99999999999999999999" << principal;
    QTest::newRow("not a figure") << -1 << "1x" << principal;
    QTest::newRow("a cent too many")
        << -1 << "1000000000"
        << QStringLiteral("商业贷款：请正确输入贷款本金（0.01～999999999.99元）！");
    const QString spread =
        QStringLiteral("2021年8月27日 的调整加点：请正确输入新加点（-9999～9999BP）！");
    const int spreadChange = int(ContractPlan::EventKind::SpreadChange);
    QTest::newRow("a 加点 not a figure") << spreadChange << "x" << spread;
    QTest::newRow("a 加点 too large") << spreadChange << "10000" << spread;
    QTest::newRow("a 加点 on the loan's day")
        << -spreadChange - 2 << "10"
        << QStringLiteral("商业贷款：2021年7月27日 的调整加点在放款日（2021年7月27日）当天或之前，"
                          "请改为放款日之后的日期！");
}

// Every refusal names the field and, where it has one, its range, in one
// way: the event by its day and one space before "的".
void PlannerTest::contractRefusalsNameWhatToCorrect()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    if (kind == -1) {
        commercial.principal->setText(typed);
    } else {
        commercial.rateMode->setCurrentIndex(1);
        QTest::keyClicks(commercial.spread, QStringLiteral("98"));
        ContractEventsModel *events = planner->contract->eventsModel;
        const bool lentDay = kind < -1;
        const int row = events->appendEvent(ContractPlan::EventKind(lentDay ? -kind - 2 : kind),
                                            lentDay ? QDate(2021, 7, 27) : QDate(2021, 8, 27));
        QVERIFY(events->setData(events->index(row, ContractEventsModel::AmountColumn), typed,
                                Qt::EditRole));
    }
    QCOMPARE(planner->status->text(), refusal);
}

// The planner opens inside the screen, in both 计息口径, however small the
// screen the counter has (the runs on a 1366 × 768 screen and on 1600 ×
// 1000 at 150 % check those); the schedule's columns fill the grid, and
// its amounts stand aligned right.
void PlannerTest::plannerFitsTheScreen()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("900000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QVERIFY(QTest::qWaitForWindowExposed(planner));
    const QRect room = planner->screen()->availableGeometry();
    for (const int basis : {0, 1}) {
        planner->basis->setCurrentIndex(basis);
        QVERIFY2(planner->minimumSizeHint().width() <= room.width() &&
                     planner->minimumSizeHint().height() <= room.height(),
                 qPrintable(QStringLiteral("%1×%2 in %3×%4")
                                .arg(planner->minimumSizeHint().width())
                                .arg(planner->minimumSizeHint().height())
                                .arg(room.width())
                                .arg(room.height())));
        QTRY_VERIFY2(room.contains(planner->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3×%4")
                                    .arg(planner->frameGeometry().x())
                                    .arg(planner->frameGeometry().y())
                                    .arg(planner->frameGeometry().width())
                                    .arg(planner->frameGeometry().height())));
        QVERIFY(room.contains(
            planner->closeButton->mapToGlobal(planner->closeButton->rect().bottomRight())));
    }
    planner->basis->setCurrentIndex(0);

    // Wider, the grid's columns take the room.
    StringGrid *grid = planner->scheduleGrid;
    const auto columnsWidth = [grid] {
        int width = 0;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            width += grid->columnWidth(column);
        return width;
    };
    const int before = columnsWidth();
    planner->resize(planner->width() + 800, planner->height());
    QTRY_VERIFY(columnsWidth() > before);
    QTRY_VERIFY(std::abs(columnsWidth() - grid->viewport()->width()) <= 1);

    // An amount ends at its cell's right; a date starts at its left.
    grid->scrollToTop();
    const QImage image = grid->viewport()->grab().toImage();
    const auto inkSpan = [&image, grid](int column, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        const qreal ratio = image.devicePixelRatio();
        int first = -1, last = -1;
        for (int x = cell.left(); x < cell.right() - 1; ++x) {
            for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y) {
                if (qGray(image.pixel(int(x * ratio), int(y * ratio))) < 128) {
                    if (first < 0)
                        first = x - cell.left();
                    last = x - cell.left();
                    break;
                }
            }
        }
        return std::pair{first, cell.width() - last};
    };
    const auto [dateLeft, dateRight] = inkSpan(0, 0);     // 还款日期
    const auto [amountLeft, amountRight] = inkSpan(3, 0); // 月供额
    QVERIFY2(dateLeft <= 4 && dateRight > 10, qPrintable(QString::number(dateLeft)));
    QVERIFY2(amountRight <= 6 && amountLeft > 10, qPrintable(QString::number(amountRight)));
}

// On a 1600 × 1000 screen at either scale, and on a laptop's on an X server
// (the runs on such screens check it) the whole contract form shows without
// scrolling, the events table at least eight rows with both loans on
// LPR＋加点, and every cell its text whole; each new event falls on the next
// due date after the latest one.
void PlannerTest::contractFormAndEventsHaveRoom()
{
    PlannerWindow *planner = openContractPlanner();
    QVERIFY(planner);
    QVERIFY(QTest::qWaitForWindowExposed(planner));
    ContractLoanForm *form = planner->contract->form();
    form->loanFields[0].rateMode->setCurrentIndex(1);
    form->loanFields[0].spread->setText(QStringLiteral("98"));
    form->loanFields[1].rateMode->setCurrentIndex(1);
    form->interestRounding->setCurrentIndex(1);
    QTRY_VERIFY(form->isVisible());
    // The fields that stand outside the form's visible part, as the window
    // lays them out once the new rows have been shown.
    const auto hiddenFields = [form, planner] {
        QStringList hidden;
        QWidget *viewport = form->parentWidget()->parentWidget();
        const QRect room(viewport->mapTo(planner, QPoint(0, 0)), viewport->size());
        for (QWidget *field : form->findChildren<QWidget *>()) {
            if (field->isVisibleTo(form) && (field->focusPolicy() & Qt::TabFocus) &&
                !room.contains(QRect(field->mapTo(planner, QPoint(0, 0)), field->size())))
                hidden << QString::fromLatin1(field->metaObject()->className());
        }
        return hidden.join(u' ');
    };
    QTRY_COMPARE(hiddenFields(), QString());

    QTableView *view = planner->contract->events();
    for (int k = 0; k < 10; ++k)
        QTest::mouseClick(k % 3 == 2 ? planner->addRateChangeButton : planner->addPrepaymentButton,
                          Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    // The first on the first due date, each next on the due date after it.
    QCOMPARE(events->events().front().date, QDate(2021, 8, 27));
    for (std::size_t k = 1; k < events->events().size(); ++k)
        QCOMPARE(events->events()[k].date, events->events()[k - 1].date.addMonths(1));
    // Ten days after a due date, the next is the one after.
    events->setData(events->index(9, ContractEventsModel::DateColumn), QDate(2024, 10, 7),
                    Qt::EditRole);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QCOMPARE(events->events().back().date, QDate(2024, 10, 27));
    events->setData(events->index(10, ContractEventsModel::RecomputeColumn), 1, Qt::EditRole);

    // Measured once the form's scroll area has taken the form's full height,
    // as it has by the time a real screen has painted the window.
    for (QWidget *up = form; up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(up)) {
            scroll->updateGeometry();
            break;
        }
    }
    QTest::qWait(100);
    QVERIFY2(view->viewport()->height() >= 8 * view->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(view->viewport()->height())));
    const QFontMetrics metrics(view->font());
    for (int row = 0; row < events->rowCount(); ++row) {
        for (int column = 0; column < events->columnCount(); ++column) {
            const QString text = events->index(row, column).data().toString();
            QVERIFY2(metrics.horizontalAdvance(text) + 4 <= view->columnWidth(column),
                     qPrintable(text));
        }
    }

    // Under 按期试算 likewise: after the first period, then after the next.
    planner->basis->setCurrentIndex(0);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    QCOMPARE(planner->periods->eventsModel->events()[0].afterPeriod, 1);
    QCOMPARE(planner->periods->eventsModel->events()[1].afterPeriod, 2);
}
// Both 计息口径 name the methods alike; every caption ends in "："; a
// prepayment is no instalment and carries no 期数; the workbook holds each
// amount as the figure shown.
void PlannerTest::namesAndFiguresAreOneSet()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("2000000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    planner->periods->eventsModel->setData(
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn),
        QStringLiteral("998520.83"), Qt::EditRole);
    const QStringList methods = {QStringLiteral("等额本息"), QStringLiteral("等额本金")};
    const auto items = [](const QComboBox *box) {
        QStringList texts;
        for (int k = 0; k < box->count(); ++k)
            texts << box->itemText(k);
        return texts;
    };
    QCOMPARE(items(planner->periods->repayMethod), methods);
    QCOMPARE(items(planner->contract->form()->method), methods);
    QCOMPARE(comparisonCell(3, 0), QStringLiteral("改为等额本金"));
    const QString copy = planner->reportLines().join(u'\n');
    QVERIFY(copy.contains(QStringLiteral("360期，等额本息")));
    QVERIFY(copy.contains(QStringLiteral("改为等额本金")));
    QVERIFY(!copy.contains(QStringLiteral("按月")));

    // The workbook's amounts read back as the figures shown (the double
    // nearest 998520.83, not one an ulp beside it).
    const auto checkWorkbook = [planner] {
        const ScheduleExporter::Content content =
            planner->exportContent(ScheduleExporter::Format::Xlsx);
        QVERIFY(content.workbook);
        int amounts = 0;
        for (const PlanSheet &sheet : content.workbook->schedules) {
            for (const auto &row : sheet.table.rows) {
                for (const TableCell &cell : row) {
                    if (cell.kind != TableCell::Kind::Money)
                        continue;
                    ++amounts;
                    // Exactly: QCOMPARE would forgive an ulp.
                    const double shown = std::strtod(cell.text.c_str(), nullptr);
                    QVERIFY2(cell.value == shown,
                             qPrintable(QString::number(cell.value, 'g', 17) + QLatin1Char(' ') +
                                        QString::fromStdString(cell.text)));
                }
            }
        }
        QVERIFY(amounts > 1000);
    };
    checkWorkbook();

    planner->basis->setCurrentIndex(1);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    ContractEventsModel *events = planner->contract->eventsModel;
    events->setData(events->index(0, ContractEventsModel::AmountColumn), QStringLiteral("50000"),
                    Qt::EditRole);
    events->setData(events->index(0, ContractEventsModel::DateColumn), QDate(2026, 6, 15),
                    Qt::EditRole);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(comparisonCell(3, 0), QStringLiteral("改为等额本金"));
    const int prepaid = gridRowOf(QStringLiteral("2026年6月15日"), QStringLiteral("提前还款"));
    QVERIFY(prepaid > 0);
    QCOMPARE(gridCell(0, prepaid), QString());
    QCOMPARE(gridCell(0, prepaid + 1), QString::number(prepaid));
    checkWorkbook();

    // Every caption of every tab, with a full-width colon.
    for (int tab = 0; tab < planner->tabs->count(); ++tab)
        planner->tabs->setCurrentIndex(tab);
    for (const QLabel *label : planner->findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(u':'), qPrintable(label->text()));
}

// 贷款期数 may be typed in years, and 按房价计算… works out the principal
// from 房价 and 首付比例, in both 计息口径.
void PlannerTest::termInYearsAndLoanFromHousePrice()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("900000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QApplication::setActiveWindow(planner);
    planner->periods->periodUnit->setCurrentIndex(1);
    QCOMPARE(planner->periods->periodCount->text(), QStringLiteral("30"));
    QCOMPARE(planner->periods->periodCount->value(), 360);
    planner->periods->periodCount->setFocus();
    planner->periods->periodCount->selectAll();
    QTest::keyClicks(planner->periods->periodCount, QStringLiteral("25"));
    QTest::keyClick(planner->periods->periodCount, Qt::Key_Return);
    QCOMPARE(planner->periods->periodCount->value(), 300);
    QCOMPARE(planner->scheduleGrid->rowCount(), 300 + 2);
    QTest::keyClick(planner->periods->periodCount, Qt::Key_Up); // a year more
    QCOMPARE(planner->periods->periodCount->value(), 312);
    // A term not of whole years keeps its periods, shown with the months over.
    planner->periods->periodUnit->setCurrentIndex(0);
    planner->periods->periodCount->setValue(100);
    planner->periods->periodUnit->setCurrentIndex(1);
    QCOMPARE(planner->periods->periodCount->value(), 100);
    QCOMPARE(planner->periods->periodCount->text(), QStringLiteral("8年4期"));

    QVERIFY(!planner->periods->housePrice->isVisible());
    QTest::mouseClick(planner->periods->housePriceButton, Qt::LeftButton);
    QVERIFY(planner->periods->housePrice->isVisible());
    QTest::keyClicks(planner->periods->housePrice->price, QStringLiteral("300"));
    QTest::sendKeyEvent(QTest::Click, planner->periods->housePrice->price, Qt::Key_unknown,
                        QStringLiteral("万"), Qt::NoModifier);
    QTest::keyClicks(planner->periods->housePrice->downPayment, QStringLiteral("35.5"));
    // Taken when the clerk is done with the field, not at every keystroke.
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("900000"));
    QTest::keyClick(planner->periods->housePrice->downPayment, Qt::Key_Return);
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("1935000.00"));
    QCOMPARE(planner->periods->housePrice->result->text(), QStringLiteral("贷款额：1935000.00元"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    planner->periods->housePrice->downPayment->selectAll();
    QTest::keyClicks(planner->periods->housePrice->downPayment, QStringLiteral("100"));
    QTest::keyClick(planner->periods->housePrice->downPayment, Qt::Key_Return);
    QCOMPARE(planner->periods->housePrice->result->text(),
             QStringLiteral("请正确输入首付比例（0～100%）！"));
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("1935000.00"));

    planner->basis->setCurrentIndex(1);
    ContractLoanForm *form = planner->contract->form();
    form->periodUnit->setCurrentIndex(1);
    QCOMPARE(form->periodCount->value(), 100); // the term the plan had when first switched
    form->periodCount->setValue(20 * 12);
    QCOMPARE(form->periodCount->text(), QStringLiteral("20"));
    QTest::mouseClick(form->housePriceButton, Qt::LeftButton);
    QVERIFY(form->housePrice->isVisible());
    QTest::keyClicks(form->housePrice->price, QStringLiteral("1234567.89"));
    QTest::keyClicks(form->housePrice->downPayment, QStringLiteral("30"));
    QTest::keyClick(form->housePrice->downPayment, Qt::Key_Return);
    QCOMPARE(form->loanFields[0].principal->text(), QStringLiteral("864197.52"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(planner->contract->plan().loans.front().loan.principal, 86419752);
    QCOMPARE(planner->contract->plan().loans.front().loan.periods, 240);
}

void PlannerTest::unitSwitchKeepsTheTerm_data()
{
    QTest::addColumn<int>("basis"); // 0: 按期试算, 1: 按合同入账
    QTest::addColumn<int>("periods");
    QTest::addColumn<QString>("inYears"); // as the box shows it counted in 年
    QTest::addColumn<QString>("note");    // what it says on the switch; empty: nothing
    QTest::addColumn<QString>("typed");   // typed then in 年
    QTest::addColumn<int>("typedPeriods");

    const struct
    {
        int periods;
        const char *inYears, *note, *typed;
        int typedPeriods;
    } terms[] = {
        {100, "8年4期", "贷款期数100期不是整年，期数未改；要整年，请改为8年或9年！", "8年5期", 101},
        {120, "10", "", "11", 132},
        {360, "30", "", "25", 300},
        {1, "1期", "贷款期数1期不是整年，期数未改；要整年，请改为1年！", "1", 12},
        {999, "83年3期", "贷款期数999期不是整年，期数未改；要整年，请改为83年！", "83年", 996},
    };
    for (int basis = 0; basis < 2; ++basis) {
        for (const auto &t : terms)
            QTest::addRow("%s, %d periods", basis ? "contract" : "periods", t.periods)
                << basis << t.periods << QString::fromUtf8(t.inYears) << QString::fromUtf8(t.note)
                << QString::fromUtf8(t.typed) << t.typedPeriods;
    }
}

// Picking 年 or 期 beside 贷款期数 only changes how the term is written:
// the schedule keeps its periods, however often the clerk switches.
void PlannerTest::unitSwitchKeepsTheTerm()
{
    QFETCH(int, basis);
    QFETCH(int, periods);
    QFETCH(QString, inYears);
    QFETCH(QString, note);
    QFETCH(QString, typed);
    QFETCH(int, typedPeriods);

    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), periods);
    QVERIFY(planner);
    QApplication::setActiveWindow(planner);
    planner->basis->setCurrentIndex(basis);
    QSpinBox *box = basis ? static_cast<QSpinBox *>(planner->contract->form()->periodCount)
                          : planner->periods->periodCount;
    QComboBox *unit = basis ? planner->contract->form()->periodUnit : planner->periods->periodUnit;
    const auto planned = [&] {
        return basis ? planner->contract->plan().loans.front().loan.periods
                     : planner->periods->plan().periodCount;
    };
    // What the planner says of the term, on any line shown.
    const auto termNote = [planner] {
        QStringList shown;
        for (const QLabel *label : planner->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().contains(QStringLiteral("整年")))
                shown << label->text();
        }
        return shown.join(u'\n');
    };
    QCOMPARE(box->value(), periods);
    QCOMPARE(planned(), periods);
    QCOMPARE(termNote(), QString());

    for (int round = 0; round < 2; ++round) {
        unit->setCurrentIndex(1);
        QCOMPARE(box->value(), periods);
        QCOMPARE(box->text(), inYears);
        QCOMPARE(termNote(), note);
        QCOMPARE(planned(), periods);
        QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
        unit->setCurrentIndex(0);
        QCOMPARE(box->value(), periods);
        QCOMPARE(box->text(), QString::number(periods));
        QCOMPARE(termNote(), QString());
        QCOMPARE(planned(), periods);
    }
    // Counted in 年, a term is typed as the box shows it.
    unit->setCurrentIndex(1);
    box->setFocus();
    box->selectAll();
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), typedPeriods);
    QCOMPARE(planned(), typedPeriods);
    QCOMPARE(termNote().isEmpty(), typedPeriods % 12 == 0);
}

void PlannerTest::prepaymentGivenByDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("afterPeriod"); // 0: refused
    QTest::addColumn<QString>("refusal");
    // The loan of 2026-01-05 falls due on the 20th, from 2026-01-20 on.
    QTest::newRow("between due dates") << "2027-3-15" << 14 << QString();
    QTest::newRow("on a due date") << "2027年2月20日" << 14 << QString();
    QTest::newRow("on the first") << "20260120" << 1 << QString();
    QTest::newRow("before the first") << "2026/1/10" << 0
                                      << "第1行的提前还款：2026年1月10日在首期还款日（2026年1月20日"
                                         "）之前，请改为该日或之后的日期！";
    QTest::newRow("not a date")
        << "2027-2-30" << 0 << "第1行的提前还款：请正确输入日期（如2021-7-27或2021年7月27日）！";
}

// Under 按期试算 a prepayment may be given by its date: it falls after the
// period due on or before it.
void PlannerTest::prepaymentGivenByDate()
{
    QFETCH(QString, typed);
    QFETCH(int, afterPeriod);
    QFETCH(QString, refusal);
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    QApplication::setActiveWindow(planner);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    planner->periods->eventsModel->setData(
        planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn),
        QStringLiteral("100000"), Qt::EditRole);
    auto *box = editEvent<TypedDateEdit>(0, PeriodEventsModel::DateColumn);
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_Return);
    // The table closes the editor and takes its text once back in the loop.
    QTRY_VERIFY(!planner->periods->events()->indexWidget(
        planner->periods->eventsModel->index(0, PeriodEventsModel::DateColumn)));
    if (afterPeriod > 0) {
        QCOMPARE(planner->periods->eventsModel->events()[0].afterPeriod, afterPeriod);
        QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
        QCOMPARE(gridCell(5, afterPeriod), QStringLiteral("100000.00"));
        QCOMPARE(eventCell(0, PeriodEventsModel::DateColumn), gridCell(1, afterPeriod));
    } else {
        QCOMPARE(planner->status->text(), refusal);
        // The period typed next stands again.
        editEvent<QSpinBox>(0, PeriodEventsModel::PeriodColumn)->setValue(3);
        QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
        QCOMPARE(gridCell(5, 3), QStringLiteral("100000.00"));
    }
}

MIVO_UI_TEST_MAIN(PlannerTest)
#include "PlannerTest.moc"

namespace {

QString ComparisonRow(const StringGrid *grid, const QString &label, int column)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->cell(0, row) == label)
            return grid->cell(column, row);
    }
    return QStringLiteral("(no row %1)").arg(label);
}

} // namespace

// 按期试算's 定期提前还款 counted in periods pays the loan off with the one
// that is at least the balance; each loan's 违约金 shows as a column of the
// schedule and as the 违约金 and 净节省 of the comparison, and both are
// kept by a plan file, which opens as before without them.
void PlannerTest::periodSeriesAndPenaltyInTheScheduleAndComparison()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("1000000"), QStringLiteral("3.5"), 360);
    QVERIFY(planner);
    PeriodEventsModel *model = planner->periods->eventsModel;
    const int row = model->addEvent(PeriodEventsModel::Kind::Prepayment);
    const auto set = [&](int column, const QVariant &value) {
        QVERIFY(model->setData(model->index(row, column), value, Qt::EditRole));
    };
    set(PeriodEventsModel::KindColumn, int(PeriodEventsModel::Kind::Recurring));
    set(PeriodEventsModel::PeriodColumn, 12);
    set(PeriodEventsModel::AmountColumn, QStringLiteral("10万"));
    set(PeriodEventsModel::EveryColumn, 12);
    set(PeriodEventsModel::CountColumn, 30);
    set(PeriodEventsModel::AdjustmentColumn, int(PeriodEventsModel::ShortenChoice));
    QCOMPARE(eventCell(row, PeriodEventsModel::KindColumn), QStringLiteral("定期提前还款"));
    QCOMPARE(eventCell(row, PeriodEventsModel::EveryColumn), QStringLiteral("12期"));
    QCOMPARE(eventCell(row, PeriodEventsModel::CountColumn), QStringLiteral("30次"));
    // A series is no 结清: its choice stops at 减少月供.
    set(PeriodEventsModel::AdjustmentColumn, int(PeriodEventsModel::PayOffChoice));
    QCOMPARE(eventCell(row, PeriodEventsModel::AdjustmentColumn), QStringLiteral("减少月供"));
    set(PeriodEventsModel::AdjustmentColumn, int(PeriodEventsModel::ShortenChoice));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));

    // Without 违约金 there is no such column; the last row pays the loan off
    // after a period of the series with what is left.
    StringGrid *grid = planner->scheduleGrid;
    QCOMPARE(grid->cell(6, 0), QStringLiteral("剩余本金"));
    const int last = grid->rowCount() - 2;
    QCOMPARE(last % 12, 0);
    QCOMPARE(gridCell(5, 12), QStringLiteral("100000.00"));
    QCOMPARE(gridCell(6, last), QStringLiteral("0.00"));
    QVERIFY(gridCell(5, last).toDouble() < 100000);
    QCOMPARE(ComparisonRow(planner->comparison(), QStringLiteral("违约金"), 1),
             QStringLiteral("(no row 违约金)"));

    // One month's interest, within the first 25 periods: after periods 12
    // and 24, 100 000 × 3.50 % / 12 each.
    PeriodPenaltyFields *penalty = planner->periods->penaltyFields[0];
    penalty->kind->setCurrentIndex(2);
    penalty->within->setValue(25);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(grid->cell(6, 0), QStringLiteral("违约金"));
    QCOMPARE(gridCell(6, 12), QStringLiteral("291.67"));
    QCOMPARE(gridCell(6, 24), QStringLiteral("291.67"));
    QCOMPARE(gridCell(6, 36), QString());
    QCOMPARE(gridCell(6, grid->rowCount() - 1), QStringLiteral("583.34"));
    const StringGrid *comparison = planner->comparison();
    QCOMPARE(ComparisonRow(comparison, QStringLiteral("违约金"), 1), QStringLiteral("583.34"));
    const QString saved = ComparisonRow(comparison, QStringLiteral("节省利息"), 1);
    QCOMPARE(ComparisonRow(comparison, QStringLiteral("净节省"), 1),
             QString::number(saved.toDouble() - 583.34, 'f', 2));

    // A minimum larger than the charge, then a refusal naming the field.
    penalty->minimum->setText(QStringLiteral("500"));
    QCOMPARE(gridCell(6, 12), QStringLiteral("500.00"));
    penalty->minimum->setText(QStringLiteral("abc"));
    QCOMPARE(planner->status->text(),
             QStringLiteral("商业贷款违约金：请正确输入最低金额（0～999999999.00元）！"));
    penalty->minimum->setText(QStringLiteral("500"));
    const int rows = grid->rowCount();

    // The copy names the series, and its schedule and summary the 违约金.
    const QStringList copy = planner->reportLines();
    const QString all = copy.join(u'\n');
    QVERIFY2(all.contains(QStringLiteral("定期提前还款  商业贷款  首次第12期后（2026年12月20日）  "
                                         "每隔12期  30次  每次100000.00元  缩短期限")),
             qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("提前还款       违约金     剩余本金")));
    QVERIFY(all.contains(QStringLiteral("净节省")));

    const QString path = m_dataHome->filePath(QStringLiteral("series.mivoplan"));
    planner->savePlan(path);
    planner->prefill({200000, 4.1L, QDate(2025, 3, 1), 120, 1});
    QCOMPARE(penalty->kind->currentIndex(), 0);
    QVERIFY(!planner->openPlan(path));
    QCOMPARE(penalty->kind->currentIndex(), 2);
    QCOMPARE(penalty->within->value(), 25);
    QCOMPARE(penalty->minimum->text(), QStringLiteral("500"));
    QCOMPARE(eventCell(0, PeriodEventsModel::KindColumn), QStringLiteral("定期提前还款"));
    QCOMPARE(eventCell(0, PeriodEventsModel::EveryColumn), QStringLiteral("12期"));
    QCOMPARE(eventCell(0, PeriodEventsModel::CountColumn), QStringLiteral("30次"));
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(gridCell(6, 12), QStringLiteral("500.00"));

    // Saved before the series and the 违约金 were: a one-off prepayment,
    // nothing charged.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject periods = root.value(QStringLiteral("periods")).toObject();
    periods.remove(QStringLiteral("penalties"));
    QJsonArray oldEvents;
    for (const QJsonValue &value : periods.value(QStringLiteral("events")).toArray()) {
        QJsonObject event = value.toObject();
        event.remove(QStringLiteral("everyPeriods"));
        event.remove(QStringLiteral("count"));
        event.insert(QStringLiteral("kind"), 0);
        oldEvents.append(event);
    }
    periods.insert(QStringLiteral("events"), oldEvents);
    root.insert(QStringLiteral("periods"), periods);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();
    const std::optional<QString> problem = planner->openPlan(path);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    QCOMPARE(penalty->kind->currentIndex(), 0);
    QCOMPARE(eventCell(0, PeriodEventsModel::KindColumn), QStringLiteral("提前还款"));
    QCOMPARE(grid->cell(6, 0), QStringLiteral("剩余本金"));
    QCOMPARE(gridCell(5, 12), QStringLiteral("100000.00"));
    QCOMPARE(gridCell(5, 24), QStringLiteral("0.00"));
}

// 按期试算's series and 违约金 fields come back as saved, through the file
// and through the window, over random plans.
void PlannerTest::periodPlanFileKeepsEveryField()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("300000"), QStringLiteral("4.9"), 360);
    QVERIFY(planner);
    std::mt19937 random(2026);
    const auto pick = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto same = [](const PlanFile::PeriodInputs &a, const PlanFile::PeriodInputs &b) {
        if (a.events.size() != b.events.size())
            return false;
        for (std::size_t i = 0; i < a.events.size(); ++i) {
            const PeriodEventsModel::Event &x = a.events[i], &y = b.events[i];
            if (x.kind != y.kind || x.loan != y.loan || x.afterPeriod != y.afterPeriod ||
                x.amount != y.amount || x.choice != y.choice || x.everyPeriods != y.everyPeriods ||
                x.count != y.count)
                return false;
        }
        for (int i = 0; i < 2; ++i) {
            const PeriodPenaltyFields::Inputs &x = a.penalties[i], &y = b.penalties[i];
            if (x.kind != y.kind || x.percent != y.percent || x.months != y.months ||
                x.within != y.within || x.minimum != y.minimum)
                return false;
        }
        return true;
    };
    for (int plan = 0; plan < 20; ++plan) {
        PlanFile::State state = planner->state();
        PlanFile::PeriodInputs &p = state.periods;
        p.fundPrincipal = QStringLiteral("200000");
        p.fundRate = QStringLiteral("3.1");
        p.events.clear();
        for (int e = pick(1, 4); e > 0; --e) {
            PeriodEventsModel::Event event;
            event.kind = PeriodEventsModel::Kind(pick(0, 2));
            event.loan = pick(0, 1);
            event.afterPeriod = pick(1, 300);
            event.amount = QString::number(pick(1, 50000));
            event.choice =
                event.kind == PeriodEventsModel::Kind::Recurring ? pick(0, 1) : pick(0, 2);
            event.everyPeriods = pick(1, 120);
            event.count = pick(1, 999);
            p.events.push_back(event);
        }
        for (PeriodPenaltyFields::Inputs &penalty : p.penalties)
            penalty = {pick(0, 2), QString::number(pick(0, 300) / 100.0), pick(1, 24), pick(0, 999),
                       pick(0, 1) ? QString() : QString::number(pick(1, 9999))};
        const PlanFile::Reading reading = PlanFile::fromJson(PlanFile::toJson(state));
        QVERIFY2(reading.state, qPrintable(reading.problem));
        QVERIFY(same(reading.state->periods, p));
        planner->setState(*reading.state);
        QVERIFY(same(planner->state().periods, p));
    }
}

// The first switch to 按合同入账 carries 按期试算's 定期提前还款 series, on
// the contract's due dates, and each loan's 违约金; its one-off events stay
// behind.
void PlannerTest::firstSwitchCarriesTheSeriesAndThePenalties()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("1000000"), QStringLiteral("3.5"), 360);
    QVERIFY(planner);
    PeriodPlanner *periods = planner->periods;
    periods->fundPrincipal->setText(QStringLiteral("300000"));
    periods->fundRate->setText(QStringLiteral("3.1"));
    PeriodEventsModel *model = periods->eventsModel;
    model->addEvent(PeriodEventsModel::Kind::Prepayment);
    model->setData(model->index(0, PeriodEventsModel::AmountColumn), QStringLiteral("50000"),
                   Qt::EditRole);
    const int row = model->addEvent(PeriodEventsModel::Kind::Prepayment);
    const auto set = [&](int column, const QVariant &value) {
        QVERIFY(model->setData(model->index(row, column), value, Qt::EditRole));
    };
    set(PeriodEventsModel::KindColumn, int(PeriodEventsModel::Kind::Recurring));
    set(PeriodEventsModel::PeriodColumn, 12);
    set(PeriodEventsModel::AmountColumn, QStringLiteral("10万"));
    set(PeriodEventsModel::EveryColumn, 12);
    set(PeriodEventsModel::CountColumn, 5);
    set(PeriodEventsModel::AdjustmentColumn, int(PeriodEventsModel::ShortenChoice));
    PeriodPenaltyFields *commercial = periods->penaltyFields[0];
    commercial->setInputs({1, QStringLiteral("1"), 1, 36, QStringLiteral("500")});
    periods->penaltyFields[1]->setInputs({2, QString(), 2, 0, QString()});
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));

    planner->basis->setCurrentIndex(1);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const std::vector<ContractEventsModel::Event> &events =
        planner->contract->eventsModel->events();
    QCOMPARE(events.size(), std::size_t(1));
    const ContractEventsModel::Event &series = events.front();
    QCOMPARE(series.kind, ContractPlan::EventKind::Recurring);
    QCOMPARE(series.loan, 0);
    // Lent on the start date and first due a month later: the 12th
    // instalment falls a year after the start.
    QCOMPARE(series.date, QDate(2027, 1, 5));
    QCOMPARE(series.everyMonths, 12);
    QCOMPARE(series.count, 5);
    QCOMPARE(series.amount, QStringLiteral("10万"));
    QCOMPARE(series.adjust, Contract::Adjust::ShortenTerm);

    ContractLoanForm *form = planner->contract->form();
    const PlanFile::ContractLoanInputs first = form->loanInputs(0), second = form->loanInputs(1);
    QCOMPARE(first.penalty, 1);
    QCOMPARE(first.penaltyPercent, QStringLiteral("1"));
    QCOMPARE(first.penaltyWithin, 36);
    QCOMPARE(first.penaltyMinimum, QStringLiteral("500"));
    QCOMPARE(second.penalty, 2);
    QCOMPARE(second.penaltyMonths, 2);
    QCOMPARE(second.penaltyWithin, 0);
    // Charged within 36 months of the 放款日: on the first two of the five,
    // 1 % of 100 000 each; the one on the 36th month's day is not.
    const ContractPlan::Result &result = planner->contract->result();
    QCOMPARE(result.perLoan.at(0).totalPenalty, Contract::Cents(200000));
    QCOMPARE(result.perLoan.at(1).totalPenalty, Contract::Cents(0));
}

// Reading a statement holds it against 按合同入账's plan as it stands: the
// window turns to 按合同入账, but a plan whose result still stands is not
// calculated again, nor the statement before reconciled once more.
void PlannerTest::statementIsReadWithoutRecalculating_data()
{
    QTest::addColumn<int>("basis");
    QTest::newRow("from 按合同入账") << 1;
    QTest::newRow("from 按期试算") << 0;
}

void PlannerTest::statementIsReadWithoutRecalculating()
{
    QFETCH(int, basis);
    int rows = 0;
    const QString text = PlantedStatement(rows);
    ReconcilePage *page = openReconcilePage();
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    page->statementText->setPlainText(text);
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    const QString summary = page->summary->text();
    QVERIFY2(summary.startsWith(QStringLiteral("共 %1 行：").arg(rows)), qPrintable(summary));

    planner->basis->setCurrentIndex(basis);
    QSignalSpy calculated(planner->contract, &Planner::calculated);
    page->statementText->setPlainText(text + QStringLiteral("\n"));
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    QCOMPARE(calculated.count(), 0);
    QCOMPARE(planner->basis->currentIndex(), 1);
    QCOMPARE(page->summary->text(), summary);
    QCOMPARE(page->grid->rowCount(), rows + 1);

    // An edit of the plan is calculated once, and the statement follows it.
    planner->contract->form()->loanFields[0].spread->setText(QStringLiteral("99"));
    QCOMPARE(calculated.count(), 1);
    QVERIFY(page->summary->text() != summary);
}
