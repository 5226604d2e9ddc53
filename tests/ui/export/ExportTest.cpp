/*
 * Drives the mortgage window and its planner through their own widgets, exports schedules as xlsx,
 * csv, pdf or clipboard text, and reads the results back to compare them with the grid or the
 * report on screen. Workbooks are read by Python scripts, PDFs by pdfinfo and pdftotext, and CSV
 * by a parser here. Dialogs are modal, so a click on an export button returns after they have
 * closed: the object answering the save dialog and the expected message boxes must be set up
 * before the click, and are inspected after it. Each test gets a fresh window and temporary
 * folder, and many end by comparing the folder's contents, so that leftovers and damaged earlier
 * files count as failures.
 */
#include "ClerkError.h"
#include "DateTimePicker.h"
#include "FileDialogAnswer.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "ScheduleExporter.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/EventTableView.h"
#include "planner/period/PeriodEventsModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QCryptographicHash>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Types a name into the save dialog's own line edit once it opens, as a
// clerk would, and clicks its save button. A dialog still open afterwards (it
// refused the name, or its question was answered No) is cancelled.
class TypedSaveDialogAnswer : public QObject
{
public:
    // Must be constructed before the click that opens the dialog: that click does not return until
    // the dialog is closed, and the timer started here is what acts on it meanwhile.
    TypedSaveDialogAnswer(QString folder, QString typed, QString filter)
        : m_folder(std::move(folder)), m_typed(std::move(typed)), m_filter(std::move(filter))
    {
        // The timer fires inside the dialog's own event loop, which keeps running while the test
        // waits in its click. Connecting to a member function pointer needs no Q_OBJECT, so this
        // class has none.
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &TypedSaveDialogAnswer::poll);
        m_timer.start();
    }

    // Read by the tests after the click returns. `opened` also stops poll() from starting again,
    // since the timer goes on firing while a question box raised by the save button runs its own
    // event loop. `stayedOpen` is set when the save button did not close the dialog.
    bool opened = false;
    bool stayedOpen = false;

private:
    void poll()
    {
        // The cast gives null while no modal widget is up or while it is a message box, so poll()
        // waits for a later tick in both cases.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || opened)
            return;
        opened = true;
        dialog->setDirectory(m_folder);
        if (!m_filter.isEmpty())
            dialog->selectNameFilter(m_filter);
        // These are the object names inside Qt's own file dialog. A native dialog of the platform
        // has no such children, so this works with the Qt one alone.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(name && buttons && buttons->button(QDialogButtonBox::Save));
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        name->clear();
        // Chinese characters come as text of their own, as an input method
        // sends them.
        for (const QChar c : m_typed) {
            // The char overload of keyClick takes ASCII. In "方案.csv" the first two characters
            // therefore go through sendKeyEvent, which carries the text itself and no key, and
            // ".csv" is typed key by key.
            if (c.unicode() < 0x80)
                QTest::keyClick(name, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), {});
        }
        // Typing may open the list of suggestions. It is hidden first so that the click below
        // meets the save button and not an open popup.
        if (name->completer() && name->completer()->popup())
            name->completer()->popup()->hide();
        // This click runs everything the dialog does on saving, including a question box and its
        // answer, before it returns. Whether the dialog is still visible afterwards thus tells if
        // the name was accepted.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        if (dialog->isVisible()) {
            stayedOpen = true;
            // Without this the dialog's event loop would go on and the click in the test would not
            // return.
            dialog->reject();
        }
    }

    QString m_folder;
    QString m_typed;
    QString m_filter;
    QTimer m_timer;
};

// Every file below `folder`, each with a digest of its bytes.
QStringList FolderContents(const QString &folder)
{
    // Gives entries of the form "name digest", the name relative to `folder`. Hidden and system
    // entries are included so that a temporary file left by a failed save shows up. A file
    // rewritten with the same bytes counts as unchanged, as times are not looked at.
    QStringList contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened still gets its entry, so it is not lost from the
        // comparison.
        const QByteArray digest =
            file.open(QIODevice::ReadOnly)
                ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                : QByteArray("unreadable");
        contents << QDir(folder).relativeFilePath(file.fileName()) + u' ' + digest;
    }
    // QDirIterator promises no order. Sorting lets two snapshots be compared as lists.
    contents.sort();
    return contents;
}

// Replaces an existing file. QVERIFY2 returns from the enclosing function without a value, which
// is why this returns void; a failure marks the test as failed but leaves only this helper.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
             qPrintable(path));
}

// A small file system of the test's own over a folder, unmounted when it
// goes; only root may mount one (as the tests run in CI).
class ScratchDisk
{
public:
    ScratchDisk() = default;
    ~ScratchDisk()
    {
        // MNT_DETACH takes the mount out of the tree even while something still has a file open on
        // it. If mount() was not called or failed there is nothing to undo.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    ScratchDisk(const ScratchDisk &) = delete;
    ScratchDisk &operator=(const ScratchDisk &) = delete;

    bool mount(const QString &folder)
    {
        // The path is kept in the file system's own encoding because fill(), makeReadOnly() and
        // the destructor hand it to system calls. The disk holds 256 KB, so fill() needs at most
        // 64 writes of 4096 bytes. False means the mount was refused, as it is for a user without
        // the right to mount.
        m_folder = QFile::encodeName(folder);
        m_mounted = ::mount("mivo-test", m_folder.constData(), "tmpfs", 0, "size=256k") == 0;
        return m_mounted;
    }

    // Fills the disk up to `room` bytes.
    bool fill(qint64 room)
    {
        // The filler stays on the disk, so a snapshot to compare with later has to be taken after
        // fill().
        const QByteArray filler = m_folder + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'x');
        off_t size = 0;
        ssize_t written;
        // Writes until the disk refuses more. Adding up what each write reports keeps `size` exact
        // even when the last one is cut short.
        while ((written = ::write(fd, page.constData(), std::size_t(page.size()))) > 0)
            size += written;
        // Success means the loop ended for lack of space and not through another error. The filler
        // is then shortened by `room`: with 63 pages written, 258048 bytes, and a room of 8192 it
        // shrinks to 249856, which gives two pages back; a room of 0 leaves the disk full. errno
        // is read before close(), which may change it.
        const bool full = written < 0 && errno == ENOSPC && ::ftruncate(fd, size - room) == 0;
        ::close(fd);
        return full;
    }

