/*
 * Clicks through the loan window and the planner window as a user would, lets them print to a CUPS
 * queue and checks what arrives there. Each test begins with an emptied job folder and a newly
 * opened window, and ends by checking that the temporary folder is empty. print() enters the loan,
 * lines up answers for the message boxes and hands back the boxes that appeared; the job files are
 * then read from disk and the PDF's text is compared with the lines of the report. The tests
 * expect different print setups, for example a default printer in one and none in another, so they
 * cannot all pass against the same server state.
 */
#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "PrintPreviewDialog.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/PlannerWindow.h"
#include "planner/events/EventTableView.h"
#include "planner/period/PeriodEventsModel.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>

#include <csignal>
#include <memory>

// Real printing through a private CUPS server that the test command starts
// (CUPS_SERVER points at it); its queue keeps each job in MIVO_TEST_JOBS.
// TMPDIR names a folder of the test's own, which printing must leave empty.
class PrintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printsTheReportAsOneJob();
    void answeringNoPrintsNothing();
    void noDefaultPrinter();
    void refusedJobIsAnError();
    void printsOnTheQueuesPaper_data();
    void printsOnTheQueuesPaper();
    void tooSmallAreaIsRefused();
    void frozenServerEndsInTime();
    void printsThePlan();
    void closingThePreviewPrintsNothing();
    void noDefaultPrinterForThePlan();
    void lineTooLongForThePaper_data();
    void lineTooLongForThePaper();

private:
    // Path of the only *.data file in the job folder. Empty when there is none or more than one,
    // so a caller that checks for an empty path also catches a duplicate job.
    QString onlyJobPdf() const;
    void verifyEveryLinePrinted(const QString &pdf);
    void verifyEveryLinePrinted(const QString &pdf, const QStringList &lines);
    // Returns the boxes in the order they came up: the question first, then the error if one
    // followed. Leaving errorAnswer at NoButton means that no second box is expected.
    QList<ModalBoxWatcher::Box>
    print(int periods, QMessageBox::StandardButton answer,
          QMessageBox::StandardButton errorAnswer = QMessageBox::NoButton,
          const QString &rate = QStringLiteral("4.9"));
    QStringList jobTitles() const;
    PlannerWindow *openPlanner();

    // The job folder. init() points it at MIVO_TEST_JOBS, so it is of no use before that.
    QDir m_jobs;
    WindowFixture m_ui;
};

namespace {

// Standard output of a finished command. A command that does not start, runs longer than 30
// seconds or exits with an error gives an empty string, which then fails the caller's own check on
// the text.
QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers the planner's print preview once it opens: notes what it shows,
// turns to the second page and back, then clicks 打印 or 关闭.
class PreviewAnswer : public QObject
{
public:
    // Has to be constructed before the click that opens the preview: that click returns only after
    // the preview has closed, so the answer must come from a timer running inside the dialog's
    // event loop.
    explicit PreviewAnswer(bool print) : m_print(print)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &PreviewAnswer::poll);
        m_timer.start();
    }

    bool opened = false;
    int pages = 0;
    QStringList labels; // the page label on the first page, then on the second
    bool inked = false; // the page shown has something painted on it

private:
    void poll()
    {
        auto *preview = qobject_cast<PrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview || opened)
            return;
        // Set before any click is sent, so that a later tick of the timer cannot answer the same
        // preview again.
        opened = true;
        pages = preview->pageCount();
        labels << preview->pageLabel->text();
        QTest::mouseClick(preview->nextButton, Qt::LeftButton);
        labels << preview->pageLabel->text();
        // With one byte per pixel, 0 for black and 255 for white, a value below 128 counts as ink.
        // The picture is taken after turning the page, so it is the second page that is examined.
        const QImage page =
            preview->pagePixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < page.height() && !inked; ++y) {
            const uchar *line = page.constScanLine(y);
            for (int x = 0; x < page.width() && !inked; ++x)
                inked = line[x] < 128;
        }
        QTest::keyClick(preview, Qt::Key_PageUp);
        QTest::mouseClick(m_print ? preview->printButton : preview->closeButton, Qt::LeftButton);
    }

    bool m_print;
    QTimer m_timer;
};

// Text with its runs of blanks folded, for comparing layouts that a PDF
// text extractor reconstructs only approximately.
QString Folded(const QString &text)
{
    // Line breaks count as blanks too, so a whole page folds into one line. For example "  1
    // 2026" becomes "1 2026".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

} // namespace

