/*
 * Drives the planner's solving page through a real window: a loan is entered, a question's inputs
 * are set, the answer is read back as text, and the answer may then be applied to the plan. The
 * tests share one fixture window, which openSolve() fills and brings to the right tab; it has to
 * run first, because the tests then reach the planner through m_ui.window->Planner. Answers are
 * compared as the exact words shown, and an applied answer is checked again in the input boxes,
 * the event list or the recalculated schedule. The later tests follow the annual rate and the fee
 * through the page, the comparison grid, the report lines and a saved plan file.
 */
#include "planner/SolvePage.h"
#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "contract/Solve.h"
#include "mivo1.h"
#include "planner/OpenPlanner.h"
#include "planner/PlanFile.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/EventTableView.h"
#include "planner/period/PeriodEventsModel.h"
#include "summary/PeriodSolve.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The planner's 求解 tab, driven as the clerk drives it: each question
// asked under both 计息口径, its answer in words, and 代入方案.
class SolvePageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void largestPrincipalUnderTheContract();
    void fewestPeriodsUnderTheContract();
    void prepaymentsUnderTheContract_data();
    void prepaymentsUnderTheContract();
    void datesTypedAsPeopleWriteThem_data();
    void datesTypedAsPeopleWriteThem();
    void applyingKeepsTheClerksText_data();
    void applyingKeepsTheClerksText();
    void questionsByPeriods();
    void combinedLoanNamesTheLoan();
    void laterPrepaymentKeepsTheSeriesOut();
    void noAnswerChangesNothing_data();
    void noAnswerChangesNothing();
    void annualRateWithAFee();
    void comparisonShowsTheAnnualRate_data();
    void comparisonShowsTheAnnualRate();
    void feeIsKeptInThePlanFile();

private:
    // The planner on `principal` at `rate` over `periods`, lent on `lent`, its 求解 tab shown.
    SolvePage *openSolve(const QString &principal, const QString &rate, int periods,
                         const QDate &lent, bool contract);
    QString lastDateShown() const;

    WindowFixture m_ui;
    // Optional so that init() can replace it: emplace() destroys the previous QTemporaryDir, which
    // removes its folder, before making the next one.
    std::optional<QTemporaryDir> m_dataHome;
};

// Qt Test runs this before each test function and again before each data row, so no row sees a
// window or data folder used by another. The variable is set before the window opens, so that data
// looked up through XDG_DATA_HOME lands in the new folder from the start.
void SolvePageTest::init()
{
    m_dataHome.emplace();
    qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    m_ui.open();
}

void SolvePageTest::cleanup()
{
    m_ui.close();
}

// Returns null when the planner does not open, so callers check the result before touching the
// page. The page belongs to the planner; the caller only borrows it.
SolvePage *SolvePageTest::openSolve(const QString &principal, const QString &rate, int periods,
                                    const QDate &lent, bool contract)
{
    PlannerWindow *planner = OpenPlanner(*m_ui.window, principal, rate, periods, lent);
    if (!planner)
        return nullptr;
    // Index 1 is the contract basis. With `contract` false the box is left as it stands, so the
    // by-periods tests rely on the basis the planner already has.
    if (contract)
        planner->basis->setCurrentIndex(1);
    SolvePage *page = planner->solve();
    // The tab that holds the page, however deep inside it stands.
    QWidget *tab = page;
    // QTabWidget::indexOf() knows only the widgets added as tabs and gives -1 for anything nested
    // inside them, so the walk goes up parent by parent until one is found.
    while (tab && planner->tabs->indexOf(tab) < 0)
        tab = tab->parentWidget();
    planner->tabs->setCurrentWidget(tab);
    return page;
}

// The schedule's last row above its totals: the last posting's date.
QString SolvePageTest::lastDateShown() const
{
    const StringGrid *grid = m_ui.window->Planner->scheduleGrid;
    // cell() takes the column first, then the row. The totals stand in row rowCount() - 1, which
    // makes rowCount() - 2 the last posting.
    return grid->cell(1, grid->rowCount() - 2);
}