    bool makeReadOnly()
    {
        // Changes the existing mount in place, so mount() must have succeeded first. Files already
        // on the disk stay readable, which the later comparison of their digests relies on.
        return ::mount("mivo-test", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

QString Run(const QString &program, const QStringList &arguments)
{
    // The arguments go to the program as a list with no shell between, so spaces and quotes in a
    // path need no escaping.
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started, runs longer than 60 seconds or exits with an error gives a
    // null string. The tests then fail on their own checks, and the warning in the log tells why.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a spreadsheet reader sees in the workbook at `path`, as the script
// beside the tests prints it (JSON). -B: no byte code is left in the sources.
QString ReadWorkbook(const char *script, const QString &path)
{
    // Both macros have to be string literals: QStringLiteral accepts nothing else, and the source
    // folder is joined to the slash at compile time.
    return Run(QStringLiteral(MIVO_SYSTEM_PYTHON),
               {QStringLiteral("-B"),
                QStringLiteral(MIVO_TEST_SOURCE_DIR "/") + QLatin1String(script), path});
}

// Makes text from a PDF comparable with text from the report. pdftotext pads columns with runs of
// spaces and ends a page with a form feed; both match \s, so "期数    日期" becomes "期数 日期" and a page
// break leaves no trace.
QStringList NonBlankFoldedLines(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// A CSV as RFC 4180 reads it.
QList<QStringList> ParseCsv(const QString &text, QChar separator)
{
    // A record is stored when its CRLF is reached, so text after the last CRLF is dropped; the
    // caller checks first that the file ends with one. A lone line feed is taken as part of the
    // field.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Within quotes a doubled quote stands for one, and both characters are consumed. For
            // "a""b" the first quote opens the field, the pair in the middle adds one quote, and
            // the last one closes it, leaving a"b. This case must be tested before the closing
            // quote, or the pair would end the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            // Steps over the line feed that belongs to the carriage return just handled.
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

} // namespace

// Qt Test runs the private slots: initTestCase and cleanupTestCase once, init and cleanup around
// every test and every data row. A slot ending in _data supplies the rows of the test with the
// same name. The helpers below are not slots, so they are not run as tests.
class ExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void copiesTheWholeGrid();
    void copiesASelection();
    void exportsExcel();
    void exportsCsv();
    void exportsThePrintedPages();
    void unwritableFolderLeavesNoFile();
    void rejectedInputOpensNoDialog();
    void typedNameIsTheFileWritten_data();
    void typedNameIsTheFileWritten();
    void failedSaveNamesTheCause_data();
    void failedSaveNamesTheCause();
    void cellLongerThanExcelHolds_data();
    void cellLongerThanExcelHolds();
    void reportLineTooLongForThePaper_data();
    void reportLineTooLongForThePaper();
    void planWorkbookHasEverySchedule_data();
    void planWorkbookHasEverySchedule();
    void planPdfHeadsEveryPage_data();
    void planPdfHeadsEveryPage();

private:
    void enterLoan(int periods, const QDate &start = QDate(2026, 12, 22));
    // The planner on the main window's 30-year loan with 100000 prepaid a
    // year on; 按合同入账 and a 公积金贷款 of 200000 at 3.1 % as asked.
    PlannerWindow *openPlanner(bool contract, bool twoLoans);
    QStringList gridRowTexts() const;
    // Clicks "导出…" and answers the dialog with `fileName` in m_folder.
    QString exportAs(const QString &fileName, const QString &filter,
                     QList<QMessageBox::StandardButton> boxes = {});

    WindowFixture m_ui;
    // Held by pointer so that init() can make a new folder for every row and cleanup() can delete
    // it, with what the test wrote, by a reset.
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

QString QtSettingsFile()
{
    // Looked up at run time because the location follows the environment. The file is removed
    // before the first test, so that finding it after the last one proves that a dialog opened in
    // this run wrote it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/QtProject.conf");
}

} // namespace

void ExportTest::initTestCase()
{
    // HOME is the test's own (see CMakeLists.txt).
    QFile::remove(QtSettingsFile());
}

void ExportTest::cleanupTestCase()
{
    // Qt's file dialog keeps its folders there unless told not to.
    QVERIFY2(!QFile::exists(QtSettingsFile()), qPrintable(QtSettingsFile()));
}

void ExportTest::init()
{
    m_ui.open();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void ExportTest::cleanup()
{
    m_folder.reset();
    m_ui.close();
}

// Fills the main window without calculating anything; a test that needs the grid clicks Button1
// next.
void ExportTest::enterLoan(int periods, const QDate &start)
{
    // The blanks around the amount are deliberate: exportsExcel() expects the number 300000 in the
    // workbook, so the window has to accept the padded text.
    m_ui.window->LabeledEdit1->setText(QStringLiteral(" 300000 "));
    // The rate is typed with the system's decimal mark, "4.9" or "4,9", as a clerk on that system
    // would.
    m_ui.window->LabeledEdit2->setText(QStringLiteral("4") + QLocale::system().decimalPoint() +
                                       QStringLiteral("9"));
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->DateTimePicker1->setDate(start);
}

// Gives the grid in the form the clipboard has: cells separated by tabs, one string a row. Row 0
// is the header, so the row of a period has the period's number as its index. Note that cell()
// takes the column first.
QStringList ExportTest::gridRowTexts() const
{
    const StringGrid *grid = m_ui.window->StringGrid1;
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->colCount(); ++column)
            cells << grid->cell(column, row);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// Returns the path as it was given, without an extension the export may add, and a null string if
// no dialog came up. The answer and the expected boxes are in place before the click because the
// click returns once all of them are done with.
QString ExportTest::exportAs(const QString &fileName, const QString &filter,
                             QList<QMessageBox::StandardButton> boxes)
{
    const QString path = QDir(m_folder->path()).filePath(fileName);
    FileDialogAnswer answer(path, filter);
    m_ui.boxes->expect(boxes);
    QTest::mouseClick(m_ui.window->ExportButton, Qt::LeftButton);
    if (!answer.opened)
        return QString();
    return path;
}

void ExportTest::copiesTheWholeGrid()
{
    enterLoan(24);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    StringGrid *grid = m_ui.window->StringGrid1;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);

    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QStringList rows = gridRowTexts();
    // The header, 24 periods and the totals.
    QCOMPARE(rows.size(), 26);
    QCOMPARE(copied->text(), rows.join(QLatin1Char('\n')));

    // The HTML form holds the same cells, row by row.
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"));
    // The lazy groups end at the nearest closing tag, so a row or cell cannot run into the next
    // one. The text is compared as it stands, with no entities decoded, and cells in other tags
    // than td, the header row's too, would be missing from the comparison.
    static const QRegularExpression cellPattern(QStringLiteral("<td>(.*?)</td>"));
    QStringList htmlRows;
    for (const QRegularExpressionMatch &row : rowPattern.globalMatch(copied->html())) {
        QStringList cells;
        for (const QRegularExpressionMatch &cell : cellPattern.globalMatch(row.captured(1)))
            cells << cell.captured(1);
        htmlRows << cells.join(QLatin1Char('\t'));
    }
    QCOMPARE(htmlRows, rows);
}

void ExportTest::copiesASelection()
{
    enterLoan(24);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    StringGrid *grid = m_ui.window->StringGrid1;
    grid->setFocus();
    // Periods 3 and 4, principal and interest: from the cell, Shift+arrows.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    // Each key extends the selection from the current cell: right takes in the next column, down
    // the next period, which makes a block of two by two.
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // The model's indexes leave out the header row and the period column, while cell() counts
    // them. Model row 2, column 1 is therefore cell(2, 3), and the block reaches to cell(3, 4).
    const QString expected = grid->cell(2, 3) + u'\t' + grid->cell(3, 3) + u'\n' +
                             grid->cell(2, 4) + u'\t' + grid->cell(3, 4);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // A click on a period's fixed cell takes its whole row, period number too.
    const QRect header = grid->verticalHeader()->geometry();
    // The click lands five pixels below the top of the first section and half way across it, so
    // inside the fixed cell of period 1. That is row 1 of gridRowTexts(), after the header.
    QTest::mouseClick(
        grid->verticalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(header.width() / 2, grid->verticalHeader()->sectionViewportPosition(0) + 5));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), gridRowTexts()[1]);
}

void ExportTest::exportsExcel()
{
    // The last periods fall due after the year 9999, which no spreadsheet
    // holds as a date.
    enterLoan(24, QDate(9998, 6, 1));
    // The name is typed without an extension, so the one of the chosen filter is added. The
    // returned path lacks it, and the checks below append it.
    const QString path =
        exportAs(QStringLiteral("schedule"), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    QVERIFY(!path.isEmpty());
    QVERIFY2(QFile::exists(path + QStringLiteral(".xlsx")), qPrintable(path));
    // The grid shows what was saved, as after "试算".
    QVERIFY(m_ui.window->StringGrid1->isVisible());
    QVERIFY(!m_ui.window->RichEdit1->isVisible());
    QCOMPARE(m_ui.window->StringGrid1->rowCount(), 24 + 2);

    const QString json = ReadWorkbook("read-xlsx.py", path + QStringLiteral(".xlsx"));
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    // Text that is not valid JSON gives an empty object, so this one check catches a failed script
    // and unreadable output, and shows what was printed.
    QVERIFY2(!book.isEmpty(), qPrintable(json));
    QCOMPARE(book[u"sheets"].toArray(), QJsonArray{QStringLiteral("月供表")});
    QCOMPARE(book[u"title"].toString(), QStringLiteral("Zelvane银行深圳分行按揭月供表"));
    QCOMPARE(book[u"merged"].toArray(), QJsonArray{QStringLiteral("A1:F1")});
    QCOMPARE(book[u"freeze"].toString(), QStringLiteral("A9"));
    QCOMPARE(book[u"printTitleRows"].toString(), QStringLiteral("$8:$8"));
    QCOMPARE(book[u"paperSize"].toInt(), 9); // A4
    QCOMPARE(book[u"orientation"].toString(), QStringLiteral("portrait"));
    QVERIFY(book[u"fitToPage"].toBool());
    // One page wide and, with 0 for the height, as many pages long as the rows need.
    QCOMPARE(book[u"fitToWidth"].toInt(), 1);
    QCOMPARE(book[u"fitToHeight"].toInt(), 0);
    QVERIFY(book[u"footer"].toString().contains(QStringLiteral("&P")));

    const QJsonArray rows = book[u"rows"].toArray();
    // Rows and columns count from 0 here and from 1 in the sheet. at(7, 0) is thus cell A8, in the
    // header row that is repeated by $8:$8 and stays above the freeze at A9.
    const auto at = [&rows](int row, int column) { return rows[row].toArray()[column].toObject(); };
    QCOMPARE(at(0, 0)[u"value"].toString(), QStringLiteral("中国Zelvane银行按揭贷款客户期供表"));
    QVERIFY(at(0, 0)[u"bold"].toBool());
    QCOMPARE(at(2, 0)[u"value"].toString(), QStringLiteral("按揭本金"));
    QCOMPARE(at(2, 1)[u"value"].toDouble(), 300000.0);
    QCOMPARE(at(2, 2)[u"value"].toString(), QStringLiteral("元"));
    QCOMPARE(at(3, 1)[u"value"].toDouble(), 4.9);
    QCOMPARE(at(3, 2)[u"value"].toString(), QStringLiteral("% （年利率）"));
    QCOMPARE(at(4, 1)[u"kind"].toString(), QStringLiteral("date"));
    QCOMPARE(at(4, 1)[u"value"].toString(), QStringLiteral("9998-06-01"));
    QCOMPARE(at(5, 1)[u"value"].toString(), QStringLiteral("按月等额还款"));

    // The header row, bold, then the periods: as the grid shows them.
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    const StringGrid *grid = m_ui.window->StringGrid1;
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(at(7, column)[u"value"].toString(), grid->cell(column, 0));
        QVERIFY(at(7, column)[u"bold"].toBool());
    }
    int datesPast9999 = 0;
    for (int period = 1; period <= 24; ++period) {
        const int row = 7 + period;
        QCOMPARE(at(row, 0)[u"kind"].toString(), QStringLiteral("number"));
        QCOMPARE(at(row, 0)[u"value"].toInt(), period);
        const QJsonObject due = at(row, 1);
        // A due date that a spreadsheet can hold is stored as a true date and has to look like the
        // grid's text once formatted. One that it cannot hold is stored as that text itself.
        if (due[u"kind"].toString() == QStringLiteral("date")) {
            QCOMPARE(due[u"format"].toString(), QStringLiteral("yyyy\"年\"m\"月\"d\"日\""));
            const QDate day = QDate::fromString(due[u"value"].toString(), Qt::ISODate);
            QCOMPARE(day.toString(QStringLiteral("yyyy年M月d日")), grid->cell(1, period));
        } else {
            ++datesPast9999;
            QCOMPARE(due[u"value"].toString(), grid->cell(1, period));
        }
        for (int column = 2; column < 6; ++column) {
            const QJsonObject amount = at(row, column);
            QCOMPARE(amount[u"kind"].toString(), QStringLiteral("number"));
            QCOMPARE(amount[u"format"].toString(), QStringLiteral("0.00"));
            // The amounts are numbers in the sheet, so they are rounded to two decimals before
            // being compared with the text of the grid.
            QCOMPARE(QString::number(amount[u"value"].toDouble(), 'f', 2),
                     grid->cell(column, period));
        }
    }
    // Period 1 falls due on the start date, 1 June 9998. Seven periods fall in that year and
    // twelve in 9999, so period 19 is the last one with a date and periods 20 to 24 are text.
    QCOMPARE(datesPast9999, 5);

    // The header is at row 7 and the periods are at 8 to 31, which puts the totals at 32. In the
    // grid, where the header is row 0, they are row 25.
    const int totals = 7 + 25;
    QCOMPARE(at(totals, 0)[u"value"].toString(), QStringLiteral("合计"));
    QVERIFY(at(totals, 0)[u"bold"].toBool());
    QCOMPARE(at(totals, 1)[u"kind"].toString(), QStringLiteral("empty"));
    for (int column = 2; column <= 4; ++column) {
        QCOMPARE(QString::number(at(totals, column)[u"value"].toDouble(), 'f', 2),
                 grid->cell(column, 25));
        QVERIFY(at(totals, column)[u"bold"].toBool());
    }
    // Hidden files are listed too, so a temporary file left beside the workbook would fail this.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("schedule.xlsx")});
}

void ExportTest::exportsCsv()
{
    enterLoan(24);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    // The typed extension disagrees with the chosen filter on purpose: the extension decides the
    // format.
    const QString path =
        exportAs(QStringLiteral("schedule.csv"), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark comes first; it is cut off below before parsing, or it would
    // become part of the first header cell.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));

    const bool decimalComma = QLocale::system().decimalPoint() == QStringLiteral(",");
    // Where the decimal mark is a comma the fields are separated by semicolons, so that "4,9"
    // stays one field.
    const QChar separator = decimalComma ? u';' : u',';
    const QList<QStringList> records = ParseCsv(QString::fromUtf8(bytes.mid(3)), separator);
    const StringGrid *grid = m_ui.window->StringGrid1;
    QCOMPARE(records.size(), grid->rowCount());
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->colCount(); ++column)
            cells << grid->cell(column, row);
        QCOMPARE(records[row], cells);
    }
    // Makes sure that the cells compared above do hold the system's decimal mark, so that the
    // choice of separator was put to the test.
    QCOMPARE(grid->cell(2, 1).contains(decimalComma ? u',' : u'.'), true);
}

void ExportTest::exportsThePrintedPages()
{
    enterLoan(120);
    const QString path =
        exportAs(QStringLiteral("schedule.pdf"), QStringLiteral("CSV 文件 (*.csv)"));
    QVERIFY(!path.isEmpty());
    // The report "打印" shows and prints, without showing it.
    QVERIFY(!m_ui.window->RichEdit1->isVisible());
    // Comes after the check that the export left RichEdit1 hidden, since Button2 brings up the
    // report. The box it raises is answered No; the report's lines can be read all the same.
    m_ui.boxes->expect({QMessageBox::No});
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    const QStringList report = m_ui.window->RichEdit1->lines();

    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("Zelvane银行深圳分行按揭月供表")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Equality in both directions: the PDF may neither lose a line of the report nor add one of
    // its own, such as a page number.
    QCOMPARE(NonBlankFoldedLines(text), NonBlankFoldedLines(report.join(QLatin1Char('\n'))));
}

void ExportTest::unwritableFolderLeavesNoFile()
{
    enterLoan(12);
    // Permissions do not stop root, so there the "folder" is a plain file,
    // in which nobody can create anything.
    const QString folder = m_folder->path() + QStringLiteral("/locked");
    // The branches differ in the kind of obstacle and share the checks. In the second the owner
    // may still list and enter the folder but not create files in it.
    if (::geteuid() == 0) {
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    for (const QString &name :
         {QStringLiteral("mivo-export.xlsx"), QStringLiteral("mivo-export.csv")}) {
        const QString path = folder + u'/' + name;
        FileDialogAnswer answer(path);
        // One box is expected, the error after the dialog has closed.
        m_ui.boxes->expect({QMessageBox::Ok});
        QTest::mouseClick(m_ui.window->ExportButton, Qt::LeftButton);
        QVERIFY(answer.opened);
        const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("无法保存文件“") + path + u'”'),
                 qPrintable(boxes[0].text));
        QVERIFY(boxes[0].text.endsWith(QStringLiteral("请换一个文件夹或文件名！")));
        QVERIFY(!QFile::exists(path));
    }
    // A plain file has no entries to list, so this applies to the real folder alone. Its write
    // permission is given back at the end so that the temporary folder around it can be deleted.
    if (::geteuid() != 0) {
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Nothing was written beside the folder either, for example by a save that tried its parent.
    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList{QStringLiteral("locked")});
}

