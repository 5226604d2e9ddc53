#include "DateTimePicker.h"
#include "DisplayText.h"
#include "FileDialogAnswer.h"
#include "Fonts.h"
#include "LabeledEdit.h"
#include "PagedReportLayout.h"
#include "RadioGroup.h"
#include "ScheduleReport.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "XlsxWriter.h"
#include "contract/ContractPlan.h"
#include "planner/OpenPlanner.h"
#include "planner/PastedStatement.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractReport.h"
#include "planner/reconcile/ReconcilePage.h"
#include "reconcile/Reconciliation.h"
#include "statement/StatementReader.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace std::chrono;

// The statements customers bring as files, made here by the program's own
// writers: its printed pages and its workbook export, and a bank's column
// layout printed the same way. Each is read back as 对账 reads it.
class StatementFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void ownScheduleReadsBack_data();
    void ownScheduleReadsBack();
    void printedPeriodsAreTheTables();
    void bankLayoutReadsBack();
    void refusedLineIsNamedOnItsPage();
    void scanSaysItHasNoText();
    void openedThroughTheDialog_data();
    void openedThroughTheDialog();
};

namespace {

// The statement's loan, for the most part repriced in the middle of a
// month, with two prepayments.
Contract::Schedule postedSchedule()
{
    return Contract::schedule(StatementLoan(), {{2023y / 1 / 1, 52800}},
                              {{2021y / 9 / 15, 10000000}, {2031y / 3 / 2, 5000000}});
}

QPageLayout a4(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

QByteArray pdfOf(const PagedReport &report, QPageLayout::Orientation orientation,
                 int *pages = nullptr)
{
    const PagedReportLayout layout(report, SongFont(16), a4(orientation));
    if (pages)
        *pages = layout.pageCount();
    return layout.pdf(report.title);
}

Reconcile::StatementReading readFile(const QString &path)
{
    return Reconcile::readStatementFile(std::filesystem::path(path.toStdString()));
}

// "899,038.75", as banks print their figures.
QString grouped(Contract::Cents cents)
{
    QString text = PastedFigure(cents);
    for (qsizetype at = text.indexOf(QLatin1Char('.')) - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

QString isoDate(const Contract::Date &date)
{
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())))
        .toString(Qt::ISODate);
}

// A bank's 对账单: its title and account above the table, the figures with
// thousands separators under titles with their unit, a 摘要 last. The row
// numbered `broken` (if any) has its interest misprinted.
PagedReport bankStatement(const Contract::Schedule &schedule, int broken = -1)
{
    PagedReport report;
    report.title = QStringLiteral("中国Zelvane银行 个人住房贷款对账单");
    report.customer = QStringLiteral("客户：张三　贷款账号：6222 0000 1234 5678");
    PagedReport::Section section;
    section.columnHeader = {PadLeft(QStringLiteral("序号"), 4) + QStringLiteral("  ") +
                            PadRight(QStringLiteral("还款日期"), 12) +
                            PadLeft(QStringLiteral("应还本息（元）"), 16) +
                            PadLeft(QStringLiteral("归还本金（元）"), 16) +
                            PadLeft(QStringLiteral("归还利息（元）"), 16) +
                            PadLeft(QStringLiteral("剩余本金（元）"), 18) + QStringLiteral("  ") +
                            QStringLiteral("摘要")};
    int number = 0;
    for (const Contract::Posting &posting : schedule.rows) {
        const bool prepayment = posting.kind == Contract::Kind::Prepayment;
        const QString interest =
            ++number == broken ? QStringLiteral("4,2x2.50") : grouped(posting.interest);
        section.lines << PadLeft(QString::number(number), 4) + QStringLiteral("  ") +
                             PadRight(isoDate(posting.date), 12) +
                             PadLeft(grouped(posting.payment), 16) +
                             PadLeft(grouped(posting.principal), 16) + PadLeft(interest, 16) +
                             PadLeft(grouped(posting.balance), 18) + QStringLiteral("  ") +
                             (prepayment ? QStringLiteral("提前还款") : QStringLiteral("正常还款"));
    }
    report.sections.push_back(section);
    return report;
}

} // namespace

void StatementFilesTest::ownScheduleReadsBack_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("printed pages") << QStringLiteral("pdf");
    QTest::newRow("exported workbook") << QStringLiteral("xlsx");
}

// The program's own 按合同入账 schedule, printed or exported, is read by 对账
// as the same schedule: every row agrees.
void StatementFilesTest::ownScheduleReadsBack()
{
    QFETCH(QString, format);
    const Contract::Schedule schedule = postedSchedule();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("按揭月供表.") + format);
    if (format == QStringLiteral("pdf")) {
        PagedReport report;
        report.title = QStringLiteral("Zelvane银行深圳分行按揭还款方案");
        report.customer = QStringLiteral("客户：张三");
        report.sections.push_back(ContractScheduleSection(QStringLiteral("商业贷款"), schedule));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdfOf(report, QPageLayout::Portrait));
    } else {
        WriteXlsx(ContractPlan::MakeContractTable("按揭月供表", {}, schedule, "."), path,
                  QStringLiteral("按揭月供表"));
    }
    const Reconcile::StatementReading reading = readFile(path);
    QVERIFY2(reading.statement, reading.message.c_str());
    QCOMPARE(reading.statement->rows.size(), schedule.rows.size());
    const Reconcile::Reconciliation result = Reconcile::reconcile(*reading.statement, schedule);
    QCOMPARE(result.summary, "共 " + std::to_string(schedule.rows.size()) + " 行：" +
                                 std::to_string(schedule.rows.size()) + " 行一致");
}

