#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "PeriodEventsModel.h"
#include "PlanChart.h"
#include "PlannerWindow.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

class PlannerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFilledFromTheMainWindow();
    void rejectedInputOpensNoPlanner();
    void prepaymentChangesTheSchedule();
    void refusedEventKeepsTheLastResult();
    void switchShowsEachLoan();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void takesTheMainWindowsValues();
    void chartPaintsAtAnySize_data();
    void chartPaintsAtAnySize();

private:
    PlannerWindow *openPlanner(const QString &principal, const QString &rate, int periods,
                               int method = 0);
    QString gridCell(int column, int row) const;
    QString comparisonCell(int column, int row) const;
    template <typename Editor> Editor *editEvent(int row, int column);
    QString eventCell(int row, int column) const;

    WindowFixture m_ui;
};

void PlannerTest::init()
{
    m_ui.open();
}

void PlannerTest::cleanup()
{
    m_ui.close();
}

PlannerWindow *PlannerTest::openPlanner(const QString &principal, const QString &rate, int periods,
                                        int method)
{
    m_ui.window->LabeledEdit1->setText(principal);
    m_ui.window->LabeledEdit2->setText(rate);
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 1, 5));
    m_ui.window->RadioGroup1->setItemIndex(method);
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    return m_ui.window->Planner;
}

QString PlannerTest::gridCell(int column, int row) const
{
    return m_ui.window->Planner->scheduleGrid->cell(column, row);
}

QString PlannerTest::comparisonCell(int column, int row) const
{
    return m_ui.window->Planner->comparison->cell(column, row);
}

// Opens the editor of an event's cell, as a click on it would.
template <typename Editor> Editor *PlannerTest::editEvent(int row, int column)
{
    QTableView *view = m_ui.window->Planner->events;
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    if (!view->indexWidget(index))
        view->edit(index);
    return qobject_cast<Editor *>(view->indexWidget(index));
}

QString PlannerTest::eventCell(int row, int column) const
{
    return m_ui.window->Planner->eventsModel->index(row, column).data().toString();
}

void PlannerTest::opensFilledFromTheMainWindow()
{
    PlannerWindow *planner = openPlanner(QStringLiteral(" 300000 "), QStringLiteral("4.9"), 360, 1);
    QVERIFY(planner);
    QVERIFY(planner->isVisible());
    QCOMPARE(planner->commercialPrincipal->text(), QStringLiteral("300000"));
    QCOMPARE(planner->commercialRate->text(), QStringLiteral("4.9"));
    QCOMPARE(planner->fundPrincipal->text(), QString());
    QCOMPARE(planner->startDate->date(), QDate(2026, 1, 5));
    QCOMPARE(planner->periodCount->value(), 360);
    QCOMPARE(planner->repayMethod->currentIndex(), 1);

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

    // The main window goes on working; a second click raises the same
    // planner without refilling it.
    planner->commercialRate->setText(QStringLiteral("4.1"));
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    QCOMPARE(m_ui.window->Planner, planner);
    QCOMPARE(planner->commercialRate->text(), QStringLiteral("4.1"));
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
    QCOMPARE(planner->eventsModel->rowCount(), 1);
    // The amount is open for typing at once.
    auto *amount = qobject_cast<QLineEdit *>(planner->events->indexWidget(
        planner->eventsModel->index(0, PeriodEventsModel::AmountColumn)));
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
    const QModelIndex amountCell = planner->eventsModel->index(0, PeriodEventsModel::AmountColumn);
    QVERIFY(!(planner->eventsModel->flags(amountCell) & Qt::ItemIsEditable));
    QCOMPARE(planner->scheduleGrid->rowCount(), 36 + 2);
    QCOMPARE(gridCell(6, 36), QStringLiteral("0.00"));

    planner->events->selectRow(0);
    QTest::mouseClick(planner->removeEventButton, Qt::LeftButton);
    QCOMPARE(planner->eventsModel->rowCount(), 0);
    QCOMPARE(planner->scheduleGrid->rowCount(), 362);
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("273184.86"));
}

void PlannerTest::refusedEventKeepsTheLastResult()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("1000000"), QStringLiteral("4.9"), 360);
    QTest::mouseClick(planner->addRateChangeButton, Qt::LeftButton);
    auto *rate = editEvent<QLineEdit>(0, PeriodEventsModel::AmountColumn);
    QVERIFY(rate);
    QTest::keyClicks(rate, QStringLiteral("4.2"));
    QCOMPARE(gridCell(4, 13), QStringLiteral("4900.05"));
    QVERIFY(planner->status->text().isEmpty());

    // After the last period there is nothing left to reset.
    auto *period = editEvent<QSpinBox>(0, PeriodEventsModel::PeriodColumn);
    QVERIFY(period);
    period->setValue(360);
    const QString refusal =
        QStringLiteral("利率调整（商业贷款，第360期后）：该期后贷款已无剩余期数，请改小第几期后！");
    QCOMPARE(planner->status->text(), refusal);
    QCOMPARE(gridCell(4, 13), QStringLiteral("4900.05"));

    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(planner->calculateButton, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, refusal);
    QCOMPARE(gridCell(4, 13), QStringLiteral("4900.05"));
}

void PlannerTest::switchShowsEachLoan()
{
    PlannerWindow *planner = openPlanner(QStringLiteral("700000"), QStringLiteral("4.2"), 300);
    auto *views = qobject_cast<QStandardItemModel *>(planner->scheduleView->model());
    QVERIFY(views);
    QVERIFY(!views->item(2)->isEnabled());
    planner->fundPrincipal->setText(QStringLiteral("300000"));
    planner->fundRate->setText(QStringLiteral("3.1"));
    QVERIFY(views->item(2)->isEnabled());
    QCOMPARE(gridCell(4, 1), QStringLiteral("5210.88"));
    const Extended wholeFirstYear = planner->chart->years().front().principal;
    planner->scheduleView->setCurrentIndex(1);
    const QString commercial = gridCell(4, 1);
    // The chart follows the switch.
    QVERIFY(planner->chart->years().front().principal < wholeFirstYear);
    planner->scheduleView->setCurrentIndex(2);
    const QString fund = gridCell(4, 1);
    // Each is rounded on its own, so their sum may be a cent off the whole's.
    QVERIFY(qAbs(commercial.toDouble() + fund.toDouble() - 5210.88) < 0.015);
    QVERIFY(commercial != fund);

    // Without a second loan the switch goes back to the whole.
    planner->fundPrincipal->clear();
    QCOMPARE(planner->scheduleView->currentIndex(), 0);
    QVERIFY(!views->item(2)->isEnabled());
    QCOMPARE(gridCell(4, 1), commercial);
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
    planner->commercialPrincipal->selectAll();
    QTest::keyClick(planner->commercialPrincipal, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(planner->commercialPrincipal->text(), QStringLiteral("300000"));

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
    QCOMPARE(planner->commercialPrincipal->text(), QStringLiteral("300000"));
    QCOMPARE(planner->commercialRate->text(), QStringLiteral("4.9"));
    QVERIFY(planner->status->text().isEmpty());
    QCOMPARE(comparisonCell(1, 5), QStringLiteral("273184.86"));

    // Its own boxes take no figure longer than any valid one.
    planner->fundPrincipal->setFocus();
    QTest::keyClicks(planner->fundPrincipal, QString(100, QLatin1Char('1')));
    QCOMPARE(planner->fundPrincipal->text().size(), 64);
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
    PlanChart *chart = planner->chart;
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

MIVO_UI_TEST_MAIN(PlannerTest)
#include "PlannerTest.moc"
