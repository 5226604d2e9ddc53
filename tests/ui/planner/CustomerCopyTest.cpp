/*
 * Drives the planner window with clicks, keystrokes and model edits, then compares the customer's
 * copy with exact lines of text. Each test starts at openPlanner, which fills in the main window's
 * loan and clicks through to the planner. The test then adds events out of order and reads them
 * back through copyEvents or reportLines. One test covers events placed by date, the other events
 * placed by period number. The window and its data folder are made anew for each test, so no plan
 * or saved rate carries over.
 */
#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/period/PeriodEventsModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

// What the customer takes home lists the clerk's events as the plan read
// them: in date order, amounts as money figures, rates and 加点 with their
// units, whatever order and form the clerk typed them in.
class CustomerCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contractEventsInDateOrderAsRead();
    void periodEventsInPeriodOrderAsRead();

private:
    PlannerWindow *openPlanner(const QString &rate);
    QStringList copyEvents() const;

    WindowFixture m_ui;
    std::optional<QTemporaryDir> m_folder;
};

void CustomerCopyTest::init()
{
    // The folder and the variable come before open(), so that whatever the window reads or stores
    // under XDG_DATA_HOME stays in this test's own folder.
    m_folder.emplace();
    qputenv("XDG_DATA_HOME", m_folder->path().toLocal8Bit());
    m_ui.open();
}

void CustomerCopyTest::cleanup()
{
    // The window goes first, while the folder it was pointed at still exists.
    m_ui.close();
    m_folder.reset();
}

// 900 000 over 360 months from 27 July 2021.
PlannerWindow *CustomerCopyTest::openPlanner(const QString &rate)
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral("900000"));
    m_ui.window->LabeledEdit2->setText(rate);
    m_ui.window->SpinEdit1->setValue(360);
    m_ui.window->DateTimePicker1->setDate(QDate(2021, 7, 27));
    m_ui.window->RadioGroup1->setItemIndex(0);
    // The click comes after every field is filled, because the planner takes its loan from them as
    // it opens. The pointer returned is null when nothing opened, so callers check it first.
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    return m_ui.window->Planner;
}

// The copy's numbered event lines, without their numbers.
QStringList CustomerCopyTest::copyEvents() const
{
    // Digits, a point and a space must open the line: "  2. 提前还款  商业贷款" yields "提前还款  商业贷款", while
    // a line opening with an amount such as 5183.75 has no space after its point and is passed
    // over.
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+\\. (.*)$"));
    QStringList events;
    for (const QString &line : m_ui.window->Planner->reportLines()) {
        const QRegularExpressionMatch match = numbered.match(line);
        if (match.hasMatch())
            events << match.captured(1).trimmed();
    }
    return events;
}