void ExportTest::rejectedInputOpensNoDialog()
{
    m_ui.window->LabeledEdit1->clear();
    // Set up although no dialog should appear: if one did, `opened` would record it.
    FileDialogAnswer answer(QDir(m_folder->path()).filePath(QStringLiteral("x.xlsx")));
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(m_ui.window->ExportButton, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("请输入本金！"));
    QVERIFY(!answer.opened);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
}

void ExportTest::typedNameIsTheFileWritten_data()
{
    // An empty `written` means that the save is given up: no file may change and the dialog is
    // expected to stay open. The box's button travels as an int and is turned back into a
    // StandardButton by the test.
    QTest::addColumn<bool>("fromPlanner");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("answer");      // to the one box that comes up
    QTest::addColumn<QString>("box");     // what it says
    QTest::addColumn<QString>("written"); // the one file that may change

    const QString refused = QStringLiteral("文件名中不能有双引号（\"）。请去掉双引号后再保存！");
    const QString excel = QStringLiteral("Excel 工作簿 (*.xlsx)");
    const QString csv = QStringLiteral("CSV 文件 (*.csv)");
    const int ok = QMessageBox::Ok, no = QMessageBox::No, yes = QMessageBox::Yes;
    // Qt reads both as lists of names, "q" and "b.csv".
    QTest::newRow("quoted word in the name")
        << false << QStringLiteral("方案 \"q\".xlsx") << excel << ok << refused << QString();
    QTest::newRow("one quote in the name")
        << false << QStringLiteral("a\"b.csv") << excel << ok << refused << QString();
    QTest::newRow("planner, quoted word in the name")
        << true << QStringLiteral("方案 \"q\".xlsx") << excel << ok << refused << QString();
    QTest::newRow("planner, one quote in the name")
        << true << QStringLiteral("a\"b.csv") << excel << ok << refused << QString();
    // The extension the export adds is part of the name Qt asks about.
    QTest::newRow("existing file kept")
        << false << QStringLiteral("q") << excel << no << QStringLiteral("q.xlsx") << QString();
    QTest::newRow("existing file replaced") << false << QStringLiteral("q") << excel << yes
                                            << QStringLiteral("q.xlsx") << QStringLiteral("q.xlsx");
    // ".txt" is no format of the export, so ".csv" is added after it. The question must then name
    // b.txt.csv, which exists, and not b.txt, which does not.
    QTest::newRow("extension after another one") << false << QStringLiteral("b.txt") << csv << no
                                                 << QStringLiteral("b.txt.csv") << QString();
}