void PrintTest::initTestCase()
{
    // Until it exists, Qt has no temporary folder at all.
    QVERIFY(QDir().mkpath(qEnvironmentVariable("TMPDIR")));
    // cleanup() lists this folder, and an empty path would make it list the current directory
    // instead.
    QVERIFY(!QDir::tempPath().isEmpty());
}

// Runs before each test and before each row of a data-driven one. Jobs left by an earlier test are
// deleted because the tests count the files in the folder and expect exactly one or none.
void PrintTest::init()
{
    m_jobs.setPath(qEnvironmentVariable("MIVO_TEST_JOBS"));
    for (const QString &file : m_jobs.entryList(QDir::Files))
        m_jobs.remove(file);

    m_ui.open();
}

void PrintTest::cleanup()
{
    // Runs after a failed test as well. The window is closed before the folder is listed, so the
    // check covers what is left once the user is done.
    m_ui.close();
    // The report never touches the disk on its way to the queue.
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

// Enters the loan, clicks the print button and blocks until the boxes are answered. The start date
// is fixed, so the dates in the report do not depend on the day the test runs.
QList<ModalBoxWatcher::Box> PrintTest::print(int periods, QMessageBox::StandardButton answer,
                                             QMessageBox::StandardButton errorAnswer,
                                             const QString &rate)
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral("1000000"));
    m_ui.window->LabeledEdit2->setText(rate);
    m_ui.window->SpinEdit1->setValue(periods);
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 12, 22));
    QList<QMessageBox::StandardButton> answers{answer};
    if (errorAnswer != QMessageBox::NoButton)
        answers << errorAnswer;
    // The answers must be lined up before the click, because the boxes come up while the click is
    // still being handled.
    m_ui.boxes->expect(answers);
    QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton);
    return m_ui.boxes->takeBoxes();
}

QStringList PrintTest::jobTitles() const
{
    QStringList titles;
    for (const QString &file : m_jobs.entryList({QStringLiteral("*.title")}, QDir::Files)) {
        QFile title(m_jobs.filePath(file));
        if (title.open(QIODevice::ReadOnly))
            titles << QString::fromUtf8(title.readAll()).trimmed();
    }
    return titles;
}

QString PrintTest::onlyJobPdf() const
{
    const QStringList data = m_jobs.entryList({QStringLiteral("*.data")}, QDir::Files);
    if (data.size() != 1)
        return QString();
    return m_jobs.filePath(data[0]);
}

void PrintTest::verifyEveryLinePrinted(const QString &pdf)
{
    verifyEveryLinePrinted(pdf, m_ui.window->RichEdit1->lines());
}

// Looks for the lines in order: the search position only moves forward, so page headings between
// report lines are skipped, while a line that comes out too early counts as missing. A failure
// here leaves only this helper; the test is marked as failed, but its caller runs on.
void PrintTest::verifyEveryLinePrinted(const QString &pdf, const QStringList &lines)
{
    // The final "-" sends the text to standard output. If the tool fails, the list holds a single
    // empty string and the first line that is not blank is reported as not printed.
    const QStringList printed =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString &line : lines) {
        const QString wanted = Folded(line);
        // Blank lines are not compared, since the extractor lays out vertical space in its own
        // way.
        if (wanted.isEmpty())
            continue;
        while (at < printed.size() && Folded(printed[at]) != wanted)
            ++at;
        QVERIFY2(at < printed.size(), qPrintable(QStringLiteral("not printed: ") + line));
    }
}