// At 3.1% over 360 months, 1000000 costs about 4270.16 a month, so a budget of 5000 carries about
// 5000 / 4270.16 = 1.17 times as much. After applying, the schedule must show an instalment of
// exactly the budget.
void SolvePageTest::largestPrincipalUnderTheContract()
{
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.1"), 360, QDate(2025, 6, 10), true);
    // Visibility is part of the check: it holds only if openSolve() found the tab around the page
    // and made it current.
    QVERIFY(page && page->isVisible());
    page->principalBudget->setText(QStringLiteral("5000"));
    // The answer is read straight after setText(), with no button pressed and no events processed
    // between, so the page has to answer while the text changes.
    QCOMPARE(page->answers[SolvePage::LargestPrincipal]->text(),
             QStringLiteral("每月还款不超过5000.00元，最多可贷1170915.21元（360期）"));
    QVERIFY(page->applyButtons[SolvePage::LargestPrincipal]->isEnabled());
    QTest::mouseClick(page->applyButtons[SolvePage::LargestPrincipal], Qt::LeftButton);
    PlannerWindow *planner = m_ui.window->Planner;
    QCOMPARE(planner->contract->form()->loanFields[0].principal->text(),
             QStringLiteral("1170915.21"));
    // The status line carries the planner's refusals, so an empty one means the applied principal
    // was accepted as an input.
    QVERIFY(planner->status->text().isEmpty());
    QCOMPARE(planner->scheduleGrid->cell(3, 2), QStringLiteral("5000.00"));
}

// 229 is the first term that fits: it costs 5992.43 a month, while 228 months would need about
// 6011, over the budget of 6000. The applied term must then give that same 5992.43 in the
// schedule.
void SolvePageTest::fewestPeriodsUnderTheContract()
{
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), true);
    QVERIFY(page);
    page->periodsBudget->setText(QStringLiteral("6000.00"));
    QCOMPARE(page->answers[SolvePage::FewestPeriods]->text(),
             QStringLiteral("每月还款不超过6000.00元，最少需分229期（每月最多还5992.43元）"));
    QTest::mouseClick(page->applyButtons[SolvePage::FewestPeriods], Qt::LeftButton);
    PlannerWindow *planner = m_ui.window->Planner;
    QCOMPARE(planner->contract->form()->periodCount->value(), 229);
    QCOMPARE(planner->scheduleGrid->cell(3, 2), QStringLiteral("5992.43"));
}

void SolvePageTest::prepaymentsUnderTheContract_data()
{
    QTest::addColumn<int>("question");
    QTest::newRow("once") << int(SolvePage::Prepayment);
    QTest::newRow("every month") << int(SolvePage::MonthlyExtra);
}

// Both questions ask how much to prepay from 1 March 2026 so that the loan ends by 31 December
// 2044. They differ only in which boxes they read and which kind of event applying adds, so one
// body serves both rows.
void SolvePageTest::prepaymentsUnderTheContract()
{
    QFETCH(int, question);
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), true);
    QVERIFY(page);
    const bool once = question == SolvePage::Prepayment;
    (once ? page->prepaymentDate : page->monthlyFirst)->setDate(QDate(2026, 3, 1));
    (once ? page->prepaymentBy : page->monthlyBy)->setDate(QDate(2044, 12, 31));
    const QString answer = page->answers[question]->text();
    // Only the beginning and the end of the sentence are compared; the amount between them is left
    // to the schedule check below, which shows whether it really ends the loan in time.
    QVERIFY2(answer.startsWith(once ? QStringLiteral("2026年3月1日提前还款")
                                    : QStringLiteral("自2026年3月1日起每月提前还款")),
             qPrintable(answer));
    // Instalments fall on the 10th, as the loan was lent on 10 January, so the last one within a
    // limit of 31 December is that of 10 December.
    QVERIFY2(answer.endsWith(QStringLiteral("最后一期还款日为2044年12月10日")), qPrintable(answer));

    PlannerWindow *planner = m_ui.window->Planner;
    QVERIFY(page->apply(SolvePage::Question(question)));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    // One event: the prepayment, or the series as a 定期提前还款.
    const std::vector<ContractEventsModel::Event> &events =
        planner->contract->eventsModel->events();
    QCOMPARE(events.size(), std::size_t(1));
    QCOMPARE(events[0].kind,
             once ? ContractPlan::EventKind::Prepayment : ContractPlan::EventKind::Recurring);
    QCOMPARE(events[0].adjust, Contract::Adjust::ShortenTerm);
    QCOMPARE(events[0].date, QDate(2026, 3, 1));
    // The count is no limit here: from March 2026 to December 2044 there are about 226 months, far
    // fewer than 999, so the series stops because the loan is paid off.
    if (!once) {
        QCOMPARE(events[0].everyMonths, 1);
        QCOMPARE(events[0].count, 999);
    }
    QCOMPARE(lastDateShown(), QStringLiteral("2044年12月10日"));
    // Asked again, the plan as it now stands already ends in time.
    QCOMPARE(page->answers[question]->text(),
             QString::fromStdString(Solve::whyText(Solve::Why::AlreadyEnds)));
    QVERIFY(!page->applyButtons[question]->isEnabled());
}

