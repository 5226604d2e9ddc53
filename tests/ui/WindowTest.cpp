/*
 * Drives the loan window through its own widgets and checks what it shows and what the calculation
 * leaves in uDStruct. Most tests go through calculate(), which fills in the fields, clicks the
 * button and hands back the message boxes that came up; the tests then read the grid, the boxes
 * and the uDStruct values. Those values are shared by the whole process and outlive a single test,
 * so a test that depends on a starting value has to set it first. The expected dates rest on the
 * loan date that init() sets.
 */
#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "base/OleDate.h"
#include "mivo1.h"
#include "schedule/uDStruct.h"

#include <QAbstractButton>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Flattens the grid row by row, header included, so that two states compare as one list. With 6
// columns, the cell at column c and row r lands at index r * 6 + c, and a grid of 14 rows gives 84
// entries.
QStringList GridCells(const StringGrid *grid)
{
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->colCount(); ++column)
            cells << grid->cell(column, row);
    }
    return cells;
}

// One row from left to right. Note that cell() takes the column first and the row second.
QStringList GridRow(const StringGrid *grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid->colCount(); ++column)
        cells << grid->cell(column, row);
    return cells;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each test
// function and each of its data rows. A slot ending in _data fills the table for the test of the
// same name. The helpers below stand outside the slots section so that they are not run as tests.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void controlGeometry_data();
    void controlGeometry();
    void tabOrder();
    void exitClosesTheWindow();
    void resizeKeepsThePanelWidth();

    void inputChecks_data();
    void inputChecks();
    void rejectedInputLeavesTheScreen();
    void hugePastedRateAnswersAtOnce();
    void periodCount_data();
    void periodCount();

    void gridAfterTwelvePeriods();
    void gridShrinksWithoutTrace();
    void tinyNegativeBalanceShowsZero();
    void secondMethodDecreases();
    void decimalCommaLocale();

private:
    // Types the loan and clicks "试算"; returns the boxes that came up.
    QList<ModalBoxWatcher::Box> calculate(const QString &principal, const QString &rate,
                                          const QString &periods, int method = 0);
    void typePeriods(const QString &periods);

    // Opened by init() and closed by cleanup(); the tests use its window and boxes only between
    // the two.
    WindowFixture m_ui;
};

void WindowTest::init()
{
    m_ui.open();
    // A fixed loan date keeps the expected due dates constant: 5 March 2026 gives a first
    // instalment on 20 March 2026. With the current date, the grid tests would depend on the day
    // they run.
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 3, 5));
}

// Qt Test calls this after a failed test as well, so a test that stops halfway still has its
// window closed before the next one opens.
void WindowTest::cleanup()
{
    m_ui.close();
}

// Goes through key presses instead of setting a value, so that the field's own key filter and
// length limit take part: typing "1000" leaves "100". The old text is deleted by a separate key,
// so that an empty string really leaves the field blank.
void WindowTest::typePeriods(const QString &periods)
{
    m_ui.window->SpinEdit1->setFocus();
    m_ui.window->SpinEdit1->selectAll();
    QTest::keyClick(m_ui.window->SpinEdit1, Qt::Key_Delete);
    QTest::keyClicks(m_ui.window->SpinEdit1, periods);
}

QList<ModalBoxWatcher::Box> WindowTest::calculate(const QString &principal, const QString &rate,
                                                  const QString &periods, int method)
{
    m_ui.window->LabeledEdit1->setText(principal);
    m_ui.window->LabeledEdit2->setText(rate);
    typePeriods(periods);
    m_ui.window->RadioGroup1->setItemIndex(method);
    // The answer has to be queued before the click: a modal box keeps the click from returning
    // until something closes it. Where the input is accepted, no box comes up and the returned
    // list is empty.
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    return m_ui.boxes->takeBoxes();
}