void ExportTest::typedNameIsTheFileWritten()
{
    QFETCH(bool, fromPlanner);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(int, answer);
    QFETCH(QString, box);
    QFETCH(QString, written);

    enterLoan(12);
    const QDir folder(m_folder->path());
    for (const char *name : {"q.xlsx", "b.csv", "b.txt.csv"})
        WriteFile(folder.filePath(QString::fromLatin1(name)), QByteArray("earlier ") + name);
    // Each of the three files holds its own name, so their digests differ and a mix-up between
    // them would show.
    const QStringList before = FolderContents(folder.path());

    QPushButton *exportButton = m_ui.window->ExportButton;
    // The planner has an export button of its own, and the same rules for names are checked
    // through it.
    if (fromPlanner) {
        QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
        QVERIFY(m_ui.window->Planner);
        exportButton = m_ui.window->Planner->exportButton;
    }
    TypedSaveDialogAnswer dialog(folder.path(), typed, filter);
    m_ui.boxes->expect({QMessageBox::StandardButton(answer)});
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(dialog.opened);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.contains(box), qPrintable(boxes[0].text));
    // The dialog stays open when the name was refused or the question answered No, and closes when
    // the file was written.
    QCOMPARE(dialog.stayedOpen, written.isEmpty());

    QStringList after = FolderContents(folder.path());
    QStringList unchanged = before;
    if (!written.isEmpty()) {
        QFile file(folder.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An xlsx workbook is a ZIP archive, and these four bytes begin one. They show that the
        // earlier text was replaced by a workbook.
        QCOMPARE(file.read(4), QByteArray("PK\x03\x04"));
        // Matches the entry of this one file in a snapshot. The name is escaped so that its dot is
        // not a wildcard, and the blank after it marks where the digest starts.
        const QRegularExpression entry(u'^' + QRegularExpression::escape(written) + u' ');
        QCOMPARE(after.filter(entry).size(), 1);
        // The entry must have changed its digest. It is then taken out of both lists, so that the
        // comparison at the end covers all the other files.
        QVERIFY(after.filter(entry) != before.filter(entry));
        after.removeAll(after.filter(entry).constFirst());
        unchanged.removeAll(before.filter(entry).constFirst());
    }
    QCOMPARE(after, unchanged);
}

