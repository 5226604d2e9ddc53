/*
 * Plays through ordinary use of the loan window: keys, focus, pasting, long figures, dates, and
 * how window and captions fit. A window is opened before each test and closed after it, so no test
 * depends on what another typed. Most tests fill in a small loan, act through simulated keys or
 * clicks, then read the widgets directly. Effects that arrive later are polled for; those that
 * must not happen are given time to show up. Message boxes are answered by a watcher that must be
 * told the answer before the click.
 */
#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "PaintCounter.h"
#include "RichEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

// What a clerk meets in the first hour: keys on the buttons, the focus,
// pasting from a spreadsheet, long figures, the window's size and icon.
class EverydayUseTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these two around each test function, and for those with a table around each
    // row.
    void init();
    void cleanup();

    void windowIconIsCompiledIn();
    void focusShowsOnTheFirstButton();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void enterElsewhereClicksNothing();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void pasteIntoThePeriodBox_data();
    void pasteIntoThePeriodBox();
    void longPasteLeavesTheWindowAtRest();
    void columnWidensForTheLongestFigure();
    void minimumSizeKeepsThePanelInView();
    void windowFitsTheScreen();
    void captionsKeepEveryCharacter();
    void messageBoxesKeepTheirTextsUnderChineseQt();
    void clickAndTypeInADateField();
    void dateFieldsWrap_data();
    void dateFieldsWrap();
    void dateShowsWhole_data();
    void dateShowsWhole();
    void weekdayLeavesWithItsComma_data();
    void weekdayLeavesWithItsComma();
    void weekdayLeavesInEveryLocale();

private:
    // The defaults make a valid loan, so a test names just the values it is about.
    void enterLoan(const QString &principal = QStringLiteral("300000"),
                   const QString &rate = QStringLiteral("4.9"), int periods = 12);

    WindowFixture m_ui;
};

void EverydayUseTest::init()
{
    m_ui.open();
}

void EverydayUseTest::cleanup()
{
    m_ui.close();
}

// The date is fixed, so no result depends on the day the tests run.
void EverydayUseTest::enterLoan(const QString &principal, const QString &rate, int periods)
{
    m_ui.window->LabeledEdit1->setText(principal);
    m_ui.window->LabeledEdit2->setText(rate);
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 12, 22));
}

void EverydayUseTest::windowIconIsCompiledIn()
{
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // A missing resource can still leave an icon object that isn't null, so the size is asked for
    // as well.
    QVERIFY(icon.availableSizes().contains(QSize(48, 48)));
    // An icon doesn't enlarge its pictures, so the full 48 pixels prove that one of that size or
    // larger was loaded.
    QCOMPARE(icon.pixmap(48, 48).size(), QSize(48, 48));
}

void EverydayUseTest::focusShowsOnTheFirstButton()
{
    QCOMPARE(QApplication::focusWidget(), m_ui.window->Button1);
    // Styles draw the focus frame only after keyboard navigation, which
    // this flag stands for.
    QTRY_VERIFY(m_ui.window->testAttribute(Qt::WA_KeyboardFocusChange));
}

// Return and the keypad's Enter are different keys in Qt, so both are tried.
void EverydayUseTest::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("试算, Return") << "Button1" << int(Qt::Key_Return);
    QTest::newRow("试算, keypad Enter") << "Button1" << int(Qt::Key_Enter);
    QTest::newRow("打印, Return") << "Button2" << int(Qt::Key_Return);
    QTest::newRow("退出, Return") << "Button3" << int(Qt::Key_Return);
}

void EverydayUseTest::enterClicksTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    enterLoan();
    auto *target = m_ui.window->findChild<QPushButton *>(button);
    QVERIFY(target);
    // A default button would take Enter from anywhere in the window. Checked before and after the
    // key, this shows that the click comes from the focus alone.
    QVERIFY(!target->isDefault());
    target->setFocus();
    // Printing asks for confirmation first. Answering No still leaves the text view on show, which
    // is checked below, and nothing is printed.
    if (button == QStringLiteral("Button2"))
        m_ui.boxes->expect({QMessageBox::No});
    // A real keypad Enter carries this modifier, so the simulated one does too.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);

    // Each button is known by its effect: the first shows the grid, the second the text view, the
    // third closes the window.
    if (button == QStringLiteral("Button1"))
        QTRY_VERIFY(m_ui.window->StringGrid1->isVisible());
    else if (button == QStringLiteral("Button2"))
        QTRY_VERIFY(m_ui.window->RichEdit1->isVisible());
    else
        QTRY_VERIFY(!m_ui.window->isVisible());
    QVERIFY(!target->isDefault());
}