// Checks the window before any calculation: the bevel fills the right side, while the grid and the
// report stay hidden.
void WindowTest::startState()
{
    Tfrm_mivo &w = *m_ui.window;
    QCOMPARE(w.objectName(), QStringLiteral("frm_mivo"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvandel " MIVO_COMPANY_URL
                                             "（房产融资、企业融资、项目融资、短期拆借）"));
    QVERIFY(w.Bevel1->isVisible());
    QVERIFY(!w.StringGrid1->isVisible());
    QVERIFY(!w.RichEdit1->isVisible());
    // An empty report reads as one empty line, not as no lines.
    QCOMPARE(w.RichEdit1->lines(), QStringList{QString()});

    // The defaults need a second window, since init() has already changed the date in the first
    // one. This one is not shown, so its position and size are the ones it was built with.
    Tfrm_mivo fresh;
    QCOMPARE(fresh.DateTimePicker1->date(), QDate::currentDate());
    QCOMPARE(fresh.SpinEdit1->value(), 100);
    QCOMPARE(fresh.SpinEdit1->text(), QStringLiteral("100"));
    QCOMPARE(fresh.RadioGroup1->itemIndex(), 0);
    QCOMPARE(fresh.LabeledEdit1->text(), QString());
    QCOMPARE(fresh.LabeledEdit1->maxLength(), 13);
    QCOMPARE(fresh.pos(), QPoint(88, 126));
    QCOMPARE(fresh.size(), QSize(889, 453));

    QCOMPARE(w.StringGrid1->colCount(), 6);
    QCOMPARE(w.StringGrid1->rowCount(), 2);
    QCOMPARE(GridRow(w.StringGrid1, 0),
             (QStringList{"期数", "还款日期", "月供本金", "月供利息", "月供额", "剩余本金"}));
    const QList<int> widths = {50, 130, 100, 100, 100, 120};
    for (int column = 0; column < 6; ++column)
        QCOMPARE(w.StringGrid1->colWidth(column), widths[column]);
}

// The text column is filled for labels, buttons and the radio group, the kinds of control whose
// text the test compares; for the others it stays empty. The bevel, the grid and the report share
// one rectangle beside the panel, and 225 + 664 makes up the window's width of 889.
void WindowTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 225, 453) << QString();
    QTest::newRow("Bevel1") << "Bevel1" << QRect(225, 0, 664, 453) << QString();
    QTest::newRow("StringGrid1") << "StringGrid1" << QRect(225, 0, 664, 453) << QString();
    QTest::newRow("RichEdit1") << "RichEdit1" << QRect(225, 0, 664, 453) << QString();
    QTest::newRow("Label1") << "Label1" << QRect(16, 128, 80, 16) << "贷款期数：";
    QTest::newRow("Label2") << "Label2" << QRect(16, 96, 64, 16) << "起贷日：";
    QTest::newRow("Label3") << "Label3" << QRect(149, 56, 11, 21) << "%";
    QTest::newRow("LabeledEdit1") << "LabeledEdit1" << QRect(88, 24, 97, 24) << QString();
    QTest::newRow("LabeledEdit2") << "LabeledEdit2" << QRect(88, 56, 57, 24) << QString();
    QTest::newRow("DateTimePicker1") << "DateTimePicker1" << QRect(87, 87, 122, 24) << QString();
    QTest::newRow("SpinEdit1") << "SpinEdit1" << QRect(87, 121, 50, 26) << QString();
    QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(16, 160, 145, 105) << "还款方式";
    QTest::newRow("Button1") << "Button1" << QRect(16, 280, 75, 25) << "试算";
    QTest::newRow("Button2") << "Button2" << QRect(16, 312, 75, 25) << "打印";
    QTest::newRow("Button3") << "Button3" << QRect(16, 344, 75, 25) << "退出";
}

void WindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    // Looks the control up by its object name, so renaming a control breaks its row here.
    auto *control = m_ui.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        // In a dialog, Enter presses a default or auto-default button. Neither flag may be set, so
        // that Enter in a field does not start a calculation or close the window.
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
    if (auto *group = qobject_cast<RadioGroup *>(control))
        QCOMPARE(group->title(), text);
}