void ExportTest::failedSaveNamesTheCause_data()
{
    QTest::addColumn<QString>("disk"); // plain, full, 8 KB free or read-only
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cause");

    // Each of the three formats meets each of the three disks, as the cause named to the clerk
    // must not depend on the format.
    for (const char *extension : {"xlsx", "csv", "pdf"}) {
        const QString name = QStringLiteral("schedule.") + QString::fromLatin1(extension);
        QTest::addRow("full disk, %s", extension)
            << QStringLiteral("full") << name << QStringLiteral("磁盘空间不足");
        QTest::addRow("8 KB free, %s", extension)
            << QStringLiteral("8 KB free") << name << QStringLiteral("磁盘空间不足");
        QTest::addRow("read-only folder, %s", extension)
            << QStringLiteral("read-only") << name << QStringLiteral("没有写入权限");
    }
    // The two cases below need no disk of their own, as the typed name alone makes the save fail.
    // There is no earlier file in them either.
    QTest::newRow("missing folder")
        << QStringLiteral("plain") << QStringLiteral("没有这个文件夹/schedule.csv")
        << QStringLiteral("文件夹不存在");
    // 100 Chinese characters are 300 bytes, more than a file name may have.
    QTest::newRow("name too long")
        << QStringLiteral("plain") << QString(100, u'表') + QStringLiteral(".csv")
        << QStringLiteral("文件名过长");
}

void ExportTest::failedSaveNamesTheCause()
{
    QFETCH(QString, disk);
    QFETCH(QString, typed);
    QFETCH(QString, cause);

    // The long schedule matters for the disk with 8 KB free: the file must be too big for that
    // space, so that the save fails for lack of it.
    enterLoan(360);
    const QString folder = m_folder->path() + QStringLiteral("/disk");
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(typed);
    // A read-only folder can be had without root by taking the write permission away, so that case
    // is mounted for root alone. The full and the nearly full disk need the mount for anyone.
    const bool mounting = disk != QStringLiteral("plain") &&
                          !(disk == QStringLiteral("read-only") && ::geteuid() != 0);
    // Being local, it unmounts when the test returns, before cleanup() deletes the folder it is
    // mounted on.
    ScratchDisk scratch;
    if (mounting && !scratch.mount(folder))
        QSKIP("cannot mount a file system of the test's own here (it takes root)");
    // Written after the mount, which would otherwise hide it, and before the disk is filled or
    // locked, when it could no longer be written.
    if (disk != QStringLiteral("plain"))
        WriteFile(path, "earlier");
    if (disk == QStringLiteral("full"))
        QVERIFY(scratch.fill(0));
    else if (disk == QStringLiteral("8 KB free"))
        QVERIFY(scratch.fill(8192));
    else if (disk == QStringLiteral("read-only") && mounting)
        QVERIFY(scratch.makeReadOnly());
    else if (disk == QStringLiteral("read-only"))
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Taken when the disk is ready, so the filler and the earlier file are both part of what must
    // stay the same.
    const QStringList before = FolderContents(folder);

    // Where there is an earlier file, the dialog first asks to replace it.
    const bool earlier = disk != QStringLiteral("plain");
    TypedSaveDialogAnswer dialog(folder, typed, QString());
    m_ui.boxes->expect(earlier ? QList{QMessageBox::Yes, QMessageBox::Ok} : QList{QMessageBox::Ok});
    QTest::mouseClick(m_ui.window->ExportButton, Qt::LeftButton);
    QVERIFY(dialog.opened);
    QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), earlier ? 2 : 1);
    // Takes the question off the list, so that boxes[0] is the error in either case.
    if (earlier)
        QVERIFY2(boxes.takeFirst().text.contains(QFileInfo(path).fileName()), qPrintable(path));
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, QStringLiteral("无法保存文件“%1”：%2。请换一个文件夹或文件名！")
                                .arg(QDir::toNativeSeparators(path), cause));
    // The earlier file as it was, and nothing else left behind.
    QCOMPARE(FolderContents(folder), before);
    // Gives the write permission back, without which the temporary folder could not be emptied.
    if (!mounting)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ExportTest::cellLongerThanExcelHolds_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("length");
    // 32767 is the most characters Excel allows in a cell, so these two rows stand on either side
    // of the limit.
    QTest::newRow("32 767 digits fit") << QStringLiteral("0") << 32767;
    QTest::newRow("32 768 digits do not") << QStringLiteral("0") << 32768;
    // Excel counts characters, not the bytes of their UTF-8.
    QTest::newRow("32 767 Chinese characters fit") << QStringLiteral("表") << 32767;
}

