/*
 * Makes one loan schedule into a bank statement, once as PDF and once as XLSX, and times how long
 * the program takes to read each back. For either format one benchmark goes through the complete
 * statement reader and checks the row count, while an in-place one times just the extraction of
 * the sheet or the words, so the gap between the two is the cost of the rest. The documents are
 * built in memory before the timed loop, so making them is not measured. The PDF is laid out with
 * Qt fonts, which is why the application object is set up before the benchmarks run.
 */
#include "Application.h"
#include "DisplayText.h"
#include "Fonts.h"
#include "PagedReportLayout.h"
#include "contract/ContractSchedule.h"
#include "statement/PdfTable.h"
#include "statement/StatementReader.h"
#include "statement/XlsxTable.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace std::chrono;

namespace {

// 900 000 at 5.63 % over 30 years with two prepayments: 362 rows.
Contract::Schedule postedSchedule()
{
    // Money is in cents and rates are in ten-thousandths of a percent: 90000000 is 900 000.00 and
    // 56300 is 5.63 %.
    Contract::Loan loan;
    loan.principal = 90000000;
    loan.rate = 56300;
    loan.periods = 360;
    loan.disbursed = 2021y / 7 / 27;
    loan.firstDue = 2021y / 8 / 27;
    // The rate becomes 5.28 % on 1 January 2023; the prepayments are 100 000.00 and 50 000.00.
    // Each prepayment adds a row to the 360 instalments, giving the 362 that the benchmark names
    // state as fixed text.
    return Contract::schedule(loan, {{2023y / 1 / 1, 52800}},
                              {{2021y / 9 / 15, 10000000}, {2031y / 3 / 2, 5000000}});
}

// Writes cents as an amount with two decimals and a comma between thousands.
QString grouped(Contract::Cents cents)
{
    // The cents are padded to two digits, so 5 becomes "0.05" and not "0.5".
    QString text = QString::number(cents / 100) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    // Goes leftwards from the point, so an insertion never shifts the positions still to come. For
    // 1234567.89 the point is at 7 and commas go in at 4 and 1, giving 1,234,567.89. For 100000.00
    // they would fall at 3 and 0, and stopping at 0 avoids a leading comma.
    for (qsizetype at = text.indexOf(QLatin1Char('.')) - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

// A bank's 对账单 printed by the program's own report writer on A4
// landscape: a title and customer on every page, the header again on each.
QByteArray bankStatementPdf(const Contract::Schedule &schedule, int &pages)
{
    PagedReport report;
    report.title = QStringLiteral("中国Zelvane银行 个人住房贷款对账单");
    report.customer = QStringLiteral("客户：张三　贷款账号：6222 0000 1234 5678");
    PagedReport::Section section;
    // These widths (4, 12, 16, 16, 16, 18, with two spaces after the first) are repeated in the
    // rows below; change both together or the figures no longer stand under their titles.
    section.columnHeader = {
        PadLeft(QStringLiteral("序号"), 4) + QStringLiteral("  ") +
        PadRight(QStringLiteral("还款日期"), 12) + PadLeft(QStringLiteral("应还本息（元）"), 16) +
        PadLeft(QStringLiteral("归还本金（元）"), 16) +
        PadLeft(QStringLiteral("归还利息（元）"), 16) +
        PadLeft(QStringLiteral("剩余本金（元）"), 18) + QStringLiteral("  摘要")};
    // Numbers every row, prepayments included, whereas the workbook writes the posting's own
    // period.
    int number = 0;
    for (const Contract::Posting &p : schedule.rows) {
        const QDate date(int(p.date.year()), int(unsigned(p.date.month())),
                         int(unsigned(p.date.day())));
        section.lines << PadLeft(QString::number(++number), 4) + QStringLiteral("  ") +
                             PadRight(date.toString(Qt::ISODate), 12) +
                             PadLeft(grouped(p.payment), 16) + PadLeft(grouped(p.principal), 16) +
                             PadLeft(grouped(p.interest), 16) + PadLeft(grouped(p.balance), 18) +
                             (p.kind == Contract::Kind::Prepayment ? QStringLiteral("  提前还款")
                                                                   : QStringLiteral("  正常还款"));
    }
    // The section is copied into the report here, so its lines have to be complete by now.
    report.sections.push_back(section);
    // A font a little larger than the window's, as banks print: twelve pages.
    const PagedReportLayout layout(report, SongFont(19),
                                   QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    pages = layout.pageCount();
    return layout.pdf(report.title);
}

// The same statement as a web bank's .xlsx export: a title and the account
// above the header, dates as date cells, amounts as numbers.
std::string bankWorkbook(const Contract::Schedule &schedule)
{
    // The folder and the workbook in it are deleted on return, so the bytes are read into memory
    // first.
    const QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("bank.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_worksheet *sheet = workbook_add_worksheet(book, "还款明细");
    worksheet_write_string(sheet, 0, 0, "个人住房贷款还款明细", nullptr);
    worksheet_write_string(sheet, 1, 0, "贷款账号：6222 0000 1234 5678", nullptr);
    const char *const titles[] = {
        "期次",           "还款日期", "应还本息（元）", "归还本金（元）", "归还利息（元）",
        "剩余本金（元）", "摘要"};
    // Rows count from 0: the title and account take 0 and 1, row 2 stays empty, the header is on 3
    // and the postings start on 4.
    for (lxw_col_t c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 3, c, titles[c], nullptr);
    lxw_row_t r = 4;
    for (const Contract::Posting &p : schedule.rows) {
        worksheet_write_number(sheet, r, 0, p.period, nullptr);
        lxw_datetime day{int(p.date.year()),
                         int(unsigned(p.date.month())),
                         int(unsigned(p.date.day())),
                         0,
                         0,
                         0};
        // A date cell holds a serial number; the format passed here is what marks it as a date.
        worksheet_write_datetime(sheet, r, 1, &day, date);
        const Contract::Cents figures[] = {p.payment, p.principal, p.interest, p.balance};
        // Fills columns 2 to 5 in the order of the titles, turning cents into units: 52800 cents
        // would be stored as 528.
        for (lxw_col_t c = 0; c < 4; ++c)
            worksheet_write_number(sheet, r, lxw_col_t(2 + c), double(figures[c]) / 100, money);
        worksheet_write_string(
            sheet, r, 6, p.kind == Contract::Kind::Prepayment ? "提前还款" : "正常还款", nullptr);
        ++r;
    }
    // Closing is what writes the file, and it also frees the book with its sheet and formats, so
    // it has to come before the file is opened for reading.
    workbook_close(book);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The timed loop shared by both complete readings. The expected row count comes from the schedule
// the document was made from, so a reading that fails or loses rows is reported as an error and
// does not pass for a fast one.
void readStatement(benchmark::State &state, const std::string &bytes, std::size_t rows)
{
    for (auto _ : state) {
        const Reconcile::StatementReading reading = Reconcile::readStatementBytes(bytes);
        if (!reading.statement || reading.statement->rows.size() != rows)
            state.SkipWithError(reading.message.c_str());
        // Keeps the optimizer from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(reading.statement);
    }
    state.counters["rows"] = double(rows);
    state.counters["KB"] = double(bytes.size()) / 1024;
}

void BM_ReadXlsx(benchmark::State &state)
{
    const Contract::Schedule schedule = postedSchedule();
    readStatement(state, bankWorkbook(schedule), schedule.rows.size());
}
BENCHMARK(BM_ReadXlsx)->Name("ReadStatementXlsx362Rows")->Unit(benchmark::kMillisecond);

// What the reading child spends, without the child: the archive and its XML.
void BM_ReadXlsxInPlace(benchmark::State &state)
{
    // Built once per call of this function, ahead of the loop; the library may call it several
    // times while it settles on an iteration count.
    const std::string bytes = bankWorkbook(postedSchedule());
    for (auto _ : state)
        benchmark::DoNotOptimize(Reconcile::readXlsxSheetInPlace(bytes));
}
BENCHMARK(BM_ReadXlsxInPlace)
    ->Name("ReadStatementXlsx362Rows/inPlace")
    ->Unit(benchmark::kMillisecond);

void BM_ReadPdf(benchmark::State &state)
{
    const Contract::Schedule schedule = postedSchedule();
    int pages = 0;
    const QByteArray pdf = bankStatementPdf(schedule, pages);
    readStatement(state, std::string(pdf.constData(), std::size_t(pdf.size())),
                  schedule.rows.size());
    // The page count found by the layout, shown beside the result because the 12 in the
    // benchmark's name is fixed text and would not follow a change of font or margins.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReadPdf)->Name("ReadStatementPdf12Pages")->Unit(benchmark::kMillisecond);

// poppler's share: the words of every page, without the child.
void BM_ReadPdfInPlace(benchmark::State &state)
{
    int pages = 0;
    const QByteArray pdf = bankStatementPdf(postedSchedule(), pages);
    // A view into the PDF's buffer without a copy, so the byte array has to outlive the loop.
    const std::string_view bytes(pdf.constData(), std::size_t(pdf.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(Reconcile::readPdfWordsInPlace(bytes));
}
BENCHMARK(BM_ReadPdfInPlace)
    ->Name("ReadStatementPdf12Pages/wordsInPlace")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // The report is laid out in the program's own fonts.
    Application app(argc, argv);
    app.setUpProgram();
    // Takes the benchmark library's own options out of the arguments, and has to precede the run
    // for filters and repetitions to apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
