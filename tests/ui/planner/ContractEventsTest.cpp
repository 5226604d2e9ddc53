#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/OpenPlanner.h"
#include "planner/PastedStatement.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/EventTableView.h"
#include "planner/reconcile/ReconcilePage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>

// The 按合同入账 events table lists each event once: a 加点 change on a day
// the LPR does not reprice is the clerk's row alone, and what 识别规则 finds
// for it lands on that row, whose options then count.
class ContractEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void spreadChangeIsOneRowWhoseOptionsCount_data();
    void spreadChangeIsOneRowWhoseOptionsCount();
    void spreadChangeOnARepricingDayTakesTheClerksOptions();
    void refusedSpreadLeavesNoRepricedRate_data();
    void refusedSpreadLeavesNoRepricedRate();

private:
    PlannerWindow *openFloatingPlanner();

    WindowFixture m_ui;
    std::optional<QTemporaryDir> m_folder;
};

void ContractEventsTest::init()
{
    m_folder.emplace();
    qputenv("XDG_DATA_HOME", m_folder->path().toLocal8Bit());
    m_ui.open();
}

void ContractEventsTest::cleanup()
{
    m_ui.close();
    m_folder.reset();
}

// 900 000 over 360 months from 27 July 2021 at LPR + 98 BP, repriced every
// 1 January, under 按合同入账.
PlannerWindow *ContractEventsTest::openFloatingPlanner()
{
    PlannerWindow *planner = OpenContractPlanner(*m_ui.window);
    if (!planner)
        return nullptr;
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    QTest::keyClicks(commercial.spread, QStringLiteral("98"));
    return planner;
}

namespace {

// The statement of a bank that, on the 加点 cut to 48 BP on `day`,
// recomputed the instalment 按本期实计利息 (the planner's default for the
// clerk's row is 按期初余额), up to the end of June 2024.
QString StatementWithSpreadCut(Contract::Date day)
{
    using namespace std::chrono;
    const Contract::Loan loan = StatementLoan();
    const Contract::Floating floating{
        9800, Contract::Repricing::EveryJanuaryFirst, {{day, 4800, false}}};
    std::vector<Contract::RateChange> changes =
        Contract::rateChanges(loan, floating, Contract::shippedLpr());
    for (Contract::RateChange &change : changes) {
        if (change.effective == day)
            change.recompute = Contract::Recompute::WithPeriodInterest;
    }
    const Contract::Schedule bank = Contract::schedule(loan, changes, {});
    QString text = PastedStatementHeader();
    for (const Contract::Posting &posting : bank.rows) {
        if (posting.date > 2024y / 6 / 27)
            break;
        text += PastedStatementRow(posting);
    }
    return text;
}

} // namespace

void ContractEventsTest::spreadChangeIsOneRowWhoseOptionsCount_data()
{
    QTest::addColumn<QDate>("day");
    // Neither is a repricing day.
    QTest::newRow("25 September") << QDate(2023, 9, 25);
    QTest::newRow("10 May") << QDate(2022, 5, 10);
}

