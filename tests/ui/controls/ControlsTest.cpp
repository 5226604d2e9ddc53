#include "DateTimePicker.h"
#include "Fonts.h"
#include "LabeledEdit.h"
#include "MessageBoxes.h"
#include "ModalBoxWatcher.h"
#include "PaintCounter.h"
#include "PlainText.h"
#include "QDateDays.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "UiTestMain.h"
#include "base/OleDate.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Types text key by key, also characters QTest's key clicks cannot name.
void TypeText(QWidget *widget, const QString &text)
{
    // The key code is 0, so the event's text alone carries the character. sendEvent delivers
    // before it returns, which is why the events can live on the stack. The loop goes by UTF-16
    // unit, so a character outside the basic plane would arrive as two halves.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// The thin control layer on Qt, each piece as the window relies on it.
class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: a _data slot must be called exactly like its test plus
    // the suffix, or the test runs without rows.
    void spinEditTyping_data();
    void spinEditTyping();
    void spinEditClampsOnLeaving_data();
    void spinEditClampsOnLeaving();
    void spinEditStepsWithinBounds();

    void labeledEditKeepsItsLabelBeside();
    void stringGridCells();
    void stringGridFilledFromUtf8();
    void songFontIsDoubleWidthForChinese();
    void cellTextIsDrawnAsTheTextLayoutDraws_data();
    void cellTextIsDrawnAsTheTextLayoutDraws();
    void reportLinesAreWrittenAsTheTextLayoutWritesThem();
    void gridRepaintsOnActivationOnlyWhereColoursChange();

    void confirmationBox_data();
    void confirmationBox();
    void errorBox();
    void datesReadAsTheEnginesCountThem();

private:
    // Both pointers are unset until makeSpin fills them. The widgets they point to are children of
    // window, which deletes them when the fixture goes out of scope.
    struct SpinFixture
    {
        QWidget window;
        SpinEdit *spin;
        QPushButton *other;
    };
    static void makeSpin(SpinFixture &fixture);
};

// A date the clerk picks or types is the day the engines count and write:
// its day number counted from 30 December 1899 (Julian day 2415019), its text
// the one the schedules write, over the whole range the boxes take.
void ControlsTest::datesReadAsTheEnginesCountThem()
{
    constexpr qint64 OleEpochJulianDay = 2415019;
    QCOMPARE(DayNumber(QDate(1899, 12, 30)), 0.0);
    QCOMPARE(TypedDateEdit::dateText(QDate(2021, 7, 7)), QStringLiteral("2021年7月7日"));
    for (QDate date = TypedDateEdit::minimumDate(); date <= TypedDateEdit::maximumDate();
         date = date.addDays(37)) {
        const TDateTime day = DayNumber(date);
        QCOMPARE(day, TDateTime(date.toJulianDay() - OleEpochJulianDay));
        QCOMPARE(DateTimePicker::toDateTime(date), day);
        QCOMPARE(TypedDateEdit::dateText(date), QString::fromStdString(DateText(day)));
    }
}

// Leaves the spin box focused and empty, with range 1 to 999 and room for three characters. The
// text has to be cleared at the end: the "100" from setValue already fills all three places, so
// typed characters could find no room.
void ControlsTest::makeSpin(SpinFixture &f)
{
    f.spin = new SpinEdit(&f.window);
    f.spin->setRange(1, 999);
    f.spin->setMaxLength(3);
    f.spin->setValue(100);
    f.other = new QPushButton(QStringLiteral("other"), &f.window);
    f.other->move(0, 40);
    f.window.show();
    f.window.activateWindow();
    // Keyboard focus takes effect only in an active window, so setFocus has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.spin->setFocus();
    f.spin->selectAll();
    QTest::keyClick(f.spin, Qt::Key_Delete);
}

void ControlsTest::spinEditTyping_data()
{
    // Column names and types must match the QFETCH lines of the test, since they are looked up by
    // name at run time.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits") << "12"
                            << "12";
    QTest::newRow("letters refused") << "1a2"
                                     << "12";
    QTest::newRow("space refused") << "1 2"
                                   << "12";
    QTest::newRow("signs allowed") << "+-1"
                                   << "+-1";
    QTest::newRow("decimal point allowed") << "1.5"
                                           << "1.5";
    // A refused character is dropped and typing goes on, so the digits on either side of it join:
    // "1,5" leaves "15".
    QTest::newRow("comma refused where the point separates") << "1,5"
                                                             << "15";
    QTest::newRow("at most three characters") << "12345"
                                              << "123";
    // This row is the reason for TypeText, as the character has no key of its own.
    QTest::newRow("Chinese refused") << "一2"
                                     << "2";
}