void ExportTest::cellLongerThanExcelHolds()
{
    QFETCH(QString, character);
    QFETCH(int, length);

    // The table is built by hand and handed straight to the exporter, with no window involved. The
    // long text is the label of the first input, which lands in cell A3.
    ScheduleTable table;
    table.title = "中国Zelvane银行按揭贷款还款方案";
    table.header = {"期数", "还款日期"};
    const QString text = character.repeated(length);
    table.inputs.push_back({text.toStdString(), TextCell({}), {}});
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("plan.xlsx"));
    WriteFile(path, "earlier");

    // Stays null when nothing is thrown, so comparing it with an empty string proves that the
    // export went through.
    QString refusal;
    try {
        ScheduleExporter::writeContent(path, ScheduleExporter::Format::Xlsx, table, {}, QFont(),
                                       QStringLiteral("Zelvane银行深圳分行按揭还款方案"));
    } catch (const ClerkError &error) {
        refusal = error.text();
    }

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (length > 32767) {
        QCOMPARE(refusal, QStringLiteral("单元格 A3 的文字有 %1 个字符，Excel 的一格最多只能存 "
                                         "32767 个字符。请删去输入中多余的字符后再导出！")
                              .arg(length));
        // The refusal must come before the target is touched: the earlier file still has its
        // bytes.
        QCOMPARE(file.readAll(), QByteArray("earlier"));
    } else {
        QCOMPARE(refusal, QString());
        const QJsonObject book =
            QJsonDocument::fromJson(ReadWorkbook("read-xlsx.py", path).toUtf8()).object();
        // Row index 2 and column index 0, which is A3, the cell the refusal names in the other
        // case.
        const QJsonObject cell = book[u"rows"].toArray()[2].toArray()[0].toObject();
        QCOMPARE(cell[u"value"].toString(), text);
        // Its column as wide as Excel lets one be (255 characters and the
        // padding), no wider.
        const double width = book[u"widths"].toObject()[u"A"].toDouble();
        QVERIFY2(width >= 255 && width < 256, qPrintable(QString::number(width)));
    }
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("plan.xlsx")});
}

void ExportTest::reportLineTooLongForThePaper_data()
{
    QTest::addColumn<int>("zeros"); // typed before the rate's 4.9
    QTest::addColumn<bool>("legible");
    // A4 holds 187 positions of the report's font at 6 pt.
    QTest::newRow("150 zeros print smaller") << 150 << true;
    // The line has 18 characters besides the rate, and the rate has three more than the zeros.
    // With 150 zeros that is 171 characters, within the 187; with 190 it is 211, and 6 pt times
    // 187 / 211 is about 5.3 pt.
    QTest::newRow("190 zeros would need 5.3 pt") << 190 << false;
    QTest::newRow("2000 zeros") << 2000 << false;
    QTest::newRow("32000 zeros") << 32000 << false;
}

void ExportTest::reportLineTooLongForThePaper()
{
    QFETCH(int, zeros);
    QFETCH(bool, legible);

    enterLoan(12);
    // Leading zeros lengthen the printed line but leave the rate at 4.9, so the length of the line
    // is what decides the outcome.
    const QString rate = QString(zeros, u'0') + QStringLiteral("4") +
                         QLocale::system().decimalPoint() + QStringLiteral("9");
    m_ui.window->LabeledEdit2->setText(rate);
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("schedule.pdf"));
    const QList<QMessageBox::StandardButton> answers =
        legible ? QList<QMessageBox::StandardButton>() : QList{QMessageBox::Ok};
    // The path comes back in both cases, which shows that the dialog opened: a line too long for
    // the paper is refused after a file has been chosen, with one box to confirm.
    QCOMPARE(exportAs(QStringLiteral("schedule.pdf"), QString(), answers), path);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();

    if (legible) {
        QCOMPARE(boxes.size(), 0);
        const QString text = Run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // The rate has to be found whole on one line, so the report was printed smaller and not
        // wrapped.
        QVERIFY2(NonBlankFoldedLines(text).contains(QStringLiteral("贷款利率: ") + rate +
                                                    QStringLiteral("% （年利率）")),
                 qPrintable(text.left(2000)));
        return;
    }
    QCOMPARE(boxes.size(), 1);
    // The message quotes the first twelve characters of the line, the label and six zeros, and
    // gives its full length: for 190 zeros, 18 + 193 = 211.
    QCOMPARE(boxes[0].text,
             QStringLiteral("无法保存文件“%1”：报表中“贷款利率: 000000…”这一行有 %2 个字符，"
                            "印在纸上字会小得看不清。请删去输入中多余的字符后再试！")
                 .arg(QDir::toNativeSeparators(path))
                 .arg(18 + rate.size()));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Returns null if the planner did not open, its first prepayment has no edit field or its status
// line shows a message, so callers must check the result before using it.
PlannerWindow *ExportTest::openPlanner(bool contract, bool twoLoans)
{
    enterLoan(360);
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    PlannerWindow *planner = m_ui.window->Planner;
    if (!planner)
        return nullptr;
    if (contract)
        planner->basis->setCurrentIndex(1);
    // The two bases keep the second loan in different forms, so the fields filled in are those of
    // the basis chosen above.
    if (twoLoans && contract) {
        planner->contract->form()->loanFields[1].principal->setText(QStringLiteral("200000"));
        planner->contract->form()->loanFields[1].rate->setText(QStringLiteral("3.1"));
    } else if (twoLoans) {
        planner->periods->fundPrincipal->setText(QStringLiteral("200000"));
        planner->periods->fundRate->setText(QStringLiteral("3.1"));
    }
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    QTableView *events = contract ? planner->contract->events() : planner->periods->events();
    const int amountColumn =
        contract ? int(ContractEventsModel::AmountColumn) : int(PeriodEventsModel::AmountColumn);
    // The amount is edited in a widget placed in the table's cell. The row for it exists only
    // after the button has added the prepayment.
    auto *amount =
        qobject_cast<QLineEdit *>(events->indexWidget(events->model()->index(0, amountColumn)));
    if (!amount)
        return nullptr;
    // Typed key by key, since a QLineEdit does not emit textEdited when its text is set by the
    // program.
    QTest::keyClicks(amount, QStringLiteral("100000"));
    if (!planner->status->text().isEmpty())
        qWarning("%s", qPrintable(planner->status->text()));
    return planner->status->text().isEmpty() ? planner : nullptr;
}

