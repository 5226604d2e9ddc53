/*
 * Checks the text of the loan report by filling in the window, clicking its print button and
 * reading the lines back from RichEdit1. The confirmation is answered with No, which leaves the
 * report on screen without printing it. One test fixes the complete text of a small loan, and a
 * table of cases then checks single lines by their index. The padding functions that line up the
 * columns are also tested directly, since a Chinese character counts as two positions there. Each
 * test and each table row gets a newly opened window.
 */
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "schedule/uDStruct.h"

#include <QDate>
#include <QPushButton>
#include <QTest>

#include <memory>

// The report "打印" writes, answered No so that nothing is printed.
class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldWidthsCountGbkBytes_data();
    void fieldWidthsCountGbkBytes();

    void wholeReport();
    void reportLines_data();
    void reportLines();
    void rebuiltOnEveryClickAndHiddenByTheGrid();
    void rejectedInputBuildsNoReport();

private:
    QList<ModalBoxWatcher::Box> print(const QString &principal, const QString &rate, int periods,
                                      int method, QDate start);

    WindowFixture m_ui;
};

void ReportTest::init()
{
    m_ui.open();
}

void ReportTest::cleanup()
{
    m_ui.close();
}

// Expects exactly one box, the question. Callers check that one box came back, so input that was
// refused does not go unnoticed. Method 0 is equal instalments and method 1 is decreasing ones.
QList<ModalBoxWatcher::Box> ReportTest::print(const QString &principal, const QString &rate,
                                              int periods, int method, QDate start)
{
    m_ui.window->LabeledEdit1->setText(principal);
    m_ui.window->LabeledEdit2->setText(rate);
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->RadioGroup1->setItemIndex(method);
    m_ui.window->DateTimePicker1->setDate(start);
    m_ui.boxes->expect({QMessageBox::No});
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    return m_ui.boxes->takeBoxes();
}

void ReportTest::fieldWidthsCountGbkBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("left");  // %Ns
    QTest::addColumn<QString>("right"); // %-Ns

    QTest::newRow("period 1") << "1" << 3 << "  1"
                              << "1  ";
    QTest::newRow("period 10") << "10" << 3 << " 10"
                               << "10 ";
    QTest::newRow("period 100") << "100" << 3 << "100"
                                << "100";
    // Seven digits and three Chinese characters of two bytes each make 13, so two blanks fill the
    // field of 15. A month with two digits makes 14 and gets one.
    QTest::newRow("one-digit month") << "2027年1月20日" << 15 << "  2027年1月20日"
                                     << "2027年1月20日  ";
    QTest::newRow("two-digit month") << "2027年10月20日" << 15 << " 2027年10月20日"
                                     << "2027年10月20日 ";
    // Nine digits and six bytes of Chinese fill the 15 positions exactly, so neither function adds
    // a blank.
    QTest::newRow("longer than the field") << "10000年10月20日" << 15 << "10000年10月20日"
                                           << "10000年10月20日";
    QTest::newRow("full-width sign") << "（" << 3 << " （"
                                     << "（ ";
}

void ReportTest::fieldWidthsCountGbkBytes()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, left);
    QFETCH(QString, right);
    // PadLeft puts the blanks in front and so aligns to the right; PadRight puts them behind.
    QCOMPARE(PadLeft(text, width), left);
    QCOMPARE(PadRight(text, width), right);
}