void ControlsTest::spinEditTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    SpinFixture f;
    makeSpin(f);
    TypeText(f.spin, typed);
    // The text is compared, not the value, because typing filters single characters only: "+-1"
    // may stand here though it is no number. The range comes into play when the field is left.
    QCOMPARE(f.spin->text(), shown);

    // Enter is refused too: the text stays as typed.
    QTest::keyClick(f.spin, Qt::Key_Return);
    QCOMPARE(f.spin->text(), shown);
}

void ControlsTest::spinEditClampsOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<int>("value");

    QTest::newRow("in range stays") << "42"
                                    << "42" << 42;
    QTest::newRow("zero to the minimum") << "0"
                                         << "1" << 1;
    // -7 is an integer but lies below the range of 1 to 999, so both text and value become 1.
    QTest::newRow("negative to the minimum") << "-7"
                                             << "1" << 1;
    // Reads as 0, which is below the minimum just as a plain "0" is.
    QTest::newRow("minus zero") << "-0"
                                << "1" << 1;
    // Reads as 5, which is in range, so the text is left alone and keeps its sign.
    QTest::newRow("plus sign in range") << "+5"
                                        << "+5" << 5;
    // What is not an integer reads as the minimum, and then shows it too.
    QTest::newRow("fraction shows the minimum") << "5.5"
                                                << "1" << 1;
    QTest::newRow("blank shows the minimum") << ""
                                             << "1" << 1;
    QTest::newRow("lone sign shows the minimum") << "-"
                                                 << "1" << 1;
}

void ControlsTest::spinEditClampsOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownAfter);
    QFETCH(int, value);

    SpinFixture f;
    makeSpin(f);
    // For the blank row this sends no keys, and the field stays as empty as makeSpin left it.
    QTest::keyClicks(f.spin, typed);
    // The click moves the focus to the button, and losing the focus is what makes the spin box
    // settle its text. The button sits at y = 40, away from the spin box, so that the click
    // reaches it.
    QTest::mouseClick(f.other, Qt::LeftButton);
    QVERIFY(!f.spin->hasFocus());
    QCOMPARE(f.spin->text(), shownAfter);
    QCOMPARE(f.spin->value(), value);
}

void ControlsTest::spinEditStepsWithinBounds()
{
    SpinFixture f;
    makeSpin(f);
    QTest::keyClicks(f.spin, QStringLiteral("998"));
    // The first step goes from 998 to 999, the second meets the upper bound and changes nothing.
    // Below, 2 steps down to 1 and stays there in the same way.
    QTest::keyClick(f.spin, Qt::Key_Up);
    QCOMPARE(f.spin->value(), 999);
    QTest::keyClick(f.spin, Qt::Key_Up);
    QCOMPARE(f.spin->text(), QStringLiteral("999"));

    f.spin->setValue(2);
    QTest::keyClick(f.spin, Qt::Key_Down);
    QTest::keyClick(f.spin, Qt::Key_Down);
    QCOMPARE(f.spin->text(), QStringLiteral("1"));

    // Stepping from text that is no integer starts from the minimum.
    f.spin->selectAll();
    // The selection makes the first key replace the "1" left from before. "1.5" then counts as the
    // minimum, 1, and one step up gives 2.
    QTest::keyClicks(f.spin, QStringLiteral("1.5"));
    QTest::keyClick(f.spin, Qt::Key_Up);
    QCOMPARE(f.spin->text(), QStringLiteral("2"));
}

void ControlsTest::labeledEditKeepsItsLabelBeside()
{
    QWidget parent;
    auto *edit = new LabeledEdit(&parent);
    edit->setFont(SongFont(16));
    edit->setGeometry(88, 24, 97, 24);
    edit->setLabelText(QStringLiteral("本金："));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QLabel *label = edit->editLabel();
    // The label is a sibling of the edit, not its child: it lies outside the edit's rectangle,
    // where a child would be clipped away.
    QCOMPARE(label->parentWidget(), &parent);
    QCOMPARE(label->buddy(), edit);
    // QRect::right() is the last pixel inside, left + width - 1, so adding 1 gives the label's
    // outer edge. From there LabelSpacing must lead exactly to the edit's left side at 88.
    QCOMPARE(label->geometry().right() + 1 + LabeledEdit::LabelSpacing, 88);
    QCOMPARE(label->geometry().center().y(), edit->geometry().center().y());

    // The label has to follow a move by itself, as nothing here tells it to.
    edit->move(120, 60);
    QCOMPARE(label->geometry().right() + 1 + LabeledEdit::LabelSpacing, 120);
}