// The question's dates are typed as the planner's other date boxes take
// them; a date box left refused gives no answer from its earlier date.
void SolvePageTest::datesTypedAsPeopleWriteThem_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("byBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answerStart");
    QTest::addColumn<QDate>("taken"); // none: the box is refused
    // Held as int because Qt Test checks the type of each streamed value against its column, and
    // the enumerators themselves would not match a column of int.
    const int once = SolvePage::Prepayment, monthly = SolvePage::MonthlyExtra;
    const QString onMarch1 = QStringLiteral("2026年3月1日提前还款");
    const QString monthlyFromMarch1 = QStringLiteral("自2026年3月1日起每月提前还款");
    const QDate march1(2026, 3, 1);
    QTest::newRow("slashes") << once << false << "2026/3/1" << onMarch1 << march1;
    QTest::newRow("digits only") << once << false << "20260301" << onMarch1 << march1;
    // For a refused box the expected answer is the box's own message, which names the field, and
    // the invalid QDate tells the test to expect the refusal.
    QTest::newRow("no such month")
        << once << false << "2026-13-1" << TypedDateEdit::wrongMessage(QStringLiteral("提前还款日"))
        << QDate();
    QTest::newRow("in Chinese") << monthly << false << "2026年3月1日" << monthlyFromMarch1
                                << march1;
    // Here the typed text goes into the limit, so the answer still begins with the first
    // prepayment's date, which the test sets to 1 March itself.
    QTest::newRow("by, with dots")
        << monthly << true << "2040.12.31" << monthlyFromMarch1 << QDate(2040, 12, 31);
    QTest::newRow("by, not a date")
        << monthly << true << "年底" << TypedDateEdit::wrongMessage(QStringLiteral("最迟还清日"))
        << QDate();
}

void SolvePageTest::datesTypedAsPeopleWriteThem()
{
    QFETCH(int, question);
    QFETCH(bool, byBox);
    QFETCH(QString, typed);
    QFETCH(QString, answerStart);
    QFETCH(QDate, taken);
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), true);
    QVERIFY(page);
    const bool once = question == SolvePage::Prepayment;
    TypedDateEdit *from = once ? page->prepaymentDate : page->monthlyFirst;
    TypedDateEdit *by = once ? page->prepaymentBy : page->monthlyBy;
    // Starts on 1 February, a valid date that no row expects. If a refused box still answered from
    // its earlier date, the text would begin with 2月1日 and the comparison would fail.
    from->setDate(QDate(2026, 2, 1));
    by->setDate(QDate(2044, 12, 31));
    TypedDateEdit *box = byBox ? by : from;
    // When the limit is the box under test, the first date has to be moved to 1 March by hand, as
    // these rows expect it in the answer or fail on the limit alone.
    if (byBox)
        from->setDate(QDate(2026, 3, 1));
    box->setText(typed);
    // setText() only puts the characters in the box; the refusal and the date are read after
    // confirm(), which ends the entry.
    box->confirm();
    QCOMPARE(box->isRefused(), !taken.isValid());
    if (taken.isValid())
        QCOMPARE(box->date(), taken);
    const QString answer = page->answers[question]->text();
    QVERIFY2(answer.startsWith(answerStart), qPrintable(answer));
}