void PrintTest::printsTheReportAsOneJob()
{
    QVERIFY2(m_jobs.exists(), "MIVO_TEST_JOBS must name the private queue's job folder");
    // 360 periods give 372 lines, enough to need more than one page, which the page count below
    // relies on.
    const QList<ModalBoxWatcher::Box> boxes = print(360, QMessageBox::Yes);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("打印机准备好了吗?"));
    QVERIFY(m_ui.window->RichEdit1->isVisible());

    // The queue writes the job after the click has returned, so the folder is polled for up to 30
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(jobTitles().size(), 1, 30000);
    QCOMPARE(jobTitles(), QStringList{QStringLiteral("Zelvane银行深圳分行按揭月供表")});

    const QString pdf = onlyJobPdf();
    QVERIFY(!pdf.isEmpty());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5).startsWith("%PDF"));

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    QVERIFY(pages.captured(1).toInt() > 1);
    verifyEveryLinePrinted(pdf);

    // This queue is raw and reports no margins: still nothing may come
    // closer than 6 mm to an edge, where a physical printer cuts it off.
    const QString boxesXml =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression pageSize(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    // The four captures are the left, top, right and bottom edges of a word, in points measured
    // from the top left corner of the page.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
    // Only the first page's size is read, and the words of all pages are held against it.
    const QRegularExpressionMatch page = pageSize.match(boxesXml);
    QVERIFY2(page.hasMatch(), qPrintable(boxesXml.left(500)));
    const double width = page.captured(1).toDouble(), height = page.captured(2).toDouble();
    // 6 mm in points of 1/72 inch: 6 / 25.4 * 72 is about 17.01, less half a point of tolerance,
    // so a word may start at about 16.51.
    const double margin = 6.0 / 25.4 * 72.0 - 0.5;
    int words = 0;
    for (const QRegularExpressionMatch &m : word.globalMatch(boxesXml)) {
        ++words;
        const QString where = m.captured(0);
        QVERIFY2(m.captured(1).toDouble() >= margin, qPrintable(where));
        QVERIFY2(m.captured(2).toDouble() >= margin, qPrintable(where));
        QVERIFY2(m.captured(3).toDouble() <= width - margin, qPrintable(where));
        QVERIFY2(m.captured(4).toDouble() <= height - margin, qPrintable(where));
    }
    // Each of the 360 rows has six columns, which makes 2160 words before headings and totals are
    // counted. Without this check the loop above would also pass if the expression matched
    // nothing.
    QVERIFY(words > 360 * 6);
}