void EverydayUseTest::enterElsewhereClicksNothing()
{
    enterLoan();
    m_ui.window->LabeledEdit1->setFocus();
    QTest::keyClick(m_ui.window->LabeledEdit1, Qt::Key_Return);
    // Polling would succeed at once for something that must not happen, so the test waits a fixed
    // time for a late click to show itself.
    QTest::qWait(300);
    QVERIFY(!m_ui.window->StringGrid1->isVisible());
    QVERIFY(!m_ui.window->RichEdit1->isVisible());
}

// A spreadsheet puts a line end after a copied cell, and several cells come as several lines. The
// first line must remain, without its line end.
void EverydayUseTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("kept");
    QTest::newRow("principal, spreadsheet cell") << "LabeledEdit1"
                                                 << "500000\n"
                                                 << "500000";
    QTest::newRow("principal, Windows line end") << "LabeledEdit1"
                                                 << "500000\r\n"
                                                 << "500000";
    QTest::newRow("principal, two cells") << "LabeledEdit1"
                                          << "500000\n600000"
                                          << "500000";
    QTest::newRow("rate, spreadsheet cell") << "LabeledEdit2"
                                            << "4.9\n"
                                            << "4.9";
    QTest::newRow("rate, one line") << "LabeledEdit2"
                                    << "4.9"
                                    << "4.9";
}

void EverydayUseTest::pasteKeepsTheFirstLine()
{
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(QString, kept);
    enterLoan();
    auto *edit = m_ui.window->findChild<LabeledEdit *>(box);
    QVERIFY(edit);
    // The box holds the loan's value, and the paste would otherwise be inserted into it.
    edit->clear();
    edit->setFocus();
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), kept);

    // What was pasted is what is calculated.
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    // The grid appears when the calculation is accepted, so a stray line end in the box would show
    // up here.
    QVERIFY(m_ui.window->StringGrid1->isVisible());
}

// The box starts at 100, so a row that expects 100 means the paste was refused as a whole. 12a
// must not leave 12 behind.
void EverydayUseTest::pasteIntoThePeriodBox_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "24"
                            << "24";
    QTest::newRow("full-width digits refused") << "１２"
                                               << "100";
    QTest::newRow("line break refused") << "24\n"
                                        << "100";
    QTest::newRow("letters refused") << "12a"
                                     << "100";
}

void EverydayUseTest::pasteIntoThePeriodBox()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    SpinEdit *spin = m_ui.window->SpinEdit1;
    spin->setFocus();
    // With the text selected, an accepted paste replaces it: 24 gives 24, not digits added to 100.
    spin->selectAll();
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(spin->text(), shown);
    // Leaving the box changes nothing more.
    m_ui.window->LabeledEdit1->setFocus();
    // Leaving a spin box makes it interpret its text again, which could still alter a value that
    // looked right.
    QCOMPARE(spin->text(), shown);
}

void EverydayUseTest::longPasteLeavesTheWindowAtRest()
{
    // Each paint of the box measures all of its text; a blinking cursor would
    // repaint it on and on.
    QStyleHints *hints = QGuiApplication::styleHints();
    // The flash time belongs to the whole application, so it is kept here and put back at the end
    // for the other tests.
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(400);
    enterLoan();
    LabeledEdit *rate = m_ui.window->LabeledEdit2;
    // Leading zeros make the text very long without changing its value, so it is still a rate of
    // 4.9.
    const QString pasted = QString(300000, u'0') + QStringLiteral("4.9");
    rate->clear();
    rate->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rate->text(), pasted);
    // Paints caused by the paste itself are done before counting begins.
    QCoreApplication::processEvents();

    PaintCounter paints;
    rate->installEventFilter(&paints);
    QTest::qWait(1000);
    // With a flash time of 400 ms a blinking cursor would have repainted the box several times in
    // this second.
    QCOMPARE(paints.count, 0);
    // The rate is read whole.
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    QVERIFY(m_ui.window->StringGrid1->isVisible());

    // Back in a box of ordinary length, the cursor blinks again.
    QCOMPARE(hints->cursorFlashTime(), 400);
    rate->setFocus();
    // While the long text has the focus, blinking is switched off by a flash time of 0.
    QCOMPARE(hints->cursorFlashTime(), 0);
    rate->setText(QStringLiteral("4.9"));
    // The change of text alone must bring blinking back, as the focus stays where it is.
    QCOMPARE(hints->cursorFlashTime(), 400);
    paints.count = 0;
    QTest::qWait(1000);
    // The flash time covers on and off together, so the cursor changes about every 200 ms, near
    // five times in a second. Asking for three leaves room on a slow machine.
    QVERIFY2(paints.count >= 3, qPrintable(QString::number(paints.count)));
    hints->setCursorFlashTime(flashTime);
}