// The rows differ in what applying does to the pressed button. A prepayment or a monthly series
// leaves a plan that already ends in time, so its button becomes disabled while it holds the
// focus.
void SolvePageTest::applyingKeepsTheClerksText_data()
{
    QTest::addColumn<int>("question");
    QTest::newRow("answer stays") << int(SolvePage::LargestPrincipal);
    QTest::newRow("answered, asked again") << int(SolvePage::Prepayment);
    QTest::newRow("the last question") << int(SolvePage::MonthlyExtra);
}

// 代入方案 pressed from the keyboard leaves the focus where no next key
// overwrites a box: on the button, the page where the answer leaves it
// nothing more to do, or the box the answer went into; no other box's text
// selected.
void SolvePageTest::applyingKeepsTheClerksText()
{
    QFETCH(int, question);
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), true);
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    // QApplication::focusWidget() gives null while no window of the program is active, so the
    // window must be active before focus can be set and compared.
    QApplication::setActiveWindow(planner);
    QVERIFY(QTest::qWaitForWindowActive(planner));
    // All three questions are filled in whichever row runs, so the button under test is enabled
    // and the other boxes hold text that a stray key could overwrite.
    page->principalBudget->setText(QStringLiteral("5000"));
    page->prepaymentDate->setDate(QDate(2026, 3, 1));
    page->prepaymentBy->setDate(QDate(2044, 12, 31));
    page->monthlyFirst->setDate(QDate(2026, 3, 1));
    page->monthlyBy->setDate(QDate(2044, 12, 31));
    QPushButton *button = page->applyButtons[question];
    QVERIFY(button->isEnabled());
    button->setFocus();
    QCOMPARE(QApplication::focusWidget(), button);
    // Space presses a focused button. If that disables it, Qt hands the focus to the next widget
    // in the tab order, and a line edit reached that way selects its whole text, which the next
    // key would replace.
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    const QLineEdit *principal = planner->contract->form()->loanFields[0].principal;
    QVERIFY2(focus == button || focus == page || focus == principal,
             focus->metaObject()->className());
    // findChildren() searches the whole window, including the line edits inside spin boxes. The
    // principal box is excepted because the largest-principal answer is written there.
    for (const QLineEdit *box : planner->findChildren<QLineEdit *>())
        QVERIFY2(!box->hasSelectedText() || box == principal, qPrintable(box->text()));
}

void SolvePageTest::questionsByPeriods()
{
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), false);
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    // The inputs come from the plan: its instalment, and after the first year.
    QCOMPARE(page->principalBudget->text(), QStringLiteral("4490.45"));
    QCOMPARE(page->prepaymentAfter->value(), 12);
    // The tab is on show, so a box that is not visible is itself hidden: by periods, the question
    // counts periods instead of dates.
    QVERIFY(!page->prepaymentDate->isVisible());

    page->principalBudget->setText(QStringLiteral("6000"));
    // The expected figure comes from the solver itself, in cents: 600'000 is 6000.00. It is asked
    // before anything is applied, while planner->plan() is still the plan the page answered from.
    const Solve::Answer<Solve::Cents> principal =
        PeriodSolve::largestPrincipal(planner->plan(), 0, 600'000);
    QVERIFY(principal.value);
    QVERIFY(page->answers[SolvePage::LargestPrincipal]->text().contains(
        QStringLiteral("最多可贷%1.%2元（360期）")
            .arg(*principal.value / 100)
            .arg(*principal.value % 100, 2, 10, QLatin1Char('0'))));

    page->monthlyAfter->setValue(12);
    page->monthlyByPeriod->setValue(240);
    const QString answer = page->answers[SolvePage::MonthlyExtra]->text();
    QVERIFY2(answer.startsWith(QStringLiteral("自第12期后起每期提前还款")), qPrintable(answer));
    QVERIFY(page->apply(SolvePage::MonthlyExtra));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    // Asked to end by period 240, the applied series must leave at most 240 rows out of the
    // original 360.
    QVERIFY(planner->result().perLoan[0].rows.size() <= 240);
    QCOMPARE(planner->periods->eventsModel->events().front().afterPeriod, 12);

    page->periodsBudget->setText(QStringLiteral("6000"));
    QTest::mouseClick(page->applyButtons[SolvePage::FewestPeriods], Qt::LeftButton);
    // The term applies to the plan, whose monthly prepayments then run past it.
    QVERIFY(planner->periods->periodCount->value() < 360);
}