void CustomerCopyTest::contractEventsInDateOrderAsRead()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("5.63"));
    QVERIFY(planner);
    // The first switch to this basis copies the loan into the contract form, so the form's own
    // fields are set only after it.
    planner->basis->setCurrentIndex(1);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    commercial.rateMode->setCurrentIndex(1);
    QTest::keyClicks(commercial.spread, QStringLiteral("98"));
    ContractEventsModel *events = planner->contract->eventsModel;
    // Rows keep the order of the clicks: row 0 is the rate change, dated 2024 below, and row 1 the
    // prepayment, dated 2022. The copy therefore has to reverse them.
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QVERIFY(events->setData(events->index(0, ContractEventsModel::AmountColumn),
                            QStringLiteral("60"), Qt::EditRole));
    QVERIFY(events->setData(events->index(0, ContractEventsModel::DateColumn), QDate(2024, 3, 10),
                            Qt::EditRole));
    QVERIFY(events->setData(events->index(1, ContractEventsModel::AmountColumn),
                            QStringLiteral("10万"), Qt::EditRole));
    QVERIFY(events->setData(events->index(1, ContractEventsModel::DateColumn), QDate(2022, 5, 10),
                            Qt::EditRole));
    // A refused plan has an empty report, so the refusal is shown here before any line is looked
    // for.
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));

    const QStringList copy = copyEvents();
    const QString all = copy.join(u'\n');
    // The model's rows include the repricings, so each of them needs a line too. With at least the
    // two added rows, this also guarantees that front() below has something to return.
    QCOMPARE(copy.size(), events->rowCount());
    // By date, the clerk's events among the repricings.
    QList<QDate> dates;
    // Month and day are written without leading zeros, hence one or two digits. Events sharing a
    // day still count as sorted.
    static const QRegularExpression chineseDate(
        QStringLiteral("(\\d{4})年(\\d{1,2})月(\\d{1,2})日"));
    for (const QString &line : copy) {
        const QRegularExpressionMatch day = chineseDate.match(line);
        QVERIFY2(day.hasMatch(), qPrintable(line));
        dates << QDate(day.captured(1).toInt(), day.captured(2).toInt(), day.captured(3).toInt());
    }
    QVERIFY2(std::is_sorted(dates.begin(), dates.end()), qPrintable(all));
    // 10万 is 10 × 10 000, shown as 100000.00元. May 2022 lies before the first repricing of January
    // 2023, which puts this line at the front.
    QVERIFY2(
        copy.front().startsWith(QStringLiteral("提前还款  商业贷款  2022年5月10日  100000.00元  ")),
        qPrintable(all));
    QVERIFY2(
        all.contains(QStringLiteral("调整加点  商业贷款  2024年3月10日  新加点60BP  月供本期调整")),
        qPrintable(all));
    // The repricing precedes the change to 60BP, so it still adds the original 98BP: 4.30 % + 0.98
    // % = 5.28 %.
    QVERIFY2(all.contains(
                 QStringLiteral("LPR重定价  商业贷款  2023年1月1日  新年利率5.28%  月供本期调整")),
             qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("万")), qPrintable(all));

    // A negative 加点, a series and 结清, typed as people write them.
    QVERIFY(events->setData(events->index(0, ContractEventsModel::AmountColumn),
                            QStringLiteral("－１２.５"), Qt::EditRole));
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    const int series = 2; // the clerk's rows come before the repricings
    // Guards the fixed row number: the third added event must sit at row 2, directly before the
    // first repricing.
    QVERIFY(!events->isRepricing(series) && events->isRepricing(series + 1));
    QVERIFY(events->setData(events->index(series, ContractEventsModel::KindColumn),
                            int(ContractPlan::EventKind::Recurring), Qt::EditRole));
    QVERIFY(events->setData(events->index(series, ContractEventsModel::AmountColumn),
                            QStringLiteral("¥5,000.5"), Qt::EditRole));
    QVERIFY(events->setData(events->index(series, ContractEventsModel::DateColumn),
                            QDate(2021, 12, 1), Qt::EditRole));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    const QString changed = copyEvents().join(u'\n');
    // Although added last, the series has the earliest date and must lead the copy. Its interval
    // and count are not set here, so 每12个月 and 1次 are the values a new series starts with.
    QVERIFY2(copyEvents().front().startsWith(
                 QStringLiteral("定期提前还款  商业贷款  2021年12月1日  每次5000.50元  ")) &&
                 changed.contains(QStringLiteral("  每12个月  1次")),
             qPrintable(changed));
    // Row 0 keeps its 2024 date; only its amount changed, from 60 to a full-width －１２.５ that must
    // come out in plain digits.
    QVERIFY2(changed.contains(QStringLiteral("2024年3月10日  新加点-12.5BP  ")),
             qPrintable(changed));
}

void CustomerCopyTest::periodEventsInPeriodOrderAsRead()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("4.9"));
    QVERIFY(planner);
    PeriodEventsModel *events = planner->periods->eventsModel;
    // The basis is left as the planner opens, counting by period. Row 0, the prepayment, goes to
    // period 24 and row 1, the rate change, to period 12, again the reverse of the expected order.
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    QVERIFY(events->setData(events->index(0, PeriodEventsModel::AmountColumn),
                            QStringLiteral("10万"), Qt::EditRole));
    QVERIFY(events->setData(events->index(0, PeriodEventsModel::PeriodColumn), 24, Qt::EditRole));
    QVERIFY(events->setData(events->index(1, PeriodEventsModel::AmountColumn),
                            QStringLiteral("4.2%"), Qt::EditRole));
    QVERIFY(events->setData(events->index(1, PeriodEventsModel::PeriodColumn), 12, Qt::EditRole));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    // The loan's rate too, as the schedule read it.
    const QString copy = planner->reportLines().join(u'\n');
    QVERIFY2(copy.contains(QStringLiteral("商业贷款：本金900000.00元，利率4.90%，360期")),
             qPrintable(copy));
    // Comparing the whole list checks order, count and wording together. The first due date is 20
    // August 2021, so period 12 falls on 20 July 2022 and period 24 a year later. The outer
    // parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(
        copyEvents(),
        (QStringList{QStringLiteral("利率调整  商业贷款  第12期后（2022年7月20日）  新年利率4.20%"),
                     QStringLiteral("提前还款  商业贷款  第24期后（2023年7月20日）  "
                                    "100000.00元  减少月供")}));
}

MIVO_UI_TEST_MAIN(CustomerCopyTest)
#include "CustomerCopyTest.moc"