void WindowTest::tabOrder()
{
    // The method group takes the focus on its selected item.
    const auto owner = [this](QWidget *widget) -> QString {
        // The focus may sit on an unnamed inner widget, so the walk goes up to the nearest
        // ancestor with a name. No focus at all gives an empty string.
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (w == m_ui.window->RadioGroup1)
                return w->objectName();
            if (!w->objectName().isEmpty())
                return w->objectName();
        }
        return QString();
    };
    m_ui.window->Button1->setFocus();
    // The list begins with the starting button itself, so seven Tab presses give the eight names
    // compared below.
    QStringList order{owner(QApplication::focusWidget())};
    for (int i = 0; i < 7; ++i) {
        // The key goes to whichever widget has the focus at that moment, so it is asked for again
        // on each turn.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << owner(QApplication::focusWidget());
    }
    QCOMPARE(order, (QStringList{"Button1", "Button3", "LabeledEdit1", "DateTimePicker1",
                                 "LabeledEdit2", "SpinEdit1", "RadioGroup1", "Button2"}));

    // Only the selected item is a stop, whichever it is.
    m_ui.window->RadioGroup1->setItemIndex(1);
    m_ui.window->SpinEdit1->setFocus();
    QTest::keyClick(m_ui.window->SpinEdit1, Qt::Key_Tab);
    auto *item = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("按月递减还款"));
    // One Tab from the selected item must leave the whole group, not move on to the other item.
    QTest::keyClick(item, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_ui.window->Button2);

    // Within the group the arrow keys choose.
    item->setFocus();
    // Up from the second item selects the first, so the index goes from 1 to 0.
    QTest::keyClick(item, Qt::Key_Up);
    QCOMPARE(m_ui.window->RadioGroup1->itemIndex(), 0);
}

// Calculates first, so that the exit button is tried with a schedule on screen.
void WindowTest::exitClosesTheWindow()
{
    QVERIFY(calculate("120", "12", "12").isEmpty());
    QTest::mouseClick(m_ui.window->Button3, Qt::LeftButton);
    QVERIFY(!m_ui.window->isVisible());
    // No window is left open, so the program's event loop ends.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The test program switches off quitting with the last window, so the test looks at visibility
    // instead. Hidden top-level widgets may still exist and do not count.
    QVERIFY(std::none_of(windows.begin(), windows.end(),
                         [](const QWidget *window) { return window->isVisible(); }));
}

// The panel keeps its 225 pixels and the rest goes to the right side: 1200 - 225 = 975. The grid
// and the report are still hidden here, and must follow the new size all the same.
void WindowTest::resizeKeepsThePanelWidth()
{
    m_ui.window->resize(1200, 700);
    QCOMPARE(m_ui.window->Panel1->geometry(), QRect(0, 0, 225, 700));
    QCOMPARE(m_ui.window->Bevel1->geometry(), QRect(225, 0, 975, 700));
    QCOMPARE(m_ui.window->StringGrid1->geometry(), QRect(225, 0, 975, 700));
    QCOMPARE(m_ui.window->RichEdit1->geometry(), QRect(225, 0, 975, 700));
}