void ContractEventsTest::spreadChangeIsOneRowWhoseOptionsCount()
{
    QFETCH(QDate, day);
    PlannerWindow *planner = openFloatingPlanner();
    QVERIFY(planner);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    ContractEventsModel *events = planner->contract->eventsModel;

    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    auto *amount = qobject_cast<QLineEdit *>(planner->contract->events()->indexWidget(
        events->index(0, ContractEventsModel::AmountColumn)));
    QVERIFY(amount);
    QTest::keyClicks(amount, QStringLiteral("48"));
    planner->contract->events()->setFocus();
    QVERIFY(events->setData(events->index(0, ContractEventsModel::DateColumn), day, Qt::EditRole));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(events->index(0, ContractEventsModel::KindColumn).data().toString(),
             QStringLiteral("调整加点"));
    // Its figure stands aligned right, as every amount does.
    QCOMPARE(events->index(0, ContractEventsModel::AmountColumn)
                 .data(Qt::TextAlignmentRole)
                 .value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);

    const QString dayText = events->index(0, ContractEventsModel::DateColumn).data().toString();
    QStringList onTheDay;
    for (int row = 0; row < events->rowCount(); ++row) {
        if (events->index(row, ContractEventsModel::DateColumn).data().toString() == dayText)
            onTheDay << events->describe(row);
    }
    // The clerk's row alone.
    QVERIFY2(onTheDay.size() == 1, qPrintable(onTheDay.join(u'|')));
    // The repricing rows are the 1 January ones only.
    for (int row = 1; row < events->rowCount(); ++row) {
        QVERIFY(events->isRepricing(row));
        QVERIFY2(events->index(row, ContractEventsModel::DateColumn)
                     .data()
                     .toString()
                     .endsWith(QStringLiteral("年1月1日")),
                 qPrintable(events->describe(row)));
    }

    // 识别规则 finds the bank's 按本期实计利息 and sets it on the clerk's row.
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    ReconcilePage *page = planner->reconcile();
    QVERIFY(page);
    page->statementText->setPlainText(StatementWithSpreadCut(
        Contract::Date{std::chrono::year{day.year()}, std::chrono::month{unsigned(day.month())},
                       std::chrono::day{unsigned(day.day())}}));
    QTest::mouseClick(page->reconcileButton, Qt::LeftButton);
    QVERIFY2(page->summary->text().contains(QStringLiteral("行不同")),
             qPrintable(page->summary->text()));
    QTest::mouseClick(page->findRulesButton, Qt::LeftButton);
    QTRY_VERIFY(page->findRulesButton->isEnabled());
    QVERIFY2(page->rules->text().startsWith(QStringLiteral("识别出的规则（已用于方案）：")),
             qPrintable(page->rules->text()));
    QCOMPARE(events->index(0, ContractEventsModel::RecomputeColumn).data().toString(),
             QStringLiteral("按本期实计利息"));
    QVERIFY2(!page->summary->text().contains(QStringLiteral("行不同")),
             qPrintable(page->summary->text()));

    // The clerk's row is the one that counts: put back, the statement differs
    // again; set once more, it agrees.
    QVERIFY(
        events->setData(events->index(0, ContractEventsModel::RecomputeColumn), 0, Qt::EditRole));
    QTRY_VERIFY2(page->summary->text().contains(QStringLiteral("行不同")),
                 qPrintable(page->summary->text()));
    QVERIFY(
        events->setData(events->index(0, ContractEventsModel::RecomputeColumn), 1, Qt::EditRole));
    QTRY_VERIFY2(!page->summary->text().contains(QStringLiteral("行不同")),
                 qPrintable(page->summary->text()));
}

// On 1 January the 加点 change and the repricing are one rate change: the
// options the clerk sets last on the 加点 row are what the repricing row
// shows and the schedule takes, not a choice left on the repricing's row.
void ContractEventsTest::spreadChangeOnARepricingDayTakesTheClerksOptions()
{
    PlannerWindow *planner = openFloatingPlanner();
    QVERIFY(planner);
    ContractEventsModel *events = planner->contract->eventsModel;
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    auto *amount = qobject_cast<QLineEdit *>(planner->contract->events()->indexWidget(
        events->index(0, ContractEventsModel::AmountColumn)));
    QVERIFY(amount);
    QTest::keyClicks(amount, QStringLiteral("48"));
    planner->contract->events()->setFocus();
    QVERIFY(events->setData(events->index(0, ContractEventsModel::DateColumn), QDate(2024, 1, 1),
                            Qt::EditRole));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const auto repricingRow = [events] {
        for (int row = 1; row < events->rowCount(); ++row) {
            if (events->index(row, ContractEventsModel::DateColumn).data().toString() ==
                QStringLiteral("2024年1月1日"))
                return row;
        }
        return -1;
    };
    QVERIFY(repricingRow() > 0);
    const auto cell = [events](int row, int column) {
        return events->index(row, column).data().toString();
    };

    // A choice on the repricing's row, then the clerk's own on the 加点 row.
    QVERIFY(events->setData(events->index(repricingRow(), ContractEventsModel::RecomputeColumn), 1,
                            Qt::EditRole));
    QTRY_COMPARE(cell(repricingRow(), ContractEventsModel::RecomputeColumn),
                 QStringLiteral("按本期实计利息"));
    const QString chosen = planner->reportLines().join(u'\n');
    QVERIFY(
        events->setData(events->index(0, ContractEventsModel::InstalmentColumn), 1, Qt::EditRole));
    QTRY_COMPARE(cell(repricingRow(), ContractEventsModel::InstalmentColumn),
                 QStringLiteral("下期调整"));
    QCOMPARE(cell(repricingRow(), ContractEventsModel::RecomputeColumn),
             cell(0, ContractEventsModel::RecomputeColumn));
    QVERIFY(planner->reportLines().join(u'\n') != chosen);
}