void ControlsTest::stringGridCells()
{
    // Cells are addressed as column, then row, and both counts include the fixed ones. The model
    // leaves these out, so its indexes are one lower: cell (1, 0) is horizontal header 0, and the
    // 120 pixels given to column 2 show up as section 1.
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setColWidth(0, 50);
    grid.setColWidth(2, 120);
    grid.setCell(0, 0, QStringLiteral("corner"));
    grid.setCell(1, 0, QStringLiteral("head"));
    grid.setCell(0, 1, QStringLiteral("side"));
    grid.setCell(2, 2, QStringLiteral("cell"));

    QCOMPARE(grid.cell(0, 0), QStringLiteral("corner"));
    QCOMPARE(grid.cell(2, 2), QStringLiteral("cell"));
    QCOMPARE(grid.cell(5, 5), QString()); // outside reads empty, never crashes
    grid.setCell(5, 5, QStringLiteral("ignored"));

    // The fixed row and column are the view's headers; they keep their sizes
    // when the rows change.
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("head"));
    QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("side"));
    grid.setRowCount(1001);
    QCOMPARE(grid.rowCount(), 1001);
    QCOMPARE(grid.verticalHeader()->width(), 50);
    QCOMPARE(grid.horizontalHeader()->sectionSize(1), 120);
    QCOMPARE(grid.cell(2, 2), QStringLiteral("cell"));
    // Rows 0 and 1 remain, so the text in row 2 is gone, while column widths do not depend on the
    // rows and must survive.
    grid.setRowCount(2);
    QCOMPARE(grid.cell(2, 2), QString());
    QCOMPARE(grid.horizontalHeader()->sectionSize(1), 120);
}

// A grid filled from UTF-8 texts in one go reads as one filled cell by
// cell, and what it hands out outlives the next fill (the sanitizer build
// would catch a text read after its storage went).
void ControlsTest::stringGridFilledFromUtf8()
{
    StringGrid grid;
    std::vector<std::string> texts = {"期数", "还款日期", "", "1", "2027年1月20日", "4652.13"};
    // The texts run row by row through 3 columns and 2 rows: cell (1, 1) is text 1 * 3 + 1 = 4,
    // the date. The views point into the caller's strings, which for a braced argument last only
    // until the call ends, so the grid may not go on relying on them.
    const auto fill = [&grid](const std::vector<std::string> &cells) {
        grid.setCells(3, 2, std::vector<std::string_view>(cells.begin(), cells.end()));
    };
    fill(texts);
    QCOMPARE(grid.cell(1, 0), QStringLiteral("还款日期"));
    QCOMPARE(grid.cell(2, 0), QString());
    QCOMPARE(grid.cell(1, 1), QStringLiteral("2027年1月20日"));
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("还款日期"));
    // Model index takes row before column: (0, 1) is grid cell (2, 1), the last text.
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("4652.13"));
    // The widest text sets its column's width, as with any fill.
    QVERIFY(grid.horizontalHeader()->sectionSize(0) >=
            QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("2027年1月20日")));

    // One text is taken from the grid and one from the model before the next fill replaces their
    // cells. Both must still read the same afterwards.
    const QString held = grid.cell(1, 1);
    const QVariant shown = grid.model()->index(0, 0).data();
    fill({"a", "b", "c", "d", "e", "f"});
    // Read here, in instrumented code, where a freed text would be caught.
    const auto read = [](const QString &text) {
        return std::u16string(reinterpret_cast<const char16_t *>(text.constData()),
                              std::size_t(text.size()));
    };
    QVERIFY(read(held) == u"2027年1月20日");
    QVERIFY(read(shown.toString()) == u"2027年1月20日");
    QCOMPARE(grid.cell(2, 1), QStringLiteral("f"));

    // Cells change one by one and the grid grows and shrinks as before.
    grid.setCell(1, 1, QStringLiteral("x"));
    // The grid grows from two rows to three: the old cells keep their texts and the new row starts
    // empty.
    grid.setRowCount(3);
    QCOMPARE(grid.cell(1, 1), QStringLiteral("x"));
    QCOMPARE(grid.cell(2, 1), QStringLiteral("f"));
    QCOMPARE(grid.cell(2, 2), QString());
    grid.setCells(1, 1, QStringList{QStringLiteral("only")});
    QCOMPARE(grid.cell(0, 0), QStringLiteral("only"));
    // Fewer texts than cells leave the rest empty.
    fill({"期数"});
    // The fill has set the size back from 1 by 1 to 3 by 2, so cell (2, 1) is inside the grid and
    // reads empty for want of a text, not for being out of range.
    QCOMPARE(grid.cell(0, 0), QStringLiteral("期数"));
    QCOMPARE(grid.cell(2, 1), QString());
}