void SolvePageTest::combinedLoanNamesTheLoan()
{
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), false);
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    planner->periods->fundPrincipal->setText(QStringLiteral("300000"));
    planner->periods->fundRate->setText(QStringLiteral("2.85"));
    page->loan->setCurrentIndex(1);
    // On 300000 at 2.85%, paying 2000 a month takes about 185.7 months, which rounds up to 186.
    // The same budget would not cover the first month's interest on the commercial loan, so the
    // answer also shows which loan was asked about.
    page->periodsBudget->setText(QStringLiteral("2000"));
    QVERIFY2(page->answers[SolvePage::FewestPeriods]->text().startsWith(
                 QStringLiteral("公积金贷款：每月还款不超过2000.00元，最少需分186期")),
             qPrintable(page->answers[SolvePage::FewestPeriods]->text()));
    page->principalBudget->setText(QStringLiteral("1000"));
    QVERIFY(page->apply(SolvePage::LargestPrincipal));
    // Only the 公积金贷款 changes.
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("1000000"));
    // At 1000 a month over 360 periods the loan comes to about 241800. The old principal began
    // with 3, so a leading 2 shows that the answer was written.
    QVERIFY(planner->periods->fundPrincipal->text().startsWith(QStringLiteral("2")));
    QCOMPARE(planner->result().perLoan.size(), std::size_t(2));
    // perLoan follows the order of the loan box, so index 1 is the loan just solved. The payment
    // is not rounded to cents, hence the allowance of half a cent over the budget.
    QVERIFY(planner->result().perLoan[1].rows[0].payment <= 1000.005L);
}

void SolvePageTest::laterPrepaymentKeepsTheSeriesOut()
{
    SolvePage *page =
        openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10), true);
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    ContractEventsModel *events = planner->contract->eventsModel;
    events->setEvents({{ContractPlan::EventKind::Prepayment, 0, QDate(2040, 1, 15), std::nullopt,
                        QStringLiteral("1000"), Contract::Adjust::ShortenTerm, false,
                        Contract::Recompute::WithPeriodInterest}},
                      {});
    // The event went straight into the model, not through the window's controls, so the plan is
    // recalculated before the page is asked, and the status shows that the event itself is
    // accepted.
    planner->recalculate();
    QVERIFY(planner->status->text().isEmpty());
    page->monthlyFirst->setDate(QDate(2026, 3, 1));
    page->monthlyBy->setDate(QDate(2035, 12, 31));
    // Every month from 2026 would end the loan before the prepayment of 2040.
    QCOMPARE(page->answers[SolvePage::MonthlyExtra]->text(),
             QString::fromStdString(Solve::whyText(Solve::Why::LaterPrepayment)));
    // apply() reports the refusal by returning false, and the one event left is the prepayment of
    // 2040: no part of the series was added.
    QVERIFY(!page->apply(SolvePage::MonthlyExtra));
    QCOMPARE(events->events().size(), std::size_t(1));
}