void PrintTest::answeringNoPrintsNothing()
{
    // Kept to show that the report is rebuilt even when the question is answered with No; only the
    // printing is skipped.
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
    // Needs a server without a default printer. The question is still asked first, and the error
    // follows the Yes.
    const QList<ModalBoxWatcher::Box> boxes = print(12, QMessageBox::Yes, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    QCOMPARE(boxes[1].text, QStringLiteral("There is no default printer currently selected."));
    QCOMPARE(boxes[1].icon, QMessageBox::Critical);
    QCOMPARE(boxes[1].buttons, QStringList{QStringLiteral("OK")});

    // The report stays, and the window goes on working.
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    // Twelve fixed lines, ten above the rows and two below, plus one line for each of the 12
    // periods.
    QCOMPARE(m_ui.window->RichEdit1->lines().size(), 12 + 12);
    QTest::mouseClick(m_ui.window->Button1, Qt::LeftButton);
    QVERIFY(m_ui.window->StringGrid1->isVisible());
}

void PrintTest::refusedJobIsAnError()
{
    const QList<ModalBoxWatcher::Box> boxes = print(12, QMessageBox::Yes, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    // The reason in the middle is not pinned down; only the prefix and the closing full stop are
    // checked.
    QVERIFY2(boxes[1].text.startsWith(QStringLiteral("Printing failed: ")),
             qPrintable(boxes[1].text));
    QVERIFY(boxes[1].text.endsWith(QLatin1Char('.')));
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    QCOMPARE(jobTitles(), QStringList());
}

void PrintTest::printsOnTheQueuesPaper_data()
{
    // Sizes are in points: Letter is 8.5 by 11 inches, so 8.5 * 72 = 612 and 11 * 72 = 792; A5 is
    // 148 by 210 mm, so 148 / 25.4 * 72 = 419.53. A row passes only when the default queue has
    // that paper, so the row has to be chosen to suit the queue.
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("612x792") << 612.0 << 792.0;   // US Letter
    QTest::newRow("420x595") << 419.53 << 595.28; // A5
}

void PrintTest::printsOnTheQueuesPaper()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QCOMPARE(print(60, QMessageBox::Yes).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(jobTitles().size(), 1, 30000);
    const QString pdf = onlyJobPdf();
    QVERIFY(!pdf.isEmpty());

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // One point of slack absorbs the rounding of the paper size on its way into the PDF.
    QVERIFY2(qAbs(size.captured(1).toDouble() - width) < 1.0, qPrintable(info));
    QVERIFY2(qAbs(size.captured(2).toDouble() - height) < 1.0, qPrintable(info));
    verifyEveryLinePrinted(pdf);
}

void PrintTest::tooSmallAreaIsRefused()
{
    const QList<ModalBoxWatcher::Box> boxes = print(999, QMessageBox::Yes, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    QCOMPARE(boxes[1].text,
             QStringLiteral("Printing failed: the printer's printable area is too small."));
    QVERIFY(m_ui.window->RichEdit1->isVisible());
    // A missing job can only be shown by waiting: without the pause the folder would be empty
    // simply because nothing had had time to arrive.
    QTest::qWait(1500);
    QCOMPARE(jobTitles(), QStringList());
}

namespace {

// Counts the window's paints while the program is waiting on the print
// server, which it shows with the busy cursor.
class PaintsWhileBusy : public QObject
{
public:
    int count = 0;

protected:
    // Installed on the application object, it sees the events of every widget. Returning false
    // passes each one on, so the paints it counts still take place.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && QApplication::overrideCursor())
            ++count;
        return false;
    }
};

} // namespace

void PrintTest::frozenServerEndsInTime()
{
    QFile pidFile(qEnvironmentVariable("MIVO_TEST_SERVER_PID"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t server = pidFile.readAll().trimmed().toInt();
    // An unreadable number turns into 0, and kill() with 0 would stop the whole process group,
    // this test included.
    QVERIFY(server > 0);

    // The server keeps accepting connections but answers nothing.
    QCOMPARE(::kill(server, SIGSTOP), 0);
    // Wakes the server on every way out, a failed check included. Otherwise it would stay stopped
    // and the tests after this one would get no answer either.
    const auto resume = qScopeGuard([server] { ::kill(server, SIGCONT); });

    PaintsWhileBusy paints;
    qApp->installEventFilter(&paints);
    // Asks for a repaint every 100 ms. The requests turn into paint events only if the program
    // keeps handling events while it waits, which is what the count proves.
    QTimer repaint;
    connect(&repaint, &QTimer::timeout, m_ui.window.get(), [this] { m_ui.window->update(); });
    repaint.start(100);
    // A second click while the first job waits starts nothing: no second
    // confirmation box comes up (the watcher would count it as unexpected).
    QTimer::singleShot(2000, m_ui.window.get(),
                       [this] { QTest::mouseClick(m_ui.window->Button2, Qt::LeftButton); });
    // The clock covers the whole of print(): building the report, answering both boxes and the
    // wait for the server. All of it must fit into 10 seconds.
    QElapsedTimer clock;
    clock.start();
    const QList<ModalBoxWatcher::Box> boxes = print(999, QMessageBox::Yes, QMessageBox::Ok);
    const qint64 elapsed = clock.elapsed();
    repaint.stop();
    qApp->removeEventFilter(&paints);

    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    QCOMPARE(boxes[1].text, QStringLiteral("Printing failed: the print server does not answer."));
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
    QVERIFY2(paints.count > 0, "the window did not paint while it waited");
    QVERIFY(m_ui.window->RichEdit1->isVisible());
}

// Opens the planner with a loan of 300000, a fund part of 200000 at its own rate, one prepayment
// of 100000 and a customer name. Returns null if the click opened no planner, so callers check the
// result first.
PlannerWindow *PrintTest::openPlanner()
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral("300000"));
    m_ui.window->LabeledEdit2->setText(QStringLiteral("4.9"));
    m_ui.window->SpinEdit1->setValue(360);
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    PlannerWindow *planner = m_ui.window->Planner;
    if (!planner)
        return nullptr;
    planner->periods->fundPrincipal->setText(QStringLiteral("200000"));
    planner->periods->fundRate->setText(QStringLiteral("3.1"));
    // The new event is taken to be row 0, which holds because the planner has just been opened and
    // this is the first one added.
    QTest::mouseClick(planner->addPrepaymentButton, Qt::LeftButton);
    // Adding the event opens its amount for typing.
    QTest::keyClicks(qobject_cast<QLineEdit *>(planner->periods->events()->indexWidget(
                         planner->periods->eventsModel->index(0, PeriodEventsModel::AmountColumn))),
                     QStringLiteral("100000"));
    planner->customerName->setText(QStringLiteral("王五"));
    return planner;
}

void PrintTest::printsThePlan()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    // The preview comes first, on the queue's paper; its 打印 prints, with
    // no question after it.
    PreviewAnswer preview(true);
    // Returns only after the preview has been answered and closed, so the fields of PreviewAnswer
    // are complete from here on.
    QTest::mouseClick(planner->printButton, Qt::LeftButton);
    QVERIFY(preview.opened);
    // With 5 pages the labels would read "第 1 页／共 5 页" and "第 2 页／共 5 页". The plan must therefore
    // fill at least two pages.
    const QString of = QStringLiteral("／共 %1 页").arg(preview.pages);
    QCOMPARE(preview.labels,
             (QStringList{QStringLiteral("第 1 页") + of, QStringLiteral("第 2 页") + of}));
    QVERIFY(preview.inked);
    QCOMPARE(m_ui.boxes->takeBoxes().size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(jobTitles().size(), 1, 30000);
    QCOMPARE(jobTitles(), QStringList{QStringLiteral("Zelvane银行深圳分行按揭还款方案")});

    // The pages the preview showed, each headed, the summary and every
    // schedule in them.
    const QString pdf = onlyJobPdf();
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    QCOMPARE(pages.captured(1).toInt(), preview.pages);
    // The first, second and last page stand for all of them. The options -f and -l limit the
    // extracted text to the one page.
    for (const int page : {1, 2, preview.pages}) {
        const QString text =
            Run(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        // Splitting the folded text at blanks turns the page heading into seven pieces: the title,
        // five pieces for "第 1 页／共 5 页" and the customer.
        const QStringList head = Folded(text).split(u' ').mid(0, 7);
        QCOMPARE(head, (QStringList{QStringLiteral("中国Zelvane银行按揭贷款还款方案"),
                                    QStringLiteral("第"), QString::number(page),
                                    QStringLiteral("页／共"), QString::number(preview.pages),
                                    QStringLiteral("页"), QStringLiteral("客户：王五")}));
    }
    const QStringList lines = planner->reportLines();
    QVERIFY(lines.contains(QStringLiteral("     提前还款和利率调整")));
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^ *还款计划："))).size(), 3);
    // Three schedules of 360 periods alone come to 1080 lines, so a plan that lost one of them
    // would fall short.
    QVERIFY(lines.size() > 3 * 360);
    verifyEveryLinePrinted(pdf, lines);
}

void PrintTest::closingThePreviewPrintsNothing()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    // Clicks the close button instead of the print button; everything up to that point is the same
    // as in printsThePlan().
    PreviewAnswer preview(false);
    QTest::mouseClick(planner->printButton, Qt::LeftButton);
    QVERIFY(preview.opened);
    QCOMPARE(m_ui.boxes->takeBoxes().size(), 0);
    QTest::qWait(1500);
    QCOMPARE(jobTitles(), QStringList());
}

void PrintTest::noDefaultPrinterForThePlan()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    // Expected to stay idle. Should a preview open after all, it gets answered, and the test fails
    // on the check below instead of hanging in the dialog.
    PreviewAnswer preview(true);
    m_ui.boxes->expect({QMessageBox::Ok});
    QTest::mouseClick(planner->printButton, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("There is no default printer currently selected."));
    // Nothing to preview on: the pages are laid out on the queue's paper.
    QVERIFY(!preview.opened);
}

void PrintTest::lineTooLongForThePaper_data()
{
    QTest::addColumn<int>("zeros"); // typed before the rate's 4.9
    // 150 zeros make a rate of 153 characters. The label and the ending around it take 27
    // positions, with each Chinese character counting as two, so the line needs 180 of the 187.
    QTest::addColumn<bool>("legible");
    // This queue prints on A4, which holds 187 positions of the report's
    // font at 6 pt.
    QTest::newRow("150 zeros print smaller") << 150 << true;
    // Here the line needs 2003 + 27 = 2030 positions, far beyond what the paper holds at 6 pt, so
    // printing is refused.
    QTest::newRow("2000 zeros") << 2000 << false;
    QTest::newRow("16000 zeros") << 16000 << false;
}

void PrintTest::lineTooLongForThePaper()
{
    QFETCH(int, zeros);
    QFETCH(bool, legible);
    // Leading zeros leave the value at 4.9, so the rate passes the input check and only the length
    // of the printed line changes.
    const QString rate = QString(zeros, u'0') + QStringLiteral("4.9");
    const QList<ModalBoxWatcher::Box> boxes =
        print(12, QMessageBox::Yes, legible ? QMessageBox::NoButton : QMessageBox::Ok, rate);
    QVERIFY(m_ui.window->RichEdit1->isVisible());

    if (legible) {
        QCOMPARE(boxes.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(jobTitles().size(), 1, 30000);
        verifyEveryLinePrinted(onlyJobPdf());
        return;
    }
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral(MIVO_APP_TITLE));
    // The message counts characters, not positions: 11 before the rate and 7 after it make 18, so
    // 2000 zeros give 18 + 2003 = 2021. It quotes only the start of the line, cut after six zeros.
    QCOMPARE(boxes[1].text, QStringLiteral("无法打印：报表中“贷款利率: 000000…”这一行有 %1 个字符，"
                                           "印在纸上字会小得看不清。请删去输入中多余的字符后再试！")
                                .arg(18 + rate.size()));
    QTest::qWait(1500);
    QCOMPARE(jobTitles(), QStringList());
}

MIVO_UI_TEST_MAIN(PrintTest)
#include "PrintTest.moc"