void ControlsTest::songFontIsDoubleWidthForChinese()
{
    // The report's columns line up only if each Chinese character is exactly
    // two ASCII characters wide.
    const QFont song = SongFont(16);
    const QFontMetrics metrics(song);
    const int ascii = metrics.horizontalAdvance(QStringLiteral("0"));
    QCOMPARE(ascii, 8);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("M")), ascii);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral(" ")), ascii);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("期")), 2 * ascii);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("（")), 2 * ascii);
    // Five and four spaces plus two Chinese characters make 9 + 2 * 2 = 13 columns, or 104 pixels,
    // the same as thirteen spaces.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("     合计    ")),
             metrics.horizontalAdvance(QStringLiteral("             ")));
}

void ControlsTest::cellTextIsDrawnAsTheTextLayoutDraws_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("cell");
    // The narrow cell cuts long texts at the side and the low one cuts them at the bottom, so
    // clipping is tested in both directions.
    const QSize wide(160, 24), narrow(40, 24), low(160, 12);
    // The grids' own texts, set from the glyphs; some cut by their cell.
    for (const QString &text :
         {QStringLiteral("999"), QStringLiteral("4652.13"), QStringLiteral("-901.50"),
          QStringLiteral("1,234,567.89"), QStringLiteral("2110年3月20日"),
          QStringLiteral("月供合计"), QStringLiteral("（4652.13）"), QStringLiteral("3.30%"),
          QStringLiteral("4天×5.63%＋26天×5.28%"), QStringLiteral("2023/01/27 12:00")}) {
        // The size is part of the row name because each text occurs once per size.
        for (const QSize &cell : {wide, narrow, low})
            QTest::addRow("%s in %dx%d", qPrintable(text), cell.width(), cell.height())
                << text << cell;
    }
    // Texts left to the text layout: letters kern and join, a sign the
    // fonts lack, a tab.
    for (const QString &text : {QStringLiteral("AV To ffi"), QStringLiteral("自行添加 LPR"),
                                QStringLiteral("€ 5"), QStringLiteral("a\tb")})
        QTest::addRow("%s", qPrintable(text)) << text << wide;
}

// Figures, dates and Chinese set from their glyphs come out exactly as the
// text layout would draw them, clipped to their cell the same way.
void ControlsTest::cellTextIsDrawnAsTheTextLayoutDraws()
{
    QFETCH(QString, text);
    QFETCH(QSize, cell);
    for (const QFont &font : {SongFont(16), SongFont(12), SansSerifFont(11)}) {
        // The cell lies off the origin and inside a larger image, so both a misplaced text and a
        // stroke beyond the cell would change pixels.
        const QRect rect(QPoint(3, 5), cell);
        QImage expected(200, 40, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QImage drawn = expected;
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setClipRect(rect);
            // The text starts 2 pixels in from the left and top, while the clip is the whole cell.
            // DrawCellText gets the same 2 as its margin but no clip on its painter, so it must do
            // the clipping itself.
            painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
        }
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            DrawCellText(&painter, rect, 2, text);
        }
        QVERIFY2(drawn == expected, qPrintable(font.family()));
    }
}