void SolvePageTest::noAnswerChangesNothing_data()
{
    QTest::addColumn<bool>("contract");
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("why");
    // Each case is made for both bases, and the prefix keeps the row names distinct.
    for (const bool contract : {false, true}) {
        const char *basis = contract ? "contract, " : "periods, ";
        QTest::addRow("%sbudget 0", basis)
            << contract << QStringLiteral("0")
            << QString::fromStdString(Solve::whyText(Solve::Why::BudgetNotPositive));
        QTest::addRow("%snot a figure", basis)
            << contract << QStringLiteral("五千")
            << QStringLiteral("请正确输入每月还款额（元，最多两位小数）！");
        // The first month's interest is 1000000 × 3.5% / 12 = 2916.67. A payment of 2000 does not
        // cover it, so the debt would not shrink and no number of periods is enough.
        QTest::addRow("%sbelow the interest", basis)
            << contract << QStringLiteral("2000")
            << QString::fromStdString(Solve::whyText(Solve::Why::BudgetBelowInterest));
    }
}

void SolvePageTest::noAnswerChangesNothing()
{
    QFETCH(bool, contract);
    QFETCH(QString, budget);
    QFETCH(QString, why);
    SolvePage *page = openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360,
                                QDate(2025, 1, 10), contract);
    QVERIFY(page);
    PlannerWindow *planner = m_ui.window->Planner;
    page->periodsBudget->setText(budget);
    QCOMPARE(page->answers[SolvePage::FewestPeriods]->text(), why);
    QVERIFY(!page->applyButtons[SolvePage::FewestPeriods]->isEnabled());
    const QString before = planner->scheduleGrid->cell(3, 2);
    // Calling apply() directly goes round the disabled button, so this shows that the page itself
    // refuses when it has no answer. The term and the schedule cell must stay as they were.
    QVERIFY(!page->apply(SolvePage::FewestPeriods));
    QCOMPARE(contract ? planner->contract->form()->periodCount->value()
                      : planner->periods->periodCount->value(),
             360);
    QCOMPARE(planner->scheduleGrid->cell(3, 2), before);
    // The same prepayment day as the 放款日 is no question either.
    if (contract) {
        page->prepaymentDate->setDate(QDate(2025, 1, 10));
        QCOMPARE(page->answers[SolvePage::Prepayment]->text(),
                 QString::fromStdString(Solve::whyText(Solve::Why::StartOutOfRange)));
    } else {
        // Prepaying after period 100 and ending by period 100 leaves no later instalment, so the
        // only amount that would do is the whole balance.
        page->prepaymentAfter->setValue(100);
        page->prepaymentByPeriod->setValue(100);
        QCOMPARE(page->answers[SolvePage::Prepayment]->text(),
                 QString::fromStdString(Solve::whyText(Solve::Why::OnlyPayOff)));
    }
}

// The compound rate is the monthly rate over twelve months, (1 + 0.035 / 12)^12 - 1 = 3.5567%, and
// the simple one is twelve times the monthly rate. A fee of 3000 leaves the borrower 997000 for
// the same instalments, which raises both.
void SolvePageTest::annualRateWithAFee()
{
    for (const bool contract : {false, true}) {
        SolvePage *page = openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360,
                                    QDate(2025, 1, 10), contract);
        QVERIFY(page);
        QCOMPARE(page->annualRate->text(),
                 QStringLiteral("年化利率（IRR，按复利）：3.5567%　单利：3.5000%"));
        m_ui.window->Planner->fee->setText(QStringLiteral("3000"));
        QCOMPARE(page->annualRate->text(),
                 QStringLiteral("年化利率（IRR，按复利）：3.5817%　单利：3.5242%"));
        // A fee equal to the principal leaves nothing lent to work a rate from, so equality is
        // already refused.
        m_ui.window->Planner->fee->setText(QStringLiteral("1000000"));
        QCOMPARE(page->annualRate->text(),
                 QString::fromStdString(Solve::whyText(Solve::Why::FeeNotBelowPrincipal)));
        // Both passes run in one window, as init() is not called between them, and the next pass
        // begins by expecting the rates without a fee.
        m_ui.window->Planner->fee->setText(QStringLiteral("0"));
    }
}

void SolvePageTest::comparisonShowsTheAnnualRate_data()
{
    QTest::addColumn<bool>("contract");
    QTest::newRow("periods") << false;
    QTest::newRow("contract") << true;
}