void ExportTest::planWorkbookHasEverySchedule_data()
{
    QTest::addColumn<bool>("contract");
    QTest::addColumn<bool>("twoLoans");
    // The index is varied to show that the exported sheets do not depend on the schedule the
    // window happens to show.
    QTest::addColumn<int>("shown"); // the schedule the window shows: 合计, 商业贷款, 公积金贷款
    QTest::addColumn<QStringList>("sheets");
    // With a single loan there is no sheet 合计.
    const QStringList one = {QStringLiteral("汇总"), QStringLiteral("商业贷款")};
    const QStringList two = {QStringLiteral("汇总"), QStringLiteral("合计"),
                             QStringLiteral("商业贷款"), QStringLiteral("公积金贷款")};
    QTest::newRow("one loan") << false << false << 0 << one;
    QTest::newRow("two loans, the window showing 公积金贷款") << false << true << 2 << two;
    QTest::newRow("按合同入账, one loan") << true << false << 0 << one;
    QTest::newRow("按合同入账, two loans, showing 商业贷款") << true << true << 1 << two;
}

void ExportTest::planWorkbookHasEverySchedule()
{
    QFETCH(bool, contract);
    QFETCH(bool, twoLoans);
    QFETCH(int, shown);
    QFETCH(QStringList, sheets);

    PlannerWindow *planner = openPlanner(contract, twoLoans);
    QVERIFY(planner);
    // The ampersand is there because it has a meaning of its own both in the workbook's XML and in
    // page headers.
    planner->customerName->setText(QStringLiteral("张三 & Co."));
    planner->scheduleView->setCurrentIndex(shown);
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("plan.xlsx"));
    FileDialogAnswer answer(path);
    QTest::mouseClick(planner->exportButton, Qt::LeftButton);
    QVERIFY(answer.opened);
    const QString json = ReadWorkbook("read-plan-xlsx.py", path);
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    QVERIFY2(!book.isEmpty(), qPrintable(json));
    QCOMPARE(book[u"title"].toString(), QStringLiteral("Zelvane银行深圳分行按揭还款方案"));
    const QJsonArray all = book[u"sheets"].toArray();
    QStringList names;
    for (const QJsonValue &sheet : all)
        names << sheet[u"name"].toString();
    QCOMPARE(names, sheets);

    const QString title = contract ? QStringLiteral("中国Zelvane银行按揭贷款还款方案（按合同入账）")
                                   : QStringLiteral("中国Zelvane银行按揭贷款还款方案");
    for (const QJsonValue &value : all) {
        const QJsonObject sheet = value.toObject();
        const QString name = sheet[u"name"].toString();
        const QJsonArray rows = sheet[u"rows"].toArray();
        const auto at = [&rows](int row, int column) {
            return rows[row].toArray()[column].toObject();
        };
        // Printable by a clerk: A4, one page wide, title and customer on
        // every page, page numbers below.
        QCOMPARE(sheet[u"paperSize"].toInt(), 9);
        QCOMPARE(sheet[u"orientation"].toString(), QStringLiteral("portrait"));
        QVERIFY(sheet[u"fitToPage"].toBool());
        QCOMPARE(sheet[u"fitToWidth"].toInt(), 1);
        QCOMPARE(sheet[u"fitToHeight"].toInt(), 0);
        // In a page header an ampersand starts a code such as &P, so a literal one is doubled. The
        // cell checked below holds it once.
        QCOMPARE(sheet[u"header"].toString(), title + QStringLiteral("|客户：张三 && Co."));
        QVERIFY(sheet[u"footer"].toString().contains(QStringLiteral("&P")));
        QCOMPARE(at(0, 0)[u"value"].toString(), title);
        QCOMPARE(at(1, 0)[u"value"].toString(), QStringLiteral("客户：张三 & Co."));
        // Every column as wide as its longest cell and a margin (stored
        // with the 5 pixels of 7 that Excel adds); lines of text, merged
        // across the table, widen none.
        const QJsonObject widths = sheet[u"widths"].toObject();
        const QJsonObject fitted = sheet[u"fitted"].toObject();
        // Both objects must name the same columns, or a column missing from one would escape the
        // loop below.
        QCOMPARE(widths.keys(), fitted.keys());
        for (const QString &column : fitted.keys()) {
            // The widest cell plus 2, at most 40, plus 5/7: a longest cell of 10 gives 12.71, and
            // one of 50 gives 40.71.
            QVERIFY2(qAbs(widths[column].toDouble() -
                          (qMin(fitted[column].toDouble() + 2, 40.0) + 5.0 / 7)) < 0.01,
                     qPrintable(name + u' ' + column + u' ' +
                                QString::number(widths[column].toDouble())));
        }
        QVERIFY2(widths[u"A"].toDouble() < 20, qPrintable(name));

        if (name == QStringLiteral("汇总")) {
            // The comparison: without the plan, with it, and the saving
            // worked out from those two as shown.
            int total = -1;
            // The row is looked up by its label because the number of instalment rows above it
            // differs between the two bases.
            for (int row = 0; row < rows.size(); ++row) {
                if (at(row, 0)[u"value"].toString() == QStringLiteral("总利息"))
                    total = row;
            }
            QVERIFY(total > 0);
            for (int column = 1; column <= 4; ++column) {
                QCOMPARE(at(total, column)[u"kind"].toString(), QStringLiteral("number"));
                QCOMPARE(at(total, column)[u"format"].toString(), QStringLiteral("0.00"));
            }
            // Compared in whole hundredths, so that binary fractions cannot upset the subtraction.
            // The saving must be the difference of the rounded figures that a reader sees, not of
            // finer ones behind them.
            const qint64 without = qRound64(at(total, 1)[u"value"].toDouble() * 100);
            const qint64 with = qRound64(at(total, 2)[u"value"].toDouble() * 100);
            QCOMPARE(qRound64(at(total, 3)[u"value"].toDouble() * 100), without - with);
            QVERIFY(without > with);
            // The instalments above: the first, then the one each 口径 names
            // (末次调整后月供, or 当前月供 and 末期月供 under 按合同入账).
            int first = -1;
            for (int row = 0; row < total; ++row) {
                if (at(row, 0)[u"value"].toString() == QStringLiteral("首期月供"))
                    first = row;
            }
            // The distance is the number of instalment rows: two under the ordinary basis and
            // three under 按合同入账. The loop below checks that nothing else stands between them.
            QVERIFY(first > 0 && total - first >= 2 && total - first <= 3);
            for (int row = first; row < total; ++row)
                QVERIFY(at(row, 0)[u"value"].toString().endsWith(QStringLiteral("月供")));
            QCOMPARE(at(total + 2, 0)[u"value"].toString(), QStringLiteral("还款期数"));
            QCOMPARE(at(total + 2, 1)[u"format"].toString(), QStringLiteral("0"));
            QCOMPARE(at(total + 3, 1)[u"kind"].toString(), QStringLiteral("date"));
            continue;
        }
        // A schedule: its header row frozen and repeated on every page,
        // under the caption; then one row a period or posting, as the
        // window shows that schedule.
        QCOMPARE(at(2, 0)[u"value"].toString(), QStringLiteral("还款计划：") + name);
        QCOMPARE(sheet[u"freeze"].toString(), QStringLiteral("A6"));
        QCOMPARE(sheet[u"printTitleRows"].toString(), QStringLiteral("$5:$5"));
        // Turns the sheet's name into the index of the same schedule in the window, so that the
        // grid can be switched to it for comparison.
        const int view = name == QStringLiteral("合计")       ? 0
                         : name == QStringLiteral("商业贷款") ? 1
                                                              : 2;
        planner->scheduleView->setCurrentIndex(view);
        const StringGrid *grid = planner->scheduleGrid;
        // Four rows come before the grid's: title, customer, caption and one more. The header is
        // thus sheet row 5, as $5:$5 says, and the first period is in row 6.
        QCOMPARE(rows.size(), 4 + grid->rowCount());
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->colCount(); ++column) {
                const QJsonObject cell = at(4 + row, column);
                QCOMPARE(cell[u"text"].toString(), grid->cell(column, row));
                // The header and the totals are bold and the rows between are not. Empty cells are
                // left out, as their style says nothing to a reader.
                if (!grid->cell(column, row).isEmpty())
                    QCOMPARE(cell[u"bold"].toBool(), row == 0 || row == grid->rowCount() - 1);
            }
        }
        QCOMPARE(at(5, 0)[u"kind"].toString(), QStringLiteral("number"));
        QCOMPARE(at(5, 1)[u"kind"].toString(), QStringLiteral("date"));
        QCOMPARE(at(5, 3)[u"format"].toString(), QStringLiteral("0.00"));
    }
}