// The last column is what uDStruct::Principal must hold afterwards. Text that does not read as a
// number leaves it at 0, but a number that is merely out of range is stored before it is refused,
// as with -250. The principal is judged before the rate, so a bad principal hides a bad rate.
void WindowTest::inputChecks_data()
{
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message"); // empty when the input is accepted
    QTest::addColumn<double>("storedPrincipal");

    const QString noPrincipal = QStringLiteral("请输入本金！");
    const QString badPrincipal = QStringLiteral("请正确输入本金！");
    const QString noRate = QStringLiteral("请输入年利率！");
    const QString badRate = QStringLiteral("请正确输入年利率！");

    QTest::newRow("both blank: principal first") << ""
                                                 << "" << noPrincipal << 0.0;
    QTest::newRow("principal only a tab") << "\t"
                                          << "5" << noPrincipal << 0.0;
    QTest::newRow("principal blanks") << "   "
                                      << "5" << noPrincipal << 0.0;
    QTest::newRow("letters, rate not looked at") << "abc"
                                                 << "" << badPrincipal << 0.0;
    QTest::newRow("thousands separator") << "1,000"
                                         << "5" << badPrincipal << 0.0;
    QTest::newRow("hex") << "0x10"
                         << "5" << badPrincipal << 0.0;
    QTest::newRow("inf") << "inf"
                         << "5" << badPrincipal << 0.0;
    // Beyond even an 80-bit long double, whose largest value is about 1.19e4932, so it counts as
    // unreadable and nothing is stored.
    QTest::newRow("too large for the type") << "1e5000"
                                            << "5" << badPrincipal << 0.0;
    QTest::newRow("below a cent") << "0.009"
                                  << "5" << badPrincipal << 0.009;
    QTest::newRow("above the limit") << "1000000000"
                                     << "5" << badPrincipal << 1e9;
    // Together with the row "the limit" this pins the upper bound: 999999999 passes and one cent
    // more does not.
    QTest::newRow("just above the limit") << "999999999.01"
                                          << "5" << badPrincipal << 999999999.01;
    QTest::newRow("negative") << "-250"
                              << "5" << badPrincipal << -250.0;
    QTest::newRow("spaces around") << " 250 "
                                   << "5" << QString() << 250.0;
    QTest::newRow("exponent") << "2.5e2"
                              << "5" << QString() << 250.0;
    QTest::newRow("a cent") << "0.01"
                            << "5" << QString() << 0.01;
    QTest::newRow("the limit") << "999999999"
                               << "5" << QString() << 999999999.0;

    // From here on the principal is valid, so 1000 is stored whatever becomes of the rate.
    QTest::newRow("rate blank") << "1000"
                                << "" << noRate << 1000.0;
    QTest::newRow("rate a tab") << "1000"
                                << "\t" << noRate << 1000.0;
    QTest::newRow("rate zero") << "1000"
                               << "0" << badRate << 1000.0;
    QTest::newRow("rate negative") << "1000"
                                   << "-5" << badRate << 1000.0;
    // The rate's upper bound is inclusive: 99 passes further down, 99.01 does not. At the lower
    // end 0.01 passes and 0 is refused.
    QTest::newRow("rate above 99") << "1000"
                                   << "99.01" << badRate << 1000.0;
    QTest::newRow("rate per cent sign") << "1000"
                                        << "5%" << badRate << 1000.0;
    QTest::newRow("rate nan") << "1000"
                              << "nan" << badRate << 1000.0;
    QTest::newRow("rate lone point") << "1000"
                                     << "." << badRate << 1000.0;
    QTest::newRow("rate 99") << "1000"
                             << "99" << QString() << 1000.0;
    QTest::newRow("rate 0.01") << "1000"
                               << "0.01" << QString() << 1000.0;
    // A missing leading zero is accepted, while the lone point above, which has no digit, is not.
    QTest::newRow("rate .5") << "1000"
                             << ".5" << QString() << 1000.0;
}

void WindowTest::inputChecks()
{
    QFETCH(QString, principal);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    QFETCH(double, storedPrincipal);

    // The value survives from one data row to the next. Without the reset, a row that expects
    // nothing to be stored would find the previous row's principal.
    uDStruct::Principal = 0;
    const QList<ModalBoxWatcher::Box> boxes = calculate(principal, rate, QStringLiteral("12"));
    if (message.isEmpty()) {
        QCOMPARE(boxes.size(), 0);
        QVERIFY(m_ui.window->StringGrid1->isVisible());
        // Twelve periods plus the header row and the total row.
        QCOMPARE(m_ui.window->StringGrid1->rowCount(), 14);
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].buttons, QStringList{QStringLiteral("OK")});
        // Holds because the window starts with the grid hidden and a refused input must not bring
        // it up.
        QVERIFY(!m_ui.window->StringGrid1->isVisible());
    }
    // Narrowed to double to match the table: 0.01 held in a wider type is not the same number as
    // the double 0.01.
    QCOMPARE(static_cast<double>(uDStruct::Principal), storedPrincipal);
}