void SolvePageTest::comparisonShowsTheAnnualRate()
{
    QFETCH(bool, contract);
    QVERIFY(openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10),
                      contract));
    PlannerWindow *planner = m_ui.window->Planner;
    const StringGrid *grid = planner->comparison();
    // The two rate rows close the grid. The index is taken once and used after each change of the
    // fee, so the number of rows must not change, even when the rates are blank.
    const int last = grid->rowCount() - 1;
    QCOMPARE(grid->cell(0, last - 1), QStringLiteral("年化利率（IRR，按复利）"));
    QCOMPARE(grid->cell(1, last - 1), QStringLiteral("3.5567%"));
    QCOMPARE(grid->cell(0, last), QStringLiteral("年化利率（单利）"));
    QCOMPARE(grid->cell(1, last), QStringLiteral("3.5000%"));
    planner->fee->setText(QStringLiteral("3000"));
    for (const int column : {1, 2}) {
        QCOMPARE(grid->cell(column, last - 1), QStringLiteral("3.5817%"));
        QCOMPARE(grid->cell(column, last), QStringLiteral("3.5242%"));
    }
    // The customer's copy says the fee, and each plan's rates beside the others'.
    const QStringList lines = planner->reportLines();
    QCOMPARE(lines.filter(QStringLiteral("手续费：3000.00元")).size(), 1);
    QCOMPARE(lines.filter(QStringLiteral("年化利率（IRR，按复利）：")).size(), 1);
    // The space after the label matters: it picks the line that sets the plans side by side and
    // passes over the one where a bracket follows 年化利率. Both plans share that one line, so the
    // rate must occur in it twice.
    const QStringList compound = lines.filter(QRegularExpression(QStringLiteral("^ *年化利率 ")));
    QCOMPARE(compound.size(), 1);
    QCOMPARE(compound[0].count(QStringLiteral("3.5817%")), 2);
    const QStringList simple = lines.filter(QRegularExpression(QStringLiteral("^ *单利年化 ")));
    QCOMPARE(simple.size(), 1);
    QCOMPARE(simple[0].count(QStringLiteral("3.5242%")), 2);
    // A fee that is not a figure is refused like any input: no rate stands
    // that was worked out from another fee.
    planner->fee->setText(QStringLiteral("三千"));
    QCOMPARE(planner->status->text(),
             QStringLiteral("请正确输入手续费（元，最多两位小数；没有手续费请填0）！"));
    // The rate is emptied but its label stays, so the row keeps its place in the grid.
    QCOMPARE(grid->cell(1, last), QString());
    QCOMPARE(grid->cell(0, last), QStringLiteral("年化利率（单利）"));
}

void SolvePageTest::feeIsKeptInThePlanFile()
{
    QVERIFY(openSolve(QStringLiteral("1000000"), QStringLiteral("3.5"), 360, QDate(2025, 1, 10),
                      false));
    PlannerWindow *planner = m_ui.window->Planner;
    planner->fee->setText(QStringLiteral("3000"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.mivoplan"));
    planner->savePlan(path);
    // Changed after saving, so that the 3000 found after opening can only have come from the file.
    // openPlan() returns an empty optional when the plan opens.
    planner->fee->setText(QStringLiteral("0"));
    QCOMPARE(planner->openPlan(path), std::nullopt);
    QCOMPARE(planner->fee->text(), QStringLiteral("3000"));
    // A plan saved before the fee was kept opens with none.
    QJsonObject root = QJsonDocument::fromJson(PlanFile::toJson(planner->state())).object();
    // The state being written holds a fee of 3000, so the 0 read back is the reader's own default
    // for a missing key and not a value carried over.
    root.remove(QStringLiteral("fee"));
    const PlanFile::Reading reading = PlanFile::fromJson(QJsonDocument(root).toJson());
    QVERIFY(reading.state);
    QCOMPARE(reading.state->fee, QStringLiteral("0"));
}

// The Q_OBJECT class is defined in this .cpp and not in a header, so the code moc generates for it
// has to be included here, after the class.
MIVO_UI_TEST_MAIN(SolvePageTest)
#include "SolvePageTest.moc"
