/*
 * Clicks the window's print button and checks both the boxes that come up and the files that reach
 * the job folder. init() empties that folder and opens a new window; print() then fills in a loan,
 * queues the answers, clicks and returns the boxes, and jobTitles() reads what arrived. The same
 * "Yes" is expected to print in one test and to end in an error box in two others. The outcome
 * therefore depends on how the print server is set up, which the tests themselves do not change.
 */
#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Real printing through a private CUPS server that the test command starts
// (CUPS_SERVER points at it); its queue keeps each job in MIVO_TEST_JOBS.
class PrintTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printsTheReportAsOneJob();
    void answeringNoPrintsNothing();
    void noDefaultPrinter();
    void refusedJobIsAnError();

private:
    QList<ModalBoxWatcher::Box>
    print(int periods, QMessageBox::StandardButton answer,
          QMessageBox::StandardButton errorAnswer = QMessageBox::NoButton);
    QStringList jobTitles() const;

    QDir m_jobs;
    WindowFixture m_ui;
};

namespace {

// Gives the program 30 seconds. A program that does not start, does not finish in time or exits
// with an error yields an empty string, so the caller's next check on the output fails.
QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text with its runs of blanks folded, for comparing layouts that a PDF
// text extractor reconstructs only approximately.
QString Folded(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

} // namespace

void PrintTest::init()
{
    m_jobs.setPath(qEnvironmentVariable("MIVO_TEST_JOBS"));
    // Jobs kept from an earlier test would be counted as this one's.
    for (const QString &file : m_jobs.entryList(QDir::Files))
        m_jobs.remove(file);

    m_ui.open();
}

void PrintTest::cleanup()
{
    m_ui.close();
}

// Returns every box the click brought up. takeBoxes() also removes them from the watcher, so
// close() no longer counts an unexpected one among them; the tests check the number of boxes
// themselves.
QList<ModalBoxWatcher::Box> PrintTest::print(int periods, QMessageBox::StandardButton answer,
                                             QMessageBox::StandardButton errorAnswer)
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral("1000000"));
    m_ui.window->LabeledEdit2->setText(QStringLiteral("4.9"));
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 12, 22));
    QList<QMessageBox::StandardButton> answers{answer};
    if (errorAnswer != QMessageBox::NoButton)
        answers << errorAnswer;
    // The answers have to be queued before the click, because the boxes are answered while
    // mouseClick() is still running.
    m_ui.boxes->expect(answers);
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    return m_ui.boxes->takeBoxes();
}

QStringList PrintTest::jobTitles() const
{
    QStringList titles;
    // Each job is counted by its .title file; one that cannot be opened is left out.
    for (const QString &file : m_jobs.entryList({QStringLiteral("*.title")}, QDir::Files)) {
        QFile title(m_jobs.filePath(file));
        if (title.open(QIODevice::ReadOnly))
            titles << QString::fromUtf8(title.readAll()).trimmed();
    }
    return titles;
}

void PrintTest::printsTheReportAsOneJob()
{
    QVERIFY2(m_jobs.exists(), "MIVO_TEST_JOBS must name the private queue's job folder");
    // 360 periods make the report long enough for the check below that it takes more than one
    // page.
    const QList<ModalBoxWatcher::Box> boxes = print(360, QMessageBox::Yes);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("打印机准备好了吗?"));
    QVERIFY(m_ui.window->RichEdit1->isVisible());

    // The job reaches the folder some time after the click returns, so the count is tried again
    // for up to 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(jobTitles().size(), 1, 30000);
    QCOMPARE(jobTitles(), QStringList{QStringLiteral("Zelvane银行深圳分行按揭月供表")});

    const QStringList data = m_jobs.entryList({QStringLiteral("*.data")}, QDir::Files);
    QCOMPARE(data.size(), 1);
    const QString pdf = m_jobs.filePath(data[0]);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5).startsWith("%PDF"));

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    QVERIFY(pages.captured(1).toInt() > 1);

    // Every line of the report is on paper, in order.
    const QStringList printed =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\n'));
    // The search only moves forward, which is what checks the order. With "header, A, B" on paper,
    // A stops at index 1 and B at 2, and the header is passed over. With "B, A" on paper, A stops
    // at 1 and the search for B runs off the end.
    qsizetype at = 0;
    for (const QString &line : m_ui.window->RichEdit1->lines()) {
        const QString wanted = Folded(line);
        // Blank lines are left out because the extractor need not reproduce them.
        if (wanted.isEmpty())
            continue;
        while (at < printed.size() && Folded(printed[at]) != wanted)
            ++at;
        QVERIFY2(at < printed.size(), qPrintable(QStringLiteral("not printed: ") + line));
    }
}

void PrintTest::answeringNoPrintsNothing()
{
    // Kept to show that the report is built anew even when the answer is "No".
    const QStringList before = m_ui.window->RichEdit1->lines();
    QCOMPARE(print(12, QMessageBox::No).size(), 1);
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    QVERIFY(m_ui.window->RichEdit1->lines() != before);
    // A job would reach the queue within moments; give it the chance.
    QTest::qWait(1500);
    QCOMPARE(jobTitles(), QStringList());
}

void PrintTest::noDefaultPrinter()
{
    const QList<ModalBoxWatcher::Box> boxes = print(12, QMessageBox::Yes, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    QCOMPARE(boxes[1].text, QStringLiteral("There is no default printer currently selected."));
    QCOMPARE(boxes[1].icon, QMessageBox::Critical);
    QCOMPARE(boxes[1].buttons, QStringList{QStringLiteral("OK")});

    // The report stays, and the window goes on working.
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    QCOMPARE(m_ui.window->RichEdit1->lines().size(), 12 + 12);
    // A click on Button1 after the error must still bring up the grid.
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    QVERIFY(m_ui.window->StringGrid1->isVisible());
}

void PrintTest::refusedJobIsAnError()
{
    const QList<ModalBoxWatcher::Box> boxes = print(12, QMessageBox::Yes, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    // Only the start and the final full stop are fixed; the reason between them may vary.
    QVERIFY2(boxes[1].text.startsWith(QStringLiteral("Printing failed: ")),
             qPrintable(boxes[1].text));
    QVERIFY(boxes[1].text.endsWith(QLatin1Char('.')));
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    QCOMPARE(jobTitles(), QStringList());
}

MIVO_UI_TEST_MAIN(PrintTest)
#include "PrintTest.moc"
