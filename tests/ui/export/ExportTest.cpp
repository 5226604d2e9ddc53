#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

// Answers the save dialog once it opens: names the file and the filter, and
// notes what the dialog offered.
class SaveDialogAnswer : public QObject
{
public:
    SaveDialogAnswer(QString path, QString filter) : m_path(std::move(path)), m_filter(filter)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &SaveDialogAnswer::poll);
        m_timer.start();
    }

    bool opened = false;
    QString suggestedName;
    QString directory;
    QStringList filters;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || opened)
            return;
        opened = true;
        const QStringList selected = dialog->selectedFiles();
        suggestedName = selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->selectNameFilter(m_filter);
        dialog->selectFile(m_path);
        static_cast<QDialog *>(dialog)->accept();
    }

    QString m_path;
    QString m_filter;
    QTimer m_timer;
};

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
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
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

} // namespace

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

private:
    void enterLoan(int periods, const QDate &start = QDate(2026, 12, 22));
    QStringList gridRowTexts() const;
    // Clicks "导出…" and answers the dialog with `fileName` in m_folder.
    QString exportAs(const QString &fileName, const QString &filter,
                     QList<QMessageBox::StandardButton> boxes = {});

    WindowFixture m_ui;
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

QString QtSettingsFile()
{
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

void ExportTest::enterLoan(int periods, const QDate &start)
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral(" 300000 "));
    m_ui.window->LabeledEdit2->setText(QStringLiteral("4") + QLocale::system().decimalPoint() +
                                       QStringLiteral("9"));
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->DateTimePicker1->setDate(start);
}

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

QString ExportTest::exportAs(const QString &fileName, const QString &filter,
                             QList<QMessageBox::StandardButton> boxes)
{
    const QString path = QDir(m_folder->path()).filePath(fileName);
    SaveDialogAnswer answer(path, filter);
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
    QCOMPARE(rows.size(), 26);
    QCOMPARE(copied->text(), rows.join(QLatin1Char('\n')));

    // The HTML form holds the same cells, row by row.
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"));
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
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QString expected = grid->cell(2, 3) + u'\t' + grid->cell(3, 3) + u'\n' +
                             grid->cell(2, 4) + u'\t' + grid->cell(3, 4);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // A click on a period's fixed cell takes its whole row, period number too.
    const QRect header = grid->verticalHeader()->geometry();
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
    const QString path =
        exportAs(QStringLiteral("schedule"), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    QVERIFY(!path.isEmpty());
    QVERIFY2(QFile::exists(path + QStringLiteral(".xlsx")), qPrintable(path));
    // The screen is left as it was: nothing was shown yet.
    QVERIFY(!m_ui.window->StringGrid1->isVisible());
    QVERIFY(!m_ui.window->RichEdit1->isVisible());

    const QString json =
        Run(QStringLiteral(MIVO_SYSTEM_PYTHON),
            {QStringLiteral(MIVO_TEST_SOURCE_DIR "/read-xlsx.py"), path + QStringLiteral(".xlsx")});
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    QVERIFY2(!book.isEmpty(), qPrintable(json));
    QCOMPARE(book[u"sheets"].toArray(), QJsonArray{QStringLiteral("月供表")});
    QCOMPARE(book[u"title"].toString(), QStringLiteral("Zelvane银行深圳分行按揭月供表"));
    QCOMPARE(book[u"merged"].toArray(), QJsonArray{QStringLiteral("A1:F1")});
    QCOMPARE(book[u"freeze"].toString(), QStringLiteral("A9"));
    QCOMPARE(book[u"printTitleRows"].toString(), QStringLiteral("$8:$8"));
    QCOMPARE(book[u"paperSize"].toInt(), 9); // A4
    QCOMPARE(book[u"orientation"].toString(), QStringLiteral("portrait"));
    QVERIFY(book[u"fitToPage"].toBool());
    QCOMPARE(book[u"fitToWidth"].toInt(), 1);
    QCOMPARE(book[u"fitToHeight"].toInt(), 0);
    QVERIFY(book[u"footer"].toString().contains(QStringLiteral("&P")));

    const QJsonArray rows = book[u"rows"].toArray();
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
            QCOMPARE(QString::number(amount[u"value"].toDouble(), 'f', 2),
                     grid->cell(column, period));
        }
    }
    QCOMPARE(datesPast9999, 5);

    const int totals = 7 + 25;
    QCOMPARE(at(totals, 0)[u"value"].toString(), QStringLiteral("合计"));
    QVERIFY(at(totals, 0)[u"bold"].toBool());
    QCOMPARE(at(totals, 1)[u"kind"].toString(), QStringLiteral("empty"));
    for (int column = 2; column <= 4; ++column) {
        QCOMPARE(QString::number(at(totals, column)[u"value"].toDouble(), 'f', 2),
                 grid->cell(column, 25));
        QVERIFY(at(totals, column)[u"bold"].toBool());
    }
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("schedule.xlsx")});
}

void ExportTest::exportsCsv()
{
    enterLoan(24);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    const QString path =
        exportAs(QStringLiteral("schedule.csv"), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));

    const bool decimalComma = QLocale::system().decimalPoint() == QStringLiteral(",");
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
    m_ui.boxes->expect({QMessageBox::No});
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    const QStringList report = m_ui.window->RichEdit1->lines();

    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("Zelvane银行深圳分行按揭月供表")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QCOMPARE(NonBlankFoldedLines(text), NonBlankFoldedLines(report.join(QLatin1Char('\n'))));
}

void ExportTest::unwritableFolderLeavesNoFile()
{
    enterLoan(12);
    // Permissions do not stop root, so there the "folder" is a plain file,
    // in which nobody can create anything.
    const QString folder = m_folder->path() + QStringLiteral("/locked");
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
        SaveDialogAnswer answer(path, QString());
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
    if (::geteuid() != 0) {
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList{QStringLiteral("locked")});
}

void ExportTest::rejectedInputOpensNoDialog()
{
    m_ui.window->LabeledEdit1->clear();
    SaveDialogAnswer answer(QDir(m_folder->path()).filePath(QStringLiteral("x.xlsx")), QString());
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(m_ui.window->ExportButton, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("请输入本金！"));
    QVERIFY(!answer.opened);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
}

MIVO_UI_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