void ReportTest::wholeReport()
{
    // 12% a year is 1% a month, so the first interest is 1.00. The equal payment is 50.75, which
    // leaves 49.75 for the principal and 50.25 still owed; the second interest is then 0.50. A
    // loan from 5 March first falls due on 20 March.
    const QList<ModalBoxWatcher::Box> boxes = print("100", "12", 2, 0, QDate(2026, 3, 5));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Confirm"));
    QCOMPARE(boxes[0].text, QStringLiteral("打印机准备好了吗?"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    QCOMPARE(boxes[0].buttons, (QStringList{"&Yes", "&No"}));

    const QStringList expected = {
        "",
        "                     中国Zelvane银行按揭贷款客户期供表",
        "                     ==============================",
        "     按揭本金: 100元",
        "     贷款利率: 12% （年利率）",
        "     起贷日  : 2026年3月5日",
        "     还款方式: 按月等额还款",
        "",
        "     期数    还款日期         月供本金     月供利息       月供额     剩余本金",
        "     ------------------------------------------------------------------------",
        "       1  2026年3月20日          49.75         1.00        50.75        50.25",
        "       2  2026年4月20日          50.25         0.50        50.75         0.00",
        "     ------------------------------------------------------------------------",
        "     合计                       100.00         1.50       101.50",
    };
    QCOMPARE(m_ui.window->RichEdit1->lines(), expected);
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    QVERIFY(!m_ui.window->StringGrid1->isVisible());

    // The header is 77 positions wide, as the rule under it; the sums start
    // where the first amount column does.
    QCOMPARE(GbkWidth(expected[8]), 77);
    QCOMPARE(GbkWidth(expected[9]), 77);
    QCOMPARE(GbkWidth(expected[10]), 77);
    // The totals line has no remaining balance, so it ends one 13-position column earlier, at 64.
    QCOMPARE(GbkWidth(expected[13]), 77 - 13);
}

void ReportTest::reportLines_data()
{
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("method");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("line"); // from the end when negative
    QTest::addColumn<QString>("text");

    const QDate march5(2026, 3, 5);
    // Outer blanks are dropped, but the number keeps the form it was typed in. The next case shows
    // that it is still computed as 250, with 1% interest of 2.50.
    QTest::newRow("principal as typed, computed as its value")
        << " 2.5e2 "
        << "12" << 1 << 0 << march5 << 3 << "     按揭本金: 2.5e2元";
    QTest::newRow("principal 2.5e2 is computed as 250")
        << " 2.5e2 "
        << "12" << 1 << 1 << march5 << -1
        << "     合计                       250.00         2.50       252.50";
    QTest::newRow("rate as typed")
        << "1000"
        << " 4.90 " << 1 << 0 << march5 << 4 << "     贷款利率: 4.90% （年利率）";
    QTest::newRow("second method") << "1000"
                                   << "5" << 1 << 1 << march5 << 6 << "     还款方式: 按月递减还款";
    // A start on 21 October is past the twentieth, so the first payment falls on 20 November.
    QTest::newRow("two-digit month padded by one space")
        << "120"
        << "12" << 1 << 0 << QDate(2026, 10, 21) << 10
        << "       1  2026年11月20日        120.00         1.20       121.20         0.00";
    QTest::newRow("start day before the twentieth")
        << "120"
        << "12" << 1 << 0 << QDate(2026, 12, 20) << 5 << "     起贷日  : 2026年12月20日";
    // The principal share is 1200 / 120 = 10 a period, which leaves 1100 after ten. The interest
    // on 1110 is about 0.009 and rounds to 0.01; by period 100 it rounds to 0.00.
    QTest::newRow("period 10 after one space")
        << "1200"
        << "0.01" << 120 << 1 << march5 << 19
        << "      10  2026年12月20日         10.00         0.01        10.01      1100.00";
    QTest::newRow("period 100 after none")
        << "1200"
        << "0.01" << 120 << 1 << march5 << 109
        << "     100  2034年6月20日          10.00         0.00        10.00       200.00";
    // Amounts that outgrow their column are written in full and push the rest of the line to the
    // right instead of being cut.
    QTest::newRow("hundred millions widen the line")
        << "999999999"
        << "12" << 1 << 0 << march5 << 10
        << "       1  2026年3月20日    999999999.00   9999999.99  1009999998.99         0.00";
    QTest::newRow("hundred millions widen the totals")
        << "999999999"
        << "12" << 1 << 0 << march5 << -1
        << "     合计                  999999999.00   9999999.99  1009999998.99";
}

void ReportTest::reportLines()
{
    QFETCH(QString, principal);
    QFETCH(QString, rate);
    QFETCH(int, periods);
    QFETCH(int, method);
    QFETCH(QDate, start);
    QFETCH(int, line);
    QFETCH(QString, text);

    QCOMPARE(print(principal, rate, periods, method, start).size(), 1);
    const QStringList lines = m_ui.window->RichEdit1->lines();
    QCOMPARE(lines.size(), 12 + periods);
    // A negative index counts from the end: with one period there are 13 lines, so -1 means index
    // 12.
    QCOMPARE(lines.at(line >= 0 ? line : lines.size() + line), text);
}

void ReportTest::rebuiltOnEveryClickAndHiddenByTheGrid()
{
    QCOMPARE(print("1000", "5", 12, 0, QDate(2026, 3, 5)).size(), 1);
    QCOMPARE(m_ui.window->RichEdit1->lines().at(3), QStringLiteral("     按揭本金: 1000元"));

    QCOMPARE(print("2000", "5", 24, 0, QDate(2026, 3, 5)).size(), 1);
    const QStringList lines = m_ui.window->RichEdit1->lines();
    QCOMPARE(lines.at(3), QStringLiteral("     按揭本金: 2000元"));
    // 36 lines, not 60: the second report replaces the first instead of being added to it.
    QCOMPARE(lines.size(), 12 + 24);
    QVERIFY(m_ui.window->RichEdit1->isVisible());

    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    QVERIFY(m_ui.window->StringGrid1->isVisible());
    QVERIFY(!m_ui.window->RichEdit1->isVisible());
    // Two rows more than the 24 periods, so the grid follows the second loan and not the first.
    QCOMPARE(m_ui.window->StringGrid1->rowCount(), 26);
}

void ReportTest::rejectedInputBuildsNoReport()
{
    QCOMPARE(print("1000", "5", 12, 0, QDate(2026, 3, 5)).size(), 1);
    const QStringList before = m_ui.window->RichEdit1->lines();

    // The window is driven directly here because print() expects the question, while a refused
    // rate brings up an error box that is closed with OK.
    m_ui.window->LabeledEdit2->setText(QStringLiteral("100"));
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1); // the error only, no question
    QCOMPARE(boxes[0].text, QStringLiteral("请正确输入年利率！"));
    // The report of the last valid loan stays as it was and remains visible.
    QCOMPARE(m_ui.window->RichEdit1->lines(), before);
    QVERIFY(m_ui.window->RichEdit1->isVisible());
}

MIVO_UI_TEST_MAIN(ReportTest)
#include "ReportTest.moc"