void ExportTest::planPdfHeadsEveryPage_data()
{
    QTest::addColumn<bool>("contract");
    QTest::addColumn<bool>("twoLoans");
    QTest::addColumn<QString>("customer");
    // The list is compared in order and in full, so a schedule that is missing, repeated or out of
    // place fails the test.
    QTest::addColumn<QStringList>("captions"); // the schedules, in order
    const QStringList two = {QStringLiteral("还款计划：合计"), QStringLiteral("还款计划：商业贷款"),
                             QStringLiteral("还款计划：公积金贷款")};
    QTest::newRow("two loans") << false << true << QStringLiteral("张三") << two;
    QTest::newRow("one loan, no customer")
        << false << false << QString() << QStringList{QStringLiteral("还款计划：商业贷款")};
    QTest::newRow("按合同入账, two loans") << true << true << QStringLiteral("李四") << two;
}

void ExportTest::planPdfHeadsEveryPage()
{
    QFETCH(bool, contract);
    QFETCH(bool, twoLoans);
    QFETCH(QString, customer);
    QFETCH(QStringList, captions);

    PlannerWindow *planner = openPlanner(contract, twoLoans);
    QVERIFY(planner);
    // A name pasted with a line break keeps its first line.
    QApplication::clipboard()->setText(customer + QStringLiteral("\n第二行"));
    // Pasted by key press, because setText() would not go through the handling of pasted text. In
    // the row with no customer the first line is empty, so the field must stay empty.
    planner->customerName->setFocus();
    QTest::keyClick(planner->customerName, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(planner->customerName->text(), customer);
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("plan.pdf"));
    FileDialogAnswer answer(path);
    QTest::mouseClick(planner->exportButton, Qt::LeftButton);
    QVERIFY(answer.opened);

    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    static const QRegularExpression pagesPattern(QStringLiteral("Pages:\\s+(\\d+)"));
    const int pages = pagesPattern.match(info).captured(1).toInt();
    // Guards the loop below: with no page count it would not run at all, and this shows what
    // pdfinfo printed instead.
    QVERIFY2(pages > 5, qPrintable(info));
    const QString title = contract ? QStringLiteral("中国Zelvane银行按揭贷款还款方案（按合同入账）")
                                   : QStringLiteral("中国Zelvane银行按揭贷款还款方案");
    const QString columns = contract ? QStringLiteral("期数 日期 类型 还款额 本金 利息")
                                     : QStringLiteral("期数 还款日期 月供本金 月供利息 月供额");
    QStringList seen;
    // Each page is extracted on its own, with -f and -l both set to it, so that the first line of
    // the text is the first line of that page.
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = NonBlankFoldedLines(
            Run(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")}));
        // The checks below reach index 3 at most: title, customer, caption and column header.
        QVERIFY(lines.size() > 3);
        // The head: title and page number, then the customer if named.
        QCOMPARE(lines[0], title + QStringLiteral(" 第 %1 页／共 %2 页").arg(page).arg(pages));
        if (customer.isEmpty())
            QVERIFY(!lines.join(u'\n').contains(QStringLiteral("客户")));
        else
            QCOMPARE(lines[1], QStringLiteral("客户：") + customer);
        // Index of the first line under the page's head, which has one line without a customer and
        // two with one.
        const int body = customer.isEmpty() ? 1 : 2;
        if (page == 1) {
            // The summary comes first, on a page of its own.
            QCOMPARE(lines[body], QStringLiteral("方案汇总"));
            QVERIFY(lines.filter(QStringLiteral("节省利息：")).size() == 1);
            QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^还款计划："))).isEmpty());
            continue;
        }
        // Every schedule page starts with its column header, under the
        // schedule's caption where it starts.
        int header = body;
        // A caption is collected only when it is the first line of a page's body. `seen` can match
        // `captions` at the end only if every schedule starts on a new page.
        if (lines[body].startsWith(QStringLiteral("还款计划："))) {
            seen << lines[body];
            header = body + 1;
        }
        QVERIFY2(lines[header].startsWith(columns), qPrintable(lines[header]));
    }
    QCOMPARE(seen, captions);
}

// The class is defined in a .cpp file, so the code that moc generates for its Q_OBJECT has to be
// included here, after the definition.
MIVO_UI_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