// A report's lines set from their glyphs make the same PDF, byte for byte,
// and the same pixels as the text layout makes of them.
void ControlsTest::reportLinesAreWrittenAsTheTextLayoutWritesThem()
{
    const QStringList lines = {
        QStringLiteral("中国Zelvane银行按揭贷款还款方案"), // letters: through the layout
        QStringLiteral("第 1 页／共 3 页"),
        QStringLiteral("期数  还款日期        月供本金    月供利息    月供额      剩余本金"),
        QStringLiteral(" 999  2110年3月20日    4652.13     -901.50    5307.27  1,234,567.89"),
        QStringLiteral("合计（4652.13）：  30天×4.90%"),
    };
    // The report's font at its own size and at sizes fitted to narrower
    // paper.
    QFont font = SongFont(16);
    // The lambda holds font by reference, so the sizes set in the loop further down reach it
    // without being passed.
    const auto write = [&](bool fromGlyphs) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            // The inner scope ends the painter first and the writer after it, which completes the
            // document. Only then is the buffer read.
            QPdfWriter writer(&pdf);
            writer.setResolution(1200);
            QPainter painter(&writer);
            painter.setFont(font);
            // Metrics taken for the writer are in its own units at 1200 dots per inch. Screen
            // metrics would set the lines far too close together.
            const QFontMetricsF metrics(painter.font(), &writer);
            qreal y = 0;
            for (const QString &line : lines) {
                const QPointF baseline(0, y + metrics.ascent());
                if (fromGlyphs)
                    DrawTextLine(&painter, baseline, line);
                else
                    painter.drawText(baseline, line);
                y += metrics.lineSpacing();
            }
        }
        // What differs between any two files: when each was made.
        QByteArray bytes = pdf.data();
        // Cuts from the key through the closing bracket: with the key at 100 and the bracket at
        // 130, 130 + 1 - 100 = 31 bytes go. Left in, the time would make two equal documents
        // differ whenever the second changed between them.
        const qsizetype date = bytes.indexOf("/CreationDate (");
        if (date >= 0)
            bytes.remove(date, bytes.indexOf(')', date) + 1 - date);
        return bytes;
    };
    for (const qreal points : {9.0, 8.3, 10.75}) {
        font.setPointSizeF(points);
        QCOMPARE(write(true), write(false));
    }

    const auto paint = [&](bool fromGlyphs) {
        QImage image(720, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(SongFont(16));
        for (int row = 0; row < lines.size(); ++row) {
            // Five lines at a distance of 28 put the last baseline at 20 + 28 * 4 = 132, well
            // within the height of 160.
            const QPointF baseline(3, 20 + 28 * row);
            if (fromGlyphs)
                DrawTextLine(&painter, baseline, lines[row]);
            else
                painter.drawText(baseline, lines[row]);
        }
        return image;
    };
    QVERIFY(paint(true) == paint(false));
}

// Qt's views repaint on every activation; ours only where the palette's
// colours differ between an active and an inactive window.
void ControlsTest::gridRepaintsOnActivationOnlyWhereColoursChange()
{
    QWidget window;
    auto *grid = new StringGrid(&window);
    grid->setCells(2, 2,
                   {QStringLiteral("期数"), QStringLiteral("月供"), QStringLiteral("1"),
                    QStringLiteral("4652.13")});
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints;
    // Item views paint on their viewport, so a filter on the grid itself would not see the cells
    // being painted.
    grid->viewport()->installEventFilter(&paints);
    // The first processEvents lets paints that are still pending, such as those after setPalette,
    // happen before the count is reset. The second delivers the repaints that the deactivation
    // merely scheduled.
    const auto paintsOnDeactivation = [&] {
        QCoreApplication::processEvents();
        paints.count = 0;
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&window, &deactivate);
        QCoreApplication::processEvents();
        return paints.count;
    };

    // Copies every active brush over its inactive counterpart, so that losing activation changes
    // no colour. The palette is set on the window and reaches the grid by inheritance.
    QPalette same = grid->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = QPalette::ColorRole(role);
        same.setBrush(QPalette::Inactive, colorRole, same.brush(QPalette::Active, colorRole));
    }
    window.setPalette(same);
    QCOMPARE(paintsOnDeactivation(), 0);

    QPalette differing = same;
    // A single differing role is enough to require a repaint. Without this half, a grid that never
    // repainted would pass.
    differing.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    window.setPalette(differing);
    QVERIFY(paintsOnDeactivation() > 0);
}

void ControlsTest::confirmationBox_data()
{
    QTest::addColumn<int>("answer"); // a QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<bool>("yes");

    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("escape counts as no") << 0 << false;
}

void ControlsTest::confirmationBox()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);

    ModalBoxWatcher watcher;
    // AskConfirmation returns only once the box is closed, so the answer has to be lined up
    // beforehand.
    if (answer != 0)
        watcher.expect({QMessageBox::StandardButton(answer)});
    const bool result = AskConfirmation(nullptr, QStringLiteral("打印机准备好了吗?"));
    QCOMPARE(result, yes);

    const QList<ModalBoxWatcher::Box> boxes = watcher.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Confirm"));
    QCOMPARE(boxes[0].text, QStringLiteral("打印机准备好了吗?"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    // The ampersands mark the keyboard shortcuts and belong to the button text. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    QCOMPARE(boxes[0].buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

// ShowErrorBox gives no result to check here, so what the watcher recorded is the only evidence
// that the box appeared once and with the right look.
void ControlsTest::errorBox()
{
    ModalBoxWatcher watcher;
    watcher.expect({QMessageBox::Ok});
    ShowErrorBox(nullptr, QStringLiteral("请输入本金！"));
    const QList<ModalBoxWatcher::Box> boxes = watcher.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].buttons, QStringList{QStringLiteral("OK")});
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file.
// Without it the class's meta-object code would be missing at link time.
MIVO_UI_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