void ContractEventsTest::refusedSpreadLeavesNoRepricedRate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters after digits") << QStringLiteral("12abc");
    QTest::newRow("a date") << QStringLiteral("2023-9-25");
    QTest::newRow("two points") << QStringLiteral("1.2.3");
}

// While the 加点 typed is refused, no repricing row shows a rate: each would
// be LPR plus a figure read from what was refused. Corrected, they show
// the rates again.
void ContractEventsTest::refusedSpreadLeavesNoRepricedRate()
{
    QFETCH(QString, typed);
    PlannerWindow *planner = openFloatingPlanner();
    QVERIFY(planner);
    ContractEventsModel *events = planner->contract->eventsModel;
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    QCOMPARE(events->index(0, ContractEventsModel::KindColumn).data().toString(),
             QStringLiteral("调整加点"));
    auto *amount = qobject_cast<QLineEdit *>(planner->contract->events()->indexWidget(
        events->index(0, ContractEventsModel::AmountColumn)));
    QVERIFY(amount);
    QTest::keyClicks(amount, typed);
    planner->contract->events()->setFocus();
    QVERIFY(
        events->setData(events->index(0, ContractEventsModel::AmountColumn), typed, Qt::EditRole));
    QVERIFY2(!planner->status->text().isEmpty(), "the 加点 is not refused");
    QVERIFY(events->rowCount() > 1);
    const auto rates = [events] {
        QStringList shown;
        for (int row = 1; row < events->rowCount(); ++row) {
            if (events->isRepricing(row))
                shown << events->index(row, ContractEventsModel::AmountColumn).data().toString();
        }
        return shown;
    };
    for (const QString &rate : rates())
        QCOMPARE(rate, QStringLiteral("未更新"));
    for (int row = 1; row < events->rowCount(); ++row)
        QVERIFY2(!events->describe(row).contains(u'%'), qPrintable(events->describe(row)));

    // 12 BP from the first due date: on 1 January 2025 the LPR of 3.60 %
    // plus 0.12.
    QVERIFY(events->setData(events->index(0, ContractEventsModel::AmountColumn),
                            QStringLiteral("12"), Qt::EditRole));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    for (const QString &rate : rates())
        QVERIFY2(rate.endsWith(u'%'), qPrintable(rate));
    bool found = false;
    for (int row = 1; row < events->rowCount(); ++row) {
        if (events->index(row, ContractEventsModel::DateColumn).data().toString() ==
            QStringLiteral("2025年1月1日")) {
            QCOMPARE(events->index(row, ContractEventsModel::AmountColumn).data().toString(),
                     QStringLiteral("3.72%"));
            found = true;
        }
    }
    QVERIFY(found);
}

MIVO_UI_TEST_MAIN(ContractEventsTest)
#include "ContractEventsTest.moc"