void EverydayUseTest::columnWidensForTheLongestFigure()
{
    // The total payment of the largest loan at the highest rate needs 13
    // characters, more than the 100 pixels its column starts at.
    enterLoan(QStringLiteral("999999999"), QStringLiteral("99"), 12);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    StringGrid *grid = m_ui.window->StringGrid1;
    // The column comes first, then the row. With 12 periods the totals stand in row 13.
    const QString total = grid->cell(4, 13);
    QCOMPARE(total, QStringLiteral("1613026784.92"));
    const int needed = QFontMetrics(grid->font()).horizontalAdvance(total) + 2;
    QVERIFY2(grid->colWidth(4) >= needed, qPrintable(QString::number(grid->colWidth(4))));
    // The header doesn't count the grid's column 0, so its section 3 is column 4.
    QCOMPARE(grid->horizontalHeader()->sectionSize(3), grid->colWidth(4));

    // Dragged wider it stays; dragged narrower it springs back.
    grid->horizontalHeader()->resizeSection(3, 300);
    QCOMPARE(grid->horizontalHeader()->sectionSize(3), 300);
    grid->horizontalHeader()->resizeSection(3, 40);
    // The width is put right after the drag has been reported, not necessarily inside the call, so
    // it is polled for.
    QTRY_VERIFY(grid->horizontalHeader()->sectionSize(3) >= needed);

    // A smaller schedule goes back to the starting widths.
    enterLoan(QStringLiteral("1000"), QStringLiteral("4.9"), 12);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    // The column must shrink again, not just grow with the largest loan seen so far.
    QCOMPARE(grid->colWidth(4), 100);
}

void EverydayUseTest::minimumSizeKeepsThePanelInView()
{
    Tfrm_mivo *window = m_ui.window.get();
    // Qt raises the request to the minimum size, so this leaves the window as small as it can be.
    window->resize(10, 10);
    QVERIFY(window->width() >= Tfrm_mivo::PanelWidth + 100);
    const QRect client = window->rect();
    for (QWidget *control : window->Panel1->findChildren<QWidget *>()) {
        // Controls that are hidden on purpose take no room and are not measured.
        if (!control->isVisibleTo(window->Panel1))
            continue;
        // A control's own position is relative to its parent, which may be nested in the panel, so
        // it is converted to the window's coordinates first.
        const QRect placed(control->mapTo(window, QPoint(0, 0)), control->size());
        QVERIFY2(client.contains(placed), qPrintable(control->objectName()));
    }
    QVERIFY(window->StringGrid1->geometry().width() >= 100);
}

void EverydayUseTest::windowFitsTheScreen()
{
    // The whole window, title bar and borders too, is on the screen; where
    // it fits as it starts, it stays at its place and size.
    Tfrm_mivo fresh;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // The borders add 8 pixels to the width and 27 to the height, so 889 by 453 takes up 897 by
    // 480 on the screen.
    const QRect outer = QRect(fresh.pos(), fresh.size()).adjusted(0, 0, 8, 27);
    QVERIFY2(room.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(outer.x())
                                                  .arg(outer.y())
                                                  .arg(outer.width())
                                                  .arg(outer.height())));
    if (room.contains(QRect(88, 126, 897, 480))) {
        QCOMPARE(fresh.pos(), QPoint(88, 126));
        QCOMPARE(fresh.size(), QSize(889, 453));
    } else {
        // The window may shrink but not below its minimum. On a screen with 800 by 600 available,
        // the width becomes min(889, 792) = 792 and the height stays min(453, 573) = 453.
        QVERIFY(fresh.width() >= fresh.minimumWidth());
        QVERIFY(fresh.height() >= fresh.minimumHeight());
        // Shrunk only where it must be.
        QCOMPARE(fresh.width(), std::min(889, room.width() - 8));
        QCOMPARE(fresh.height(), std::min(453, room.height() - 27));
    }
}