// A refused input must leave the earlier schedule alone, both on screen and in the stored results.
void WindowTest::rejectedInputLeavesTheScreen()
{
    QVERIFY(calculate("120", "12", "12").isEmpty());
    const QStringList before = GridCells(m_ui.window->StringGrid1);
    const Extended totalBefore = uDStruct::TotalPayment;

    // The period count differs from the first call on purpose. If the window stored it before
    // refusing the principal, PeriodCount would read 24 below instead of 12.
    const QList<ModalBoxWatcher::Box> boxes = calculate("abc", "12", "24");
    QCOMPARE(boxes.size(), 1);
    QVERIFY(m_ui.window->StringGrid1->isVisible());
    QCOMPARE(GridCells(m_ui.window->StringGrid1), before);
    QCOMPARE(uDStruct::TotalPayment, totalBefore);
    QCOMPARE(uDStruct::PeriodCount, 12);
}

// Hands over a rate of 1 << 20 = 1048576 nines, which must end in the ordinary rate message and a
// single box.
void WindowTest::hugePastedRateAnswersAtOnce()
{
    const QList<ModalBoxWatcher::Box> boxes =
        calculate("1000", QString(1 << 20, QLatin1Char('9')), "12");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("请正确输入年利率！"));
}

// Pairs the keys typed with the number of periods calculated. Numbers below the range and text
// that is no integer both end at the minimum of 1, and none of these cases brings up a message.
void WindowTest::periodCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("periods");

    QTest::newRow("twelve") << "12" << 12;
    QTest::newRow("the maximum") << "999" << 999;
    QTest::newRow("zero clamps to one") << "0" << 1;
    QTest::newRow("negative clamps to one") << "-7" << 1;
    QTest::newRow("fraction reads as one") << "1.5" << 1;
    QTest::newRow("blank reads as one") << "" << 1;
    QTest::newRow("sign only reads as one") << "+" << 1;
    // The field holds three characters, so the last key is refused and 100 remains.
    QTest::newRow("four digits are cut to three") << "1000" << 100;
}

void WindowTest::periodCount()
{
    QFETCH(QString, typed);
    QFETCH(int, periods);

    QVERIFY(calculate("1000", "5", typed).isEmpty());
    QCOMPARE(uDStruct::PeriodCount, periods);
    QCOMPARE(m_ui.window->StringGrid1->rowCount(), periods + 2);
    // Row 0 is the header, so period n stands in row n and the total follows in row n + 1. For 999
    // periods that makes 1001 rows.
    QCOMPARE(m_ui.window->StringGrid1->cell(0, periods), QString::number(periods));
}

void WindowTest::gridAfterTwelvePeriods()
{
    QVERIFY(calculate("120", "12", "12").isEmpty());
    const StringGrid *grid = m_ui.window->StringGrid1;
    QVERIFY(grid->isVisible());
    QVERIFY(!m_ui.window->RichEdit1->isVisible());
    QCOMPARE(grid->rowCount(), 14);
    QCOMPARE(GridRow(grid, 0),
             (QStringList{"期数", "还款日期", "月供本金", "月供利息", "月供额", "剩余本金"}));
    QCOMPARE(GridRow(grid, 1),
             (QStringList{"1", "2026年3月20日", "9.46", "1.20", "10.66", "110.54"}));
    // The due day stays the 20th across the turn of the year, and months are written without a
    // leading zero.
    QCOMPARE(GridRow(grid, 10).mid(0, 2), (QStringList{"10", "2026年12月20日"}));
    QCOMPARE(GridRow(grid, 11).mid(0, 2), (QStringList{"11", "2027年1月20日"}));
    QCOMPARE(GridRow(grid, 12).mid(0, 2), (QStringList{"12", "2027年2月20日"}));
    QCOMPARE(grid->cell(5, 12), QStringLiteral("0.00"));
    // The total row leaves the date and the balance empty; 120.00 + 7.94 gives 127.94.
    QCOMPARE(GridRow(grid, 13), (QStringList{"合计", "", "120.00", "7.94", "127.94", ""}));
}