// The printed copy numbers the same rows as the grid and the workbook: an
// instalment its 期数, a prepayment none.
void StatementFilesTest::printedPeriodsAreTheTables()
{
    const Contract::Schedule schedule = postedSchedule();
    const ScheduleTable table = ContractPlan::MakeContractTable({}, {}, schedule, ".");
    const PagedReport::Section section =
        ContractScheduleSection(QStringLiteral("商业贷款"), schedule);
    QCOMPARE(section.lines.size(), qsizetype(table.rows.size()) + 2);
    int prepayments = 0;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const QString printed = section.lines[qsizetype(row)].mid(ReportIndent.size(), 4).trimmed();
        QCOMPARE(printed, QString::fromStdString(table.rows[row][0].text));
        prepayments += schedule.rows[row].kind == Contract::Kind::Prepayment;
    }
    QCOMPARE(prepayments, 2);
}

// A bank's statement over several pages, its header again on each: the same
// figures, row by row.
void StatementFilesTest::bankLayoutReadsBack()
{
    const Contract::Schedule schedule = postedSchedule();
    int pages = 0;
    const QByteArray pdf = pdfOf(bankStatement(schedule), QPageLayout::Landscape, &pages);
    QVERIFY(pages >= 10);
    const Reconcile::StatementReading reading =
        Reconcile::readStatementBytes(std::string_view(pdf.constData(), size_t(pdf.size())));
    QVERIFY2(reading.statement, reading.message.c_str());
    const std::vector<Reconcile::StatementRow> &rows = reading.statement->rows;
    QCOMPARE(rows.size(), schedule.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Contract::Posting &posting = schedule.rows[i];
        QCOMPARE(rows[i].date, posting.date);
        QCOMPARE(rows[i].payment, posting.payment);
        QCOMPARE(rows[i].principal, posting.principal);
        QCOMPARE(rows[i].interest, posting.interest);
        QCOMPARE(rows[i].balance, posting.balance);
        QCOMPARE(rows[i].kind == Reconcile::RowKind::Prepayment,
                 posting.kind == Contract::Kind::Prepayment);
    }
}

// A figure that cannot be read is named by its page and its line there, as
// the clerk finds it on the paper.
void StatementFilesTest::refusedLineIsNamedOnItsPage()
{
    const Contract::Schedule schedule = postedSchedule();
    // Row 41 is the third on the second page, which starts at row 39.
    const QByteArray pdf = pdfOf(bankStatement(schedule, 41), QPageLayout::Landscape);
    const Reconcile::StatementReading reading =
        Reconcile::readStatementBytes(std::string_view(pdf.constData(), size_t(pdf.size())));
    QVERIFY(!reading.statement);
    const QString message = QString::fromStdString(reading.message);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^第 2 页第 (\\d+) 行")).match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("4,2x2.50")), qPrintable(message));
    // Below the page's title, its customer line and the repeated header.
    QCOMPARE(match.captured(1).toInt(), 6);
}

// A scanned statement: pages of pictures and no text.
void StatementFilesTest::scanSaysItHasNoText()
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QImage scan(400, 300, QImage::Format_Grayscale8);
        scan.fill(Qt::white);
        for (int y = 20; y < 280; y += 12)
            for (int x = 20; x < 380; ++x)
                scan.setPixel(x, y, qRgb(0, 0, 0));
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, 4000, 3000), scan);
        writer.newPage();
        painter.drawImage(QRect(0, 0, 4000, 3000), scan);
    }
    QCOMPARE(Reconcile::readStatementBytes(std::string_view(pdf.constData(), size_t(pdf.size())))
                 .message,
             "该PDF没有文字层，无法读取（可能是扫描件或图片）：请向银行索取可以复制文字的电子版还款"
             "明细，或导出 CSV、Excel 文件后再打开。");
}

void StatementFilesTest::openedThroughTheDialog_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("pdf") << QStringLiteral("pdf");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
}

// The clerk picks the file in 打开文件…, which offers both kinds, and 对账
// lays it beside the contract the window's inputs make.
void StatementFilesTest::openedThroughTheDialog()
{
    QFETCH(QString, format);
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const Contract::Schedule schedule = Contract::schedule(StatementLoan(), {}, {});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("还款明细.") + format);
    if (format == QStringLiteral("pdf")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdfOf(bankStatement(schedule), QPageLayout::Landscape));
    } else {
        WriteXlsx(ContractPlan::MakeContractTable("按揭月供表", {}, schedule, "."), path,
                  QStringLiteral("按揭月供表"));
    }

    WindowFixture ui;
    ui.open();
    PlannerWindow *planner = OpenContractPlanner(*ui.window);
    QVERIFY(planner);
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    ReconcilePage *page = planner->reconcile();
    const FileDialogAnswer answer(path);
    QTest::mouseClick(page->openButton, Qt::LeftButton);
    QVERIFY(answer.opened);
    QVERIFY2(answer.filters.value(0).contains(QStringLiteral("*.xlsx *.pdf")),
             qPrintable(answer.filters.join(QLatin1Char('|'))));
    QCOMPARE(page->summary->text(), QStringLiteral("共 360 行：360 行一致"));
    ui.close();
}

MIVO_UI_TEST_MAIN(StatementFilesTest)
#include "StatementFilesTest.moc"