void EverydayUseTest::captionsKeepEveryCharacter()
{
    // Which font the captions got: the test runs with each the package allows.
    qInfo("captions in %s", qPrintable(QFontInfo(m_ui.window->Label1->font()).family()));
    QWidget *panel = m_ui.window->Panel1;
    const QList<QLabel *> captions = panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    // Without enough captions the loop below would have little or nothing to check and would pass.
    QVERIFY(captions.size() >= 5);
    for (const QLabel *caption : captions) {
        // The ink is where the glyphs really are, which can differ from the label's box. Its
        // vertical position counts from the baseline, so just left and right are used below.
        const QRect ink = QFontMetrics(caption->font())
                              .boundingRect(caption->text())
                              .translated(caption->contentsRect().topLeft() + caption->pos());
        // The label's own top stands in for the vertical position, so this asks only whether the
        // ink's left edge lies within the label.
        QVERIFY2(QRect(caption->pos(), caption->size()).contains(ink.left(), caption->y()) ||
                     caption->text().isEmpty(),
                 qPrintable(caption->text()));
        // No control painted over a caption hides any of its ink.
        for (const QWidget *control : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<const QLabel *>(control) || !control->isVisibleTo(panel))
                continue;
            const QRect over = control->geometry();
            // Controls above or below the caption cannot cover it, so just those that overlap it
            // vertically count.
            const bool sameRow = over.top() < caption->geometry().bottom() &&
                                 over.bottom() > caption->geometry().top();
            // The ink has to end before the control begins or begin after it ends. A shared pixel
            // column is a failure.
            QVERIFY2(!sameRow || ink.right() < over.left() || ink.left() > over.right(),
                     qPrintable(QStringLiteral("%1 under %2: ink to %3, control from %4")
                                    .arg(caption->text(), control->objectName())
                                    .arg(ink.right())
                                    .arg(over.left())));
        }
    }
}

void EverydayUseTest::messageBoxesKeepTheirTextsUnderChineseQt()
{
    // Qt's own texts are Chinese now ...
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("粘贴(&P)"));

    // ... the boxes of the window keep theirs.
    m_ui.boxes->expect({QMessageBox::Ok});
    // No loan has been entered, so calculating brings up the error box.
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].buttons, QStringList{QStringLiteral("OK")});

    // The entries must be valid now, or printing would not get as far as its question.
    enterLoan();
    m_ui.boxes->expect({QMessageBox::No});
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Confirm"));
    // The ampersands mark the shortcut letters and are part of the text compared.
    QCOMPARE(boxes[0].buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

void EverydayUseTest::clickAndTypeInADateField()
{
    DateTimePicker *picker = m_ui.window->DateTimePicker1;
    picker->setDate(QDate(2026, 12, 22));
    // Click on the middle of the day's text, wherever the format puts it.
    QLineEdit *edit = picker->findChild<QLineEdit *>();
    QVERIFY(edit);
    const QString shown = edit->text();
    // Neither 2026 nor the month 12 contains 22, so the first match is the day.
    const qsizetype day = shown.indexOf(QStringLiteral("22"));
    QVERIFY(day >= 0);
    const QFontMetrics metrics(edit->font());
    // The text starts 2 pixels in, after the frame.
    const int x = 4 + metrics.horizontalAdvance(shown.left(day)) +
                  metrics.horizontalAdvance(QStringLiteral("2"));
    // The width of the text before the day plus one digit leads between the two digits of 22, well
    // inside the field.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    QCOMPARE(picker->currentSection(), QDateTimeEdit::DaySection);
    // Both digits must go into the day: 1 is taken as a beginning, and 0 completes it to 10.
    QTest::keyClicks(picker, QStringLiteral("10"));
    QCOMPARE(picker->date(), QDate(2026, 12, 10));
}

// A field turns over by itself and leaves the others alone: December up gives January of the same
// year, 2026, not 2027. The day wraps at the length of its month, so the 1st of November goes down
// to the 30th.
void EverydayUseTest::dateFieldsWrap_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("after");
    QTest::newRow("December up to January")
        << QDate(2026, 12, 22) << int(QDateTimeEdit::MonthSection) << int(Qt::Key_Up)
        << QDate(2026, 1, 22);
    QTest::newRow("January down to December")
        << QDate(2026, 1, 22) << int(QDateTimeEdit::MonthSection) << int(Qt::Key_Down)
        << QDate(2026, 12, 22);
    QTest::newRow("31st up to the 1st") << QDate(2026, 12, 31) << int(QDateTimeEdit::DaySection)
                                        << int(Qt::Key_Up) << QDate(2026, 12, 1);
    QTest::newRow("1st down to the 30th of November")
        << QDate(2026, 11, 1) << int(QDateTimeEdit::DaySection) << int(Qt::Key_Down)
        << QDate(2026, 11, 30);
}