// Puts a longer schedule by the other method between two identical ones. Any cell left over from
// its 26 rows would make the last grid differ from the first.
void WindowTest::gridShrinksWithoutTrace()
{
    QVERIFY(calculate("120", "12", "12").isEmpty());
    const QStringList fresh = GridCells(m_ui.window->StringGrid1);

    QVERIFY(calculate("5000", "7", "24", 1).isEmpty());
    QCOMPARE(m_ui.window->StringGrid1->rowCount(), 26);
    QVERIFY(calculate("120", "12", "12").isEmpty());
    QCOMPARE(m_ui.window->StringGrid1->rowCount(), 14);
    QCOMPARE(GridCells(m_ui.window->StringGrid1), fresh);
}

void WindowTest::tinyNegativeBalanceShowsZero()
{
    // Find a loan whose last balance comes out a hair below zero.
    QString principal;
    for (int yuan = 1000; yuan < 200000 && principal.isEmpty(); yuan += 37) {
        // The calculation takes its input from these shared values, so they are set before each
        // call. The schedule counts from 1, which makes entry 360 the last period.
        uDStruct::Principal = yuan;
        uDStruct::AnnualRate = 4.9L;
        uDStruct::PeriodCount = 360;
        uDStruct::CalcEqualInstalment();
        if (uDStruct::Schedule[360].Remaining < 0)
            principal = QString::number(yuan);
    }
    // Without such a loan the checks below would prove nothing, so the test fails instead of
    // passing idly.
    QVERIFY(!principal.isEmpty());

    QVERIFY(calculate(principal, "4.9", "360").isEmpty());
    // Confirms that the window's own run, starting from typed text, reaches the same negative
    // balance. Otherwise "0.00" could come from a balance that was never below zero.
    QVERIFY(uDStruct::Schedule[360].Remaining < 0);
    QCOMPARE(m_ui.window->StringGrid1->cell(5, 360), QStringLiteral("0.00"));
}

// Each month repays 120 / 12 = 10.00 and the interest follows the balance: 1% of 120 is 1.20 at
// first, 1% of 10 is 0.10 at the end. The interest adds up to 0.10 * (12 + 11 + ... + 1) = 7.80.
void WindowTest::secondMethodDecreases()
{
    QVERIFY(calculate("120", "12", "12", 1).isEmpty());
    QCOMPARE(uDStruct::RepayMethod, 1);
    const StringGrid *grid = m_ui.window->StringGrid1;
    QCOMPARE(GridRow(grid, 1),
             (QStringList{"1", "2026年3月20日", "10.00", "1.20", "11.20", "110.00"}));
    QCOMPARE(GridRow(grid, 12).mid(2), (QStringList{"10.00", "0.10", "10.10", "0.00"}));
    QCOMPARE(GridRow(grid, 13), (QStringList{"合计", "", "120.00", "7.80", "127.80", ""}));
}

// Run with a German locale by the test command (LC_ALL=de_DE.UTF-8).
void WindowTest::decimalCommaLocale()
{
    // The separator comes from the system's locale, which the test does not change itself, so
    // under any other separator it is skipped.
    if (QLocale::system().decimalPoint() != QStringLiteral(","))
        QSKIP("needs a locale whose decimal separator is a comma");

    QCOMPARE(calculate("1200,5", "4.9", "12").size(), 1); // the point is no separator here
    // The same loan as in gridAfterTwelvePeriods, so the same figures must appear, written with
    // commas.
    QVERIFY(calculate("120,0", "12,0", "12").isEmpty());
    QCOMPARE(GridRow(m_ui.window->StringGrid1, 1).mid(2),
             (QStringList{"9,46", "1,20", "10,66", "110,54"}));
    QCOMPARE(GridRow(m_ui.window->StringGrid1, 13).mid(2),
             (QStringList{"120,00", "7,94", "127,94", ""}));
}

// Supplies main(), which creates the application before the test object, since widgets need one.
// The class declares Q_OBJECT inside a source file, so its generated code has to be included after
// the class, as done below.
MIVO_UI_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