void EverydayUseTest::dateFieldsWrap()
{
    QFETCH(QDate, start);
    QFETCH(int, section);
    QFETCH(int, key);
    QFETCH(QDate, after);
    DateTimePicker *picker = m_ui.window->DateTimePicker1;
    picker->setDate(start);
    picker->setFocus();
    // The section is chosen after the focus is set, because receiving the focus can select a
    // section of its own.
    picker->setCurrentSection(QDateTimeEdit::Section(section));
    QTest::keyClick(picker, Qt::Key(key));
    QCOMPARE(picker->date(), after);
}

void EverydayUseTest::dateShowsWhole_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("month");
    // Month names differ in length between languages and months, so all 12 are tried in each of
    // the four locales, 48 rows in all.
    for (const char *locale : {"zh_CN", "en_US", "de_DE", "C"}) {
        for (int month = 1; month <= 12; ++month)
            QTest::addRow("%s, month %d", locale, month) << QString::fromLatin1(locale) << month;
    }
}

void EverydayUseTest::dateShowsWhole()
{
    QFETCH(QString, locale);
    QFETCH(int, month);
    DateTimePicker *picker = m_ui.window->DateTimePicker1;
    picker->setLocale(QLocale(locale));
    picker->setDate(QDate(2026, month, 22));
    const QLineEdit *edit = picker->findChild<QLineEdit *>();
    const QString text = edit->text();
    QVERIFY(text.contains(QStringLiteral("2026")));
    QVERIFY(text.contains(QStringLiteral("22")));
    // The text has to fit without the font becoming smaller than 12 pixels.
    QVERIFY(edit->font().pixelSize() >= 12);
    const int width = QFontMetrics(edit->font()).horizontalAdvance(text);
    // Compares the text's width with the room the picker reports for it, so a date that would be
    // cut off fails here.
    QVERIFY2(width <= picker->textRoom(), qPrintable(QStringLiteral("%1: %2 px at %3 px, room %4")
                                                         .arg(text)
                                                         .arg(width)
                                                         .arg(edit->font().pixelSize())
                                                         .arg(picker->textRoom())));
    // The box keeps its place and size.
    QCOMPARE(picker->geometry(), QRect(87, 87, 122, 24));
}

void EverydayUseTest::weekdayLeavesWithItsComma_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"ar_EG", "en_US", "de_DE", "zh_CN", "fr_FR"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void EverydayUseTest::weekdayLeavesWithItsComma()
{
    QFETCH(QString, locale);
    DateTimePicker *picker = m_ui.window->DateTimePicker1;
    picker->setLocale(QLocale(locale));
    const QString format = picker->displayFormat();
    // In a format, ddd and dddd are the weekday's short and long name, and this finds both. The
    // day of the month is d or dd and stays.
    QVERIFY2(!format.contains(QStringLiteral("ddd")), qPrintable(format));
    QVERIFY2(!format.front().isSpace() && !format.front().isPunct(), qPrintable(format));
    // The end is checked for blanks and for the Latin and Arabic comma alone, since other marks
    // there may belong to the date.
    QVERIFY2(!format.back().isSpace() && format.back() != u',' && format.back() != u'،',
             qPrintable(format));
}

// In every locale Qt knows, the date box drops the day of the week as the
// pattern says: a separator, spaces, "ddd" or "dddd", spaces, a separator
// and spaces, wherever they stand; nothing else.
void EverydayUseTest::weekdayLeavesInEveryLocale()
{
    const QRegularExpression weekday(QStringLiteral("[,，、،]?\\s*dddd?\\s*[,，、،]?\\s*"));
    DateTimePicker *picker = m_ui.window->DateTimePicker1;
    int formats = 0;
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        picker->setLocale(locale);
        // The locale's own long format is the starting point, so the expectation follows whatever
        // data Qt brings.
        QString expected = locale.dateFormat(QLocale::LongFormat);
        // From "dddd, MMMM d, yyyy" the match takes the weekday with its comma and blank and
        // leaves "MMMM d, yyyy"; the second comma touches no weekday and stays.
        expected.replace(weekday, QString());
        QCOMPARE(picker->displayFormat(), expected.trimmed());
        ++formats;
    }
    // Makes sure the loop really went through Qt's list of locales and not an empty or tiny one.
    QVERIFY(formats > 100);
}

MIVO_UI_TEST_MAIN(EverydayUseTest)
#include "EverydayUseTest.moc"
