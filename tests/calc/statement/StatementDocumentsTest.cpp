/*
 * Builds workbooks, zip archives, positioned words and PDF documents, and checks what the
 * statement readers make of them. The helpers produce bytes, through libxlsxwriter for a realistic
 * bank export and by hand for forms that library does not write. The tests enter at several
 * levels: single sheets as cells, PDF pages as words, words as a table, and readStatementBytes for
 * the whole way from bytes to statement rows or a message. The functions named InPlace do their
 * parsing within the test's own process. Damaged and oversized input must end in a message for the
 * user.
 */
#include "statement/StatementDocuments.h"
#include "ExpectedRows.h"
#include "contract/ContractSchedule.h"
#include "statement/DocumentsModule.h"
#include "statement/PdfTable.h"
#include "statement/StatementReader.h"
#include "statement/XlsxTable.h"

#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using namespace Reconcile;
using namespace std::chrono;

namespace {

// A text shorter than the prefix simply compares unequal, so short or empty messages need no check
// beforehand.
bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// A file of the test's own in the temporary folder, removed when it goes.
class ScratchFile
{
public:
    // Only makes up a path and creates nothing; the user of the object writes the file or folder.
    // The random number keeps test processes running at the same time from sharing a path.
    explicit ScratchFile(const std::string &name)
        : path(std::filesystem::temp_directory_path() /
               ("mivo-documents-" + std::to_string(std::random_device()()) + "-" + name))
    {}
    // remove_all also takes a folder with its contents and accepts a path that was never created,
    // so one class serves files and folders alike.
    ~ScratchFile() { std::filesystem::remove_all(path); }

    // Reads in binary mode so that no byte is translated. The writer must have closed the file
    // before, or its last bytes may still be in a buffer.
    std::string bytes() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    const std::filesystem::path path;
};

// ---------------------------------------------------------------- archives

struct Part
{
    std::string name, bytes;
    // Encrypts this one part, not the archive as such: the list of names stays readable, as the
    // zip format has it.
    bool encrypted = false;
};

// Packs the parts through a scratch file and returns the archive's bytes. The file is removed on
// return, after its content has been copied into the result.
std::string zipOf(const std::vector<Part> &parts)
{
    const ScratchFile file("archive.zip");
    int error = 0;
    zip_t *archive = zip_open(file.path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_TRUE(archive);
    for (const Part &part : parts) {
        // The final 0 leaves the buffer with the caller. libzip reads it only when the archive is
        // closed, so the parts must stay alive and unchanged until then, which the reference
        // parameter ensures.
        zip_source_t *source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << part.name;
        if (part.encrypted) {
            // The password appears only here and is passed to no reader, so the part stays closed
            // to them.
            EXPECT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                              ZIP_EM_AES_256, "secret"),
                      0);
        }
    }
    // The archive is written at this point; before the close there would be nothing complete to
    // read back.
    EXPECT_EQ(zip_close(archive), 0);
    return file.bytes();
}

const char *const XmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// A workbook of the sheets given as the XML inside <sheetData>, written by
// hand as writers other than Excel do.
struct CraftedBook
{
    // One worksheet per string, in order. The first is named 明细1, which is the name the limit
    // messages quote.
    std::vector<std::string> sheets;
    std::string sharedStrings; // the <si> items; none when empty
    std::string styles;        // the whole styles part; none when empty
    bool system1904 = false;
    std::string sheetHead; // before <sheetData>: a declared dimension, say
};

// Writes the chain a reader has to follow: the root relationships lead to the workbook, its sheet
// elements carry relationship ids, and the workbook's own relationships turn those ids into part
// names. Shared strings and styles are added only when given, so a book can also refer to a part
// that is not there.
std::string zipOf(const CraftedBook &book)
{
    std::vector<Part> parts;
    parts.push_back(
        {"_rels/.rels",
         std::string(XmlHead) +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"});
    std::string workbook =
        std::string(XmlHead) +
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
    if (book.system1904)
        workbook += R"(<workbookPr date1904="1"/>)";
    workbook += "<sheets>";
    std::string relationships =
        std::string(XmlHead) +
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // The number n ties five places together: sheet name, sheetId, r:id, relationship Id and part
    // name. If they drift apart, the sheet can no longer be found through its relationship.
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"明细" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/worksheet\" Target=\"worksheets/sheet" +
                         n + ".xml\"/>";
        parts.push_back(
            {"xl/worksheets/sheet" + n + ".xml",
             std::string(XmlHead) +
                 R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                 book.sheetHead + "<sheetData>" + book.sheets[i] + "</sheetData></worksheet>"});
    }
    if (!book.sharedStrings.empty()) {
        // This target starts at the package root, while the sheets and styles use targets relative
        // to xl/. Both spellings are valid, and having both here makes the reader resolve both.
        relationships +=
            R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>)";
        parts.push_back(
            {"xl/sharedStrings.xml",
             std::string(XmlHead) +
                 R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                 book.sharedStrings + "</sst>"});
    }
    if (!book.styles.empty()) {
        relationships +=
            R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
        // Stored exactly as given, unlike the shared strings, which get their head and root
        // element here; a test must supply the complete XML document.
        parts.push_back({"xl/styles.xml", book.styles});
    }
    // The two texts grew alongside the sheets and can only be closed now. The workbook therefore
    // stands behind its sheets in the archive, so parts have to be found by name and not by order.
    parts.push_back({"xl/workbook.xml", workbook + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", relationships + "</Relationships>"});
    return zipOf(parts);
}

// The text goes into the XML unescaped, so it must not contain an ampersand or a less-than sign.
std::string inlineCell(const std::string &reference, const std::string &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Without a type or style attribute the value is a plain number in the General format. It is
// passed as text so that the XML holds exactly the digits written in the test.
std::string numberCell(const std::string &reference, const std::string &value)
{
    return "<c r=\"" + reference + "\"><v>" + value + "</v></c>";
}

// A date title and a payment title are enough for the reader to recognise a statement. This takes
// row 1, so rows appended to it start at 2.
const std::string HeaderRow =
    "<row r=\"1\">" + inlineCell("A1", "还款日期") + inlineCell("B1", "月供") + "</row>";

// Gives the header and then the stated number of rows with one figure each, numbered from 2. The
// sheet thus has one row more than asked: 20000 yields 20001. With another column than B the
// figure no longer stands under the payment title, which suits only the tests of size.
std::string sheetOfRows(int rows, const std::string &column = "B")
{
    std::string xml = HeaderRow;
    for (int r = 2; r <= rows + 1; ++r) {
        const std::string n = std::to_string(r);
        xml += "<row r=\"" + n + "\">" + numberCell(column + n, "5183.75") + "</row>";
    }
    return xml;
}

// ---------------------------------------------------------- bank workbooks

// 900 000 at 5.63 % over 30 years, lent 2021-07-27, and two prepayments.
std::vector<ExpectedRow> postedRows()
{
    // Amounts are in cents, so 90000000 is 900 000.00, and the rate of 56300 stands for 5.63 %.
    Contract::Loan loan;
    loan.principal = 90000000;
    loan.rate = 56300;
    loan.periods = 360;
    loan.disbursed = 2021y / 7 / 27;
    loan.firstDue = 2021y / 8 / 27;
    // The first prepayment lies between the due dates of 27 August and 27 September 2021, which
    // makes it the second row; a test below relies on that.
    const std::vector<Contract::Prepayment> prepayments = {{2021y / 9 / 15, 10000000},
                                                           {2031y / 3 / 2, 5000000}};
    std::vector<ExpectedRow> rows;
    // Any posting that is not a prepayment is expected as an instalment, because a statement's
    // rows are compared by these two kinds.
    for (const Contract::Posting &p : Contract::schedule(loan, {}, prepayments).rows)
        rows.push_back(
            {p.date,
             p.kind == Contract::Kind::Prepayment ? RowKind::Prepayment : RowKind::Instalment,
             p.payment, p.principal, p.interest, p.balance});
    return rows;
}

// The workbook stores amounts as doubles in yuan, for example 518375 cents as 5183.75, so the
// reading has to arrive back at the exact cent.
double yuan(Cents cents)
{
    return static_cast<double>(cents) / 100;
}

// The time fields are zero, so the cell holds a whole day number without a fraction.
lxw_datetime dayOf(const Date &date)
{
    return {static_cast<int>(date.year()),
            static_cast<int>(unsigned(date.month())),
            static_cast<int>(unsigned(date.day())),
            0,
            0,
            0};
}

// A statement as a bank's web bank exports it: a notes sheet first, then a
// title and the account above the header, dates as date cells, amounts as
// numbers in "#,##0.00", a 合计 row at the end. With constant_memory
// libxlsxwriter writes its strings inline, else as shared strings.
std::string bankWorkbook(const std::vector<ExpectedRow> &rows, bool inlineStrings)
{
    const ScratchFile file("bank.xlsx");
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes out a row as soon as a later one begins, so
    // cells must be written from the top down. The code below keeps to that order for both sheets.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(file.path.c_str(), &options);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy\"年\"m\"月\"d\"日\"");
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_worksheet *notes = workbook_add_worksheet(book, "说明");
    worksheet_write_string(notes, 0, 0, "本明细仅供参考，以银行系统记录为准。", nullptr);
    // A date in running text on the first sheet: the reader must not take this line for the header
    // and has to go on to the second sheet.
    worksheet_write_string(notes, 1, 0, "日期：2026-01-27", nullptr);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "还款明细");
    worksheet_write_string(sheet, 0, 0, "个人住房贷款还款明细", nullptr);
    worksheet_write_string(sheet, 1, 0, "贷款账号：6222 0000 1234 5678", nullptr);
    const char *const titles[] = {
        "期次",           "还款日期", "应还本息（元）", "归还本金（元）", "归还利息（元）",
        "剩余本金（元）", "摘要"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 3, static_cast<lxw_col_t>(c), titles[c], nullptr);
    // Rows count from 0 here: the titles stand at index 3 and the data starts at index 4, which is
    // row 5 of the sheet as a user sees it.
    lxw_row_t r = 4;
    int period = 0;
    for (const ExpectedRow &row : rows) {
        const bool prepayment = row.kind == RowKind::Prepayment;
        // A prepayment leaves the period cell blank and uses up no number, so the column counts
        // instalments only.
        if (!prepayment)
            worksheet_write_number(sheet, r, 0, ++period, nullptr);
        lxw_datetime day = dayOf(row.date);
        worksheet_write_datetime(sheet, r, 1, &day, date);
        worksheet_write_number(sheet, r, 2, yuan(row.payment), money);
        worksheet_write_number(sheet, r, 3, yuan(row.principal), money);
        worksheet_write_number(sheet, r, 4, yuan(row.interest), money);
        worksheet_write_number(sheet, r, 5, yuan(row.balance), money);
        worksheet_write_string(sheet, r, 6, prepayment ? "提前还款" : "正常还款", nullptr);
        ++r;
    }
    // The total follows the last row directly. It must not come back as a row of the statement, or
    // the count compared later would be one too high.
    worksheet_write_string(sheet, r, 0, "合计", nullptr);
    // Closing writes the file and frees the workbook with its formats, so the bytes can be read
    // only after it.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return file.bytes();
}

// The parameter says whether strings are stored inline (true) or in the shared table (false).
class BankWorkbookTest : public testing::TestWithParam<bool>
{};

// Written and read back: the same figures, every row, the sheet's own row
// numbers kept for the messages.
TEST_P(BankWorkbookTest, ReadsBackWhatWasWritten)
{
    const std::vector<ExpectedRow> rows = postedRows();
    // The loan has 360 instalments, so a larger count proves that prepayments are among the rows.
    ASSERT_GT(rows.size(), 360u);
    const std::string bytes = bankWorkbook(rows, GetParam());
    const StatementReading reading = readStatementBytes(bytes);
    ExpectRows(reading, rows);
    // Row 5 is the sheet's own number, after the title, the account, a blank row and the header; a
    // count of data rows would give 1.
    EXPECT_EQ(reading.statement->rows.front().line, 5);
    EXPECT_EQ(reading.statement->rows[1].summary, "提前还款");

    // The same bytes once more by way of a file on disk, to cover the reader that takes a path.
    const ScratchFile file("statement.xlsx");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the next line opens it.
    std::ofstream(file.path, std::ios::binary) << bytes;
    ExpectRows(readStatementFile(file.path), rows);
}

INSTANTIATE_TEST_SUITE_P(Strings, BankWorkbookTest, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Inline" : "Shared"; });

// ------------------------------------------------------------------ cells

struct FormatCase
{
    const char *name;
    std::string format; // a format code of the workbook's own
    int builtIn;        // or Excel's own format by number, when the code is empty
    std::string text;   // what the cell reads as
    bool number;        // whether it keeps its value as a number
};

// GoogleTest finds this overload through the argument's namespace and shows the case's name in its
// output; for a plain struct it would otherwise print raw bytes.
void PrintTo(const FormatCase &c, std::ostream *out)
{
    *out << c.name;
}

class DateFormatTest : public testing::TestWithParam<FormatCase>
{};

// Day 44435 is 2021-08-27: a date where the cell's format shows one.
TEST_P(DateFormatTest, ReadsADateWhereTheFormatShowsOne)
{
    const FormatCase &c = GetParam();
    const ScratchFile file("formats.xlsx");
    lxw_workbook *book = workbook_new(file.path.c_str());
    lxw_format *format = workbook_add_format(book);
    // An empty code selects the built-in format by number, where 0 is General; otherwise the code
    // becomes a format of the workbook's own.
    if (c.format.empty())
        format_set_num_format_index(format, static_cast<uint8_t>(c.builtIn));
    else
        format_set_num_format(format, c.format.c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // The two titles let the reader recognise this sheet as the one with the statement.
    worksheet_write_string(sheet, 0, 0, "还款日期", nullptr);
    worksheet_write_string(sheet, 0, 1, "月供", nullptr);
    // The same number goes into the cell in each case, so a different result can only come from
    // the format.
    worksheet_write_number(sheet, 1, 0, 44435, format);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const XlsxSheetCells cells = readXlsxSheet(file.bytes());
    ASSERT_EQ(cells.message, "");
    ASSERT_EQ(cells.rows.size(), 2u);
    EXPECT_EQ(cells.rows[1].cells[0].text, c.text);
    EXPECT_EQ(cells.rows[1].cells[0].number.has_value(), c.number);
}

// The lower cases hold letters that look like date codes but are none: quoted text such as "day ",
// and the d in [Red]. Formats with only a time also leave the number alone. Date formats give the
// ISO form whatever their own order of day, month and year, with any time dropped, and the cell
// then no longer counts as a number.
INSTANTIATE_TEST_SUITE_P(
    Formats, DateFormatTest,
    testing::Values(FormatCase{"Iso", "yyyy-mm-dd", 0, "2021-08-27", false},
                    FormatCase{"Chinese", "yyyy\"年\"m\"月\"d\"日\"", 0, "2021-08-27", false},
                    FormatCase{"ChineseUnquoted", "[$-804]yyyy年m月d日", 0, "2021-08-27", false},
                    FormatCase{"WithTime", "yyyy/m/d h:mm", 0, "2021-08-27", false},
                    FormatCase{"DayFirstWithText", "dd/mm/yyyy;@", 0, "2021-08-27", false},
                    FormatCase{"ExcelShortDate", "", 14, "2021-08-27", false},
                    FormatCase{"ExcelChineseYearMonth", "", 57, "2021-08-27", false},
                    FormatCase{"TimeOnly", "h:mm", 0, "44435", true},
                    FormatCase{"ExcelTime", "", 21, "44435", true},
                    FormatCase{"Money", "#,##0.00", 0, "44435", true},
                    FormatCase{"QuotedLetters", "\"day \"0;\"-\"0", 0, "44435", true},
                    FormatCase{"Coloured", "[Red]0.00", 0, "44435", true},
                    FormatCase{"General", "", 0, "44435", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Cells written by hand, as other writers than Excel write them: references
// left out, namespace prefixes, rich text, booleans, the 1904 date system.
TEST(XlsxSheetTest, ReadsCellsAsOtherWritersWriteThem)
{
    CraftedBook book;
    // The 1904 system counts from a day 1462 later than the usual one: 42973 + 1462 = 44435, the
    // day number the format tests use. Ignoring the flag would put the dates four years too early.
    book.system1904 = true;
    // The second string is split into two runs that must be joined to 月供. The rPh element holds a
    // pronunciation hint and has to stay out of the text, or the title would not match.
    book.sharedStrings = "<si><t>还款日期</t></si>"
                         "<si><r><t>月</t></r><r><rPr><b/></rPr><t>供</t></r>"
                         "<rPh><t>ゲッキョウ</t></rPh></si>";
    // Style 1 of a cell means the second entry of cellXfs, which leads to number format 164 and so
    // to the date code. The lookup takes two steps, and the backslashes in the code only escape
    // the hyphens.
    book.styles =
        std::string(XmlHead) +
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/></numFmts>)"
        R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)";
    // Day 42973 of the 1904 system is 2021-08-27.
    book.sheets = {
        R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c r="D1" t="inlineStr"><is><r><t>摘</t></r><r><t>要</t></r></is></c></row>)"
        R"(<row r="3"><c r="A3" s="1"><v>42973</v></c><c><v>5183.75</v></c><c r="D3" t="b"><v>1</v></c></row>)"
        R"(<row r="4"><c r="A4" t="d"><v>2021-09-27T00:00:00</v></c><c r="B4" t="str"><f>B3</f><v>5183.75</v></c><c r="C4"/><c r="E4" t="e"><v>#N/A</v></c></row>)"};
    const XlsxSheetCells cells = readXlsxSheetInPlace(zipOf(book));
    ASSERT_EQ(cells.message, "");
    EXPECT_TRUE(cells.system1904);
    ASSERT_EQ(cells.rows.size(), 3u);
    // A cell without a reference follows its left neighbour, so the second cell of row 3 is B3. A
    // jump from B to D leaves a blank C. The boolean 1 reads as TRUE, the time is cut from the ISO
    // date, and the error value stays as its text.
    const std::vector<std::vector<std::string>> expected = {
        {"还款日期", "月供", "", "摘要"},
        {"2021-08-27", "5183.75", "", "TRUE"},
        {"2021-09-27", "5183.75", "", "", "#N/A"}};
    for (std::size_t r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        // Rows are not padded to a common width: the third reaches column E and has five cells,
        // the others end at D. The size is checked first because the loop indexes by it.
        ASSERT_EQ(cells.rows[r].cells.size(), expected[r].size());
        for (std::size_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(cells.rows[r].cells[c].text, expected[r][c]);
    }
    // The sheet has no row 2, so the second row read must still report 3.
    EXPECT_EQ(cells.rows[1].line, 3);
    EXPECT_EQ(cells.rows[1].cells[1].number, 5183.75);
    // The cell is typed as a string, the result of a formula, so it has the same text as the
    // number above it but no numeric value.
    EXPECT_FALSE(cells.rows[2].cells[1].number);

    // The prefixed form of the same elements.
    CraftedBook prefixed;
    // Here the element names carry the prefix x, so a reader comparing the full names with "row"
    // or "c" would find nothing.
    prefixed.sheets = {
        R"(<x:row xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>日期</x:t></x:is></x:c><x:c r="B1"><x:v>1</x:v></x:c></x:row>)"};
    const XlsxSheetCells fromPrefixed = readXlsxSheetInPlace(zipOf(prefixed));
    ASSERT_EQ(fromPrefixed.rows.size(), 1u);
    EXPECT_EQ(fromPrefixed.rows[0].cells[0].text, "日期");
    EXPECT_EQ(fromPrefixed.rows[0].cells[1].number, 1.0);
}

// A sheet costs what it holds: one declaring Excel's whole grid and holding
// three rows, the last at the grid's bottom right, reads as three rows.
TEST(XlsxSheetTest, CountsOnlyTheCellsPresent)
{
    CraftedBook book;
    book.sheetHead = R"(<dimension ref="A1:XFD1048576"/>)";
    book.sheets = {HeaderRow + "<row r=\"2\">" + inlineCell("A2", "2021-08-27") +
                   numberCell("B2", "5183.75") + "</row><row r=\"1048576\" spans=\"1:16384\">" +
                   inlineCell("A1048576", "合计") + "<c r=\"XFD1048576\"/></row>"};
    const XlsxSheetCells cells = readXlsxSheet(zipOf(book));
    ASSERT_EQ(cells.message, "");
    ASSERT_EQ(cells.rows.size(), 3u);
    EXPECT_EQ(cells.rows[2].line, 1048576);
    // The cell in column XFD has no value, so it neither widens the row to 16384 cells nor breaks
    // the limit of 64 columns.
    EXPECT_EQ(cells.rows[2].cells.size(), 1u);
    // One statement row comes out: the total in the last row is no instalment, and the columns
    // without a title have no figure.
    ExpectRows(readStatementBytes(zipOf(book)),
               {{2021y / 8 / 27, RowKind::Instalment, 518375, -1, -1, -1}});
}

struct LimitCase
{
    const char *name;
    std::string bytes;
    // Passed to the reader, so a case can lower the limits and reach them with a small file.
    XlsxLimits limits;
    std::string message; // what follows "表格过大（"
};

void PrintTo(const LimitCase &c, std::ostream *out)
{
    *out << c.name;
}

class XlsxLimitTest : public testing::TestWithParam<LimitCase>
{};

TEST_P(XlsxLimitTest, SaysTheTableIsTooLarge)
{
    const LimitCase &c = GetParam();
    const std::string message = readXlsxSheetInPlace(c.bytes, c.limits).message;
    // Two things are checked: that the message names the limit exceeded, and below that it tells
    // the user what to do about it.
    EXPECT_TRUE(startsWith(message, "表格过大（" + c.message)) << message;
    EXPECT_TRUE(contains(message, "请在表格程序中只留下这笔贷款的还款明细")) << message;
}

std::vector<LimitCase> limitCases()
{
    // Turns the sheets' XML into the bytes of a workbook, so that the cases below need only state
    // their content.
    const auto book = [](std::vector<std::string> sheets) {
        CraftedBook crafted;
        crafted.sheets = std::move(sheets);
        return zipOf(crafted);
    };
    const XlsxLimits defaults;
    // Lowered limits: 1 MB for a part, 2 MB for their sum and 1000 tags. The other limits keep
    // their defaults.
    XlsxLimits small;
    small.partBytes = 1 << 20;
    small.totalBytes = 2 << 20;
    small.marks = 1000;
    // Sheets of blanks, each under a megabyte unpacked, which a zip packs to
    // next to nothing.
    const std::string blanks(900 * 1024, ' ');
    // Each case passes one limit. BM is column 65. 20000 rows and the header make 20001. BL is
    // column 64, so 5000 rows reaching it count as 320000 cells, blanks to the left included,
    // against 262144. 33 sheets exceed 32, and 17 MB exceeds 16. Three parts of 921600 blanks pass
    // 2 MB together, though each stays under 1 MB. 600 rows with a row, a cell and a value element
    // hold at least 1800 tags.
    return {
        {"ValueInColumn65", book({HeaderRow + "<row r=\"2\">" + numberCell("BM2", "1") + "</row>"}),
         defaults, "工作表“明细1”超过 64 列"},
        {"TwentyThousandAndOneRows", book({sheetOfRows(20000)}), defaults,
         "工作表“明细1”超过 20000 行"},
        {"CellsFarRight", book({sheetOfRows(5000, "BL")}), defaults,
         "工作表“明细1”的内容超过 262144 个单元格"},
        {"ThirtyThreeSheetsWithoutHeader",
         book(std::vector<std::string>(33, "<row r=\"1\">" + inlineCell("A1", "说明") + "</row>")),
         defaults, "超过 32 个工作表仍未找到还款明细的表头"},
        {"PartUnpackingPastItsSize", book({sheetOfRows(1) + std::string(17 << 20, ' ')}), defaults,
         "其中一部分解压后超过 16 MB"},
        {"PartsUnpackingPastTheirSum", book({blanks, blanks, blanks}), small, "解压后超过 2 MB"},
        {"TagsPastTheirCount", book({sheetOfRows(600)}), small, "其中一部分超过 1000 个标记"},
    };
}

INSTANTIATE_TEST_SUITE_P(Limits, XlsxLimitTest, testing::ValuesIn(limitCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The common answer to structural damage: the user can do the same about it whichever part is
// broken.
const std::string Unreadable =
    "无法读取这个 .xlsx 文件（已损坏，或不是 Excel 工作簿）：请在表格程序中"
    "重新另存为 .xlsx 或 CSV 文件后再打开。";

struct BrokenCase
{
    const char *name;
    std::string bytes;
    std::string message;
};

void PrintTo(const BrokenCase &c, std::ostream *out)
{
    *out << c.name;
}

class BrokenWorkbookTest : public testing::TestWithParam<BrokenCase>
{};

TEST_P(BrokenWorkbookTest, SaysWhatIsWrong)
{
    // Goes through the general entry point and compares the whole message, so recognising the kind
    // of file is tested along with the reading.
    EXPECT_EQ(readStatementBytes(GetParam().bytes).message, GetParam().message);
}

std::vector<BrokenCase> brokenCases()
{
    // A workbook that reads well, so that in the first case only the cut can be the cause.
    const std::string good = bankWorkbook(postedRows(), false);
    CraftedBook missingString;
    // Asks for shared string 7 although the book has no shared strings at all.
    missingString.sheets = {HeaderRow + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>7</v></c></row>"};
    CraftedBook notXml;
    // The cell element is never closed, so the XML breaks off only after a header that reads well;
    // the rows before the error must not pass for a result.
    notXml.sheets = {HeaderRow + "<row r=\"2\"><c r=\"A2\"><v>1</v></row>"};
    CraftedBook rowsBackwards;
    // Row 1 comes a second time after the header. Row numbers have to increase, so a repeated one
    // counts as out of order as well.
    rowsBackwards.sheets = {HeaderRow + "<row r=\"1\"/>"};
    // A workbook saved with a password: a compound file whose directory names
    // the encrypted package.
    std::string passworded("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Pads the 8 bytes of the signature to 1024, so that the name begins at a multiple of the
    // 512-byte sectors such files are made of.
    passworded += std::string(1016, '\0');
    // Names in a compound file are UTF-16 with the low byte first, so each ASCII letter is
    // followed by a zero byte.
    for (const char c : std::string_view("EncryptedPackage"))
        passworded += {c, '\0'};
    passworded += std::string(3000, '\0');
    // A zip keeps its directory at the end, so the first half of a workbook has lost it. The
    // string of six bytes states its length because it contains a zero. The last three cases are
    // archives that open properly but hold something else: encrypted parts, an OpenDocument table
    // known by its mimetype part, and a plain text file. They need messages of their own, since
    // saving the file again would not be the right advice for each.
    return {
        {"CutInHalf", good.substr(0, good.size() / 2), Unreadable},
        {"SavedWithAPassword", passworded,
         "这个 Excel 文件设有密码：请在表格程序中去掉密码、另存后再打开。"},
        {"OnlyTheMark", std::string("PK\x03\x04\x14\x00", 6), Unreadable},
        {"MissingSharedString", zipOf(missingString), Unreadable},
        {"SheetNotWellFormed", zipOf(notXml), Unreadable},
        {"RowsOutOfOrder", zipOf(rowsBackwards), Unreadable},
        {"NoSheetAtAll", zipOf(CraftedBook{}), Unreadable},
        {"EncryptedParts",
         zipOf(std::vector<Part>{{"_rels/.rels", "<Relationships/>", true},
                                 {"xl/workbook.xml", "<workbook/>", true}}),
         "这个 .xlsx 文件设有密码：请在表格程序中去掉密码、另存后再打开。"},
        {"OpenDocument",
         zipOf(std::vector<Part>{{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                 {"content.xml", "<office:document-content/>"}}),
         "这是 OpenDocument 格式（.ods）的表格：请在表格程序中另存为 .xlsx 或 CSV 文件后再打开。"},
        {"OtherArchive", zipOf(std::vector<Part>{{"readme.txt", "还款日期,月供"}}),
         "这个压缩文件不是 Excel 工作簿（.xlsx）：请打开银行导出的还款明细（CSV、XLS、XLSX 或 PDF "
         "文件）。"},
    };
}

INSTANTIATE_TEST_SUITE_P(Broken, BrokenWorkbookTest, testing::ValuesIn(brokenCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Whatever the bytes, a sheet or a message: damaged copies of a bank's
// workbook, read in place so that the sanitizers see the reading.
TEST(XlsxSheetTest, SurvivesDamagedWorkbooks)
{
    // A fixed seed yields the same sequence on each run, so a failing copy can be reproduced.
    std::mt19937 random(20270101);
    const std::string good = bankWorkbook(postedRows(), false);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = good;
        // Overwrites 1 to 8 bytes, depending on i. A byte may by chance get its old value or lie
        // where it does not matter, so a copy can still be readable.
        for (int n = 0; n < 1 + i % 8; ++n)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        const XlsxSheetCells cells = readXlsxSheetInPlace(bytes);
        // Both outcomes are allowed, but not silence: no message and no rows would leave the user
        // without an explanation.
        EXPECT_TRUE(!cells.message.empty() || !cells.rows.empty());
    }
}

// ----------------------------------------------------------------- PDF words

PdfWord word(const char *text, double left, double top, double width)
{
    // Positions are in points from the top left, growing downwards. Each word is 10 high, so words
    // with the same top share a line.
    return PdfWord{text, left, top, left + width, top + 10};
}

// The rows' texts, cell by cell.
std::vector<std::vector<std::string>> textsOf(const std::vector<TableRow> &rows)
{
    std::vector<std::vector<std::string>> texts;
    for (const TableRow &row : rows) {
        std::vector<std::string> &cells = texts.emplace_back();
        for (const Cell &cell : row.cells)
            cells.push_back(cell.text);
    }
    return texts;
}

// A header as a bank prints it, at the height `top`, over 50..400 points.
PdfPageWords headerAt(double top)
{
    // The titles span 50-90, 150-170, 230-250, 300-320 and 360-400; the test data below is placed
    // against these edges.
    return {word("还款日期", 50, top, 40), word("月供", 150, top, 20), word("本金", 230, top, 20),
            word("利息", 300, top, 20), word("剩余本金", 360, top, 40)};
}

// A row at `top` with its figures right-aligned under the titles' ends.
PdfPageWords rowAt(double top, const char *date, const char *payment, const char *principal,
                   const char *interest, const char *balance)
{
    PdfPageWords words{word(date, 50, top, 50)};
    // The right edge of each figure. Three match the end of their title, while the payment ends at
    // 172, two points beyond its title.
    const std::pair<const char *, double> figures[] = {
        {payment, 172}, {principal, 250}, {interest, 320}, {balance, 400}};
    for (const auto &[text, right] : figures) {
        // An empty figure puts no word on the page at all, which is how a blank column looks in a
        // real document.
        if (*text) {
            // Allows 5 points a character, counted in bytes, so figures must be ASCII. "5,183.75"
            // is 40 wide and starts at 132, well left of its title at 150: the left edge alone
            // cannot tell the column.
            const double width = 5.0 * static_cast<double>(std::string_view(text).size());
            // Set 0.6 lower than the date, as different fonts often are; the reader must still see
            // a single line.
            words.push_back(PdfWord{text, right - width, top + 0.6, right, top + 10.6});
        }
    }
    return words;
}

// Puts the parts on one page and reverses their words, so the reader has to order lines by height
// and words by position instead of trusting the sequence it gets.
PdfPageWords joined(std::initializer_list<PdfPageWords> parts)
{
    PdfPageWords words;
    for (const PdfPageWords &part : parts)
        words.insert(words.end(), part.begin(), part.end());
    // The text layer's order is no line order.
    std::reverse(words.begin(), words.end());
    return words;
}

using Texts = std::vector<std::vector<std::string>>;

const std::vector<std::string> HeaderTexts = {"还款日期", "月供", "本金", "利息", "剩余本金"};

struct WordsCase
{
    const char *name;
    std::vector<PdfPageWords> pages;
    Texts rows;
    std::vector<int> lines; // each row's line in the document
};

void PrintTo(const WordsCase &c, std::ostream *out)
{
    *out << c.name;
}

class PdfWordsTest : public testing::TestWithParam<WordsCase>
{};

TEST_P(PdfWordsTest, RebuildsRowsAndColumns)
{
    // Works on words alone, with no PDF involved, so a failure here points to the rebuilding of
    // the table and not to the extraction of text.
    const PdfTable table = tableOfWords(GetParam().pages);
    EXPECT_EQ(textsOf(table.rows), GetParam().rows);
    // The line numbers also count lines that do not become rows, so that messages can point to the
    // right place in the document.
    std::vector<int> lines;
    for (const TableRow &row : table.rows)
        lines.push_back(row.line);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PdfWordsTest,
    testing::Values(
        WordsCase{
            "FiguresUnderTheirTitles",
            {joined({headerAt(100),
                     rowAt(115, "2021-08-27", "5,183.75", "961.25", "4,222.50", "899,038.75"),
                     rowAt(130, "2021-09-27", "5,183.75", "966.76", "4,216.99", "898,071.99")})},
            {HeaderTexts,
             {"2021-08-27", "5,183.75", "961.25", "4,222.50", "899,038.75"},
             {"2021-09-27", "5,183.75", "966.76", "4,216.99", "898,071.99"}},
            {1, 2, 3}},
        WordsCase{"MissingFigureLeftBlank",
                  {joined({headerAt(100), rowAt(115, "2021-09-15", "100,000.00", "100,000.00", "",
                                                "799,038.75")})},
                  {HeaderTexts, {"2021-09-15", "100,000.00", "100,000.00", "", "799,038.75"}},
                  {1, 2}},
        WordsCase{
            "WordsASpaceApartAreOneCell",
            {{word("交易", 50, 100, 20), word("日期", 73, 100, 17), word("摘要", 150, 100, 20),
              word("还款金额", 250, 100, 40), word("2021-08-27", 50, 115, 50),
              word("10:00", 103, 115, 25), word("正常", 150, 115, 20), word("还款", 173, 115, 20),
              word("¥", 250, 115, 5), word("5,183.75", 255.5, 115, 40)}},
            {{"交易日期", "摘要", "还款金额"}, {"2021-08-27 10:00", "正常还款", "¥5,183.75"}},
            {1, 2}},
        WordsCase{"TwoFiguresUnderOneTitleStayTogether",
                  {joined({headerAt(100),
                           {word("2021-08-27", 50, 115, 50), word("5183.75", 137, 115, 35),
                            word("12", 180, 115, 10)}})},
                  {HeaderTexts, {"2021-08-27", "5183.75 12", "", "", ""}},
                  {1, 2}},
        WordsCase{
            "HeaderRepeatedOnEveryPage",
            {joined({{word("个人贷款对账单", 150, 40, 70)},
                     headerAt(100),
                     rowAt(115, "2021-08-27", "5,183.75", "961.25", "4,222.50", "899,038.75"),
                     {word("第", 200, 700, 10), word("1", 212, 700, 5), word("页", 219, 700, 10)}}),
             joined({{word("个人贷款对账单", 150, 40, 70)},
                     {word("第", 200, 60, 10), word("2", 212, 60, 5), word("页", 219, 60, 10)},
                     headerAt(80),
                     rowAt(95, "2021-09-27", "5,183.75", "966.76", "4,216.99", "898,071.99")})},
            {HeaderTexts,
             {"2021-08-27", "5,183.75", "961.25", "4,222.50", "899,038.75"},
             {"", "", "第1页", "", ""},
             {"2021-09-27", "5,183.75", "966.76", "4,216.99", "898,071.99"}},
            {2, 3, 4, 8}},
        WordsCase{"PageWithoutHeaderGoesOnUnderTheLastOne",
                  {joined({headerAt(100), rowAt(115, "2021-08-27", "5,183.75", "", "", "")}),
                   joined({rowAt(40, "2021-09-27", "5,183.75", "", "", "")})},
                  {HeaderTexts,
                   {"2021-08-27", "5,183.75", "", "", ""},
                   {"2021-09-27", "5,183.75", "", "", ""}},
                  {1, 2, 3}},
        WordsCase{"CoverPageLeftOut",
                  {{word("贷款金额", 50, 100, 40), word("900,000.00", 150, 100, 50),
                    word("2021-07-27", 250, 100, 50)},
                   joined({headerAt(100), rowAt(115, "2021-08-27", "5,183.75", "", "", "")})},
                  {HeaderTexts, {"2021-08-27", "5,183.75", "", "", ""}},
                  {2, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PdfWordsTest, SaysWhereEachLineStood)
{
    const PdfTable table = tableOfWords(
        {joined({{word("对账单", 150, 40, 30)}, headerAt(100)}),
         joined({{word("对账单", 150, 40, 30)}, headerAt(80), rowAt(95, "x", "1", "", "", "")})});
    ASSERT_EQ(table.places.size(), 5u);
    EXPECT_EQ(table.places[4].page, 2);
    EXPECT_EQ(table.places[4].line, 3);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1].line, 5);
}

// A second table under other titles is refused, never read under the first
// one's; the same titles again, standing elsewhere, move the columns with them.
TEST(PdfWordsTest, ReadsOneTableOnly)
{
    // It shares the titles 日期 and 本金 with a statement, so only a comparison of the whole header
    // reveals the different table.
    const PdfPageWords otherTable = {word("日期", 50, 40, 20), word("提前还款", 150, 40, 40),
                                     word("本金", 250, 40, 20)};
    for (const bool samePage : {false, true}) {
        std::vector<PdfPageWords> pages = {
            joined({headerAt(100), rowAt(115, "2021-08-27", "5,183.75", "", "", "")})};
        if (samePage) {
            for (PdfWord w : otherTable) {
                w.top += 160, w.bottom += 160;
                pages[0].push_back(w);
            }
        } else {
            pages.push_back(otherTable);
        }
        EXPECT_EQ(tableOfWords(pages).problem,
                  samePage ? "第 1 页第 3 行的表头与前面的不同：这份 PDF 中有不止一张表格，请只留下"
                             "还款明细（或向银行索取 CSV、Excel 文件）后再打开。"
                           : "第 2 页第 1 行的表头与前面的不同：这份 PDF 中有不止一张表格，请只留下"
                             "还款明细（或向银行索取 CSV、Excel 文件）后再打开。");
    }

    PdfPageWords moved = headerAt(40);
    for (PdfWord &w : moved)
        w.left += 60, w.right += 60;
    // Shifted by 60 along with its header, 966.76 spans 280 to 310 and lies under the first page's
    // 利息 at 300. Only columns taken from the new header put it under 本金.
    PdfPageWords row = rowAt(55, "2021-09-27", "5,183.75", "966.76", "", "");
    for (PdfWord &w : row)
        w.left += 60, w.right += 60;
    const PdfTable table = tableOfWords({joined({headerAt(100)}), joined({moved, row})});
    EXPECT_EQ(table.problem, "");
    EXPECT_EQ(textsOf(table.rows),
              (Texts{HeaderTexts, {"2021-09-27", "5,183.75", "966.76", "", ""}}));
}

// Words anywhere on pages of any size: every line below a header has the
// header's columns, each word lands in one of them, and every line has its place.
TEST(PdfWordsTest, PutsEveryWordUnderOneColumn)
{
    std::mt19937 random(20270103);
    const char *const texts[] = {"还款日期", "月供", "本金", "5,183.75", "2021-08-27",
                                 "合计",     "¥",    "正常", "x"};
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<PdfPageWords> pages(1 + random() % 3);
        std::size_t words = 0;
        for (PdfPageWords &page : pages) {
            // About half of the pages get a header, so pages before, between and after headers all
            // occur.
            if (random() % 2)
                page = headerAt(20.0 + random() % 200);
            for (int n = random() % 40; n > 0; --n)
                page.push_back(word(texts[random() % std::size(texts)], random() % 500,
                                    random() % 800, 1 + random() % 60));
            words += page.size();
        }
        const PdfTable table = tableOfWords(pages);
        // Pages without a header give no rows, and two different headers give a problem; in both
        // cases there is no table to examine.
        if (!table.problem.empty() || table.rows.empty())
            continue;
        const std::size_t columns = table.rows.front().cells.size();
        std::size_t placed = 0;
        for (const TableRow &row : table.rows) {
            ASSERT_GE(row.line, 1);
            // A row's line must be usable as an index into places, or a message about that row
            // could not name its page.
            ASSERT_LE(static_cast<std::size_t>(row.line), table.places.size());
            EXPECT_EQ(row.cells.size(), columns);
            for (const Cell &cell : row.cells)
                placed += cell.text.empty() ? 0 : 1;
        }
        // Words may be joined in a cell or left out with repeated headers, but no word may be used
        // twice, so filled cells cannot outnumber words.
        EXPECT_LE(placed, words);
    }
}

// ------------------------------------------------------------ PDF documents

// A PDF of the objects given (each "<< … >>" or a stream), numbered from 1,
// the first the catalogue, with a correct cross-reference table.
std::string pdfOf(const std::vector<std::string> &objects, const std::string &trailer = "")
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the byte position of each object from the start of the
        // file, so it is noted just before the object is written.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count is one higher than the number of objects, because entry 0 is the head of the list
    // of free entries that the format requires.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // An entry is exactly 20 bytes, including the space and the line feed at its end, because
        // readers compute its position from its number. 24 leaves room for the terminating zero.
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + trailer +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Length counts the data alone; the line feed before endstream does not belong to it.
std::string streamOf(const std::string &dictionary, const std::string &data)
{
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// Pages of one content stream each, sharing a Helvetica and an 2×2 image.
std::string pdfOfPages(const std::vector<std::string> &contents, const std::string &trailer = "",
                       const std::vector<std::string> &extra = {})
{
    // Objects 1 to 4 are fixed: catalogue, page tree, font and image. The page tree is left empty
    // for now, as it must list pages whose numbers are not yet known. The image data states its
    // length because it contains zero bytes.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                        streamOf("/Type /XObject /Subtype /Image /Width 2 /Height "
                                                 "2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                                 std::string("\x00\xff\xff\x00", 4))};
    std::string kids;
    for (const std::string &content : contents) {
        // A page takes two numbers, its own and the next for its content: 5 and 6 for the first
        // page, 7 and 8 for the second.
        const std::size_t page = objects.size() + 1;
        kids += std::to_string(page) + " 0 R ";
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents " +
            std::to_string(page + 1) +
            " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << /Im1 4 0 R >> >> >>");
        objects.push_back(streamOf("", content));
    }
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>";
    // Extra objects come last, so with a single page the first one is number 7. The encrypted
    // document below refers to it by that number, which would change with another page.
    objects.insert(objects.end(), extra.begin(), extra.end());
    return pdfOf(objects, trailer);
}

// Draws the image over nearly the whole page and no text, as a scanner's output does.
const std::string ImageOnly = "q 280 0 0 280 10 10 cm /Im1 Do Q";
const std::string LatinText = "BT /F1 12 Tf 20 250 Td (Date Amount Balance) Tj ET";
const std::string PdfUnreadable =
    "无法读取这个 PDF 文件（已损坏，或不是 PDF 文件）：请向银行重新下载"
    "还款明细后再打开。";

TEST(PdfStatementTest, SaysWhyItCannotReadADocument)
{
    const std::string scanned = pdfOfPages({ImageOnly, ImageOnly});
    EXPECT_EQ(
        readStatementBytes(scanned).message,
        "该PDF没有文字层，无法读取（可能是扫描件或图片）：请向银行索取可以复制文字的电子版还款"
        "明细，或导出 CSV、Excel 文件后再打开。");
    // The standard security handler with keys no empty password opens.
    const std::string key = "<" + std::string(64, 'A') + ">";
    // The trailer points to object 7, the encryption dictionary passed as the extra object.
    const std::string locked =
        pdfOfPages({LatinText}, "/Encrypt 7 0 R /ID [<0123456789ABCDEF> <0123456789ABCDEF>]",
                   {"<< /Filter /Standard /V 1 /R 2 /O " + key + " /U " + key + " /P -4 >>"});
    EXPECT_EQ(readStatementBytes(locked).message,
              "这个 PDF 文件设有密码：请用 PDF 阅读器去掉密码（或另存一份不加密的）后再打开。");
    // Readable text whose words are not the titles of a statement: extraction succeeds and only
    // the search for a header fails, which calls for a different message.
    const std::string latin = pdfOfPages({LatinText});
    EXPECT_TRUE(startsWith(readStatementBytes(latin).message, "找不到表头"))
        << readStatementBytes(latin).message;
    // Two kinds of damage with one answer: a proper first line with no document behind it, and a
    // valid document cut off after 40 bytes.
    EXPECT_EQ(readStatementBytes("%PDF-1.4\nnothing more").message, PdfUnreadable);
    EXPECT_EQ(readStatementBytes(latin.substr(0, 40)).message, PdfUnreadable);

    PdfLimits onePage;
    // One below what the document has, two pages here and three words further down; the message
    // must quote the limit that was set.
    onePage.pages = 1;
    EXPECT_EQ(readPdfWordsInPlace(pdfOfPages({LatinText, LatinText}), onePage).message,
              "PDF 文件过大（超过 1 页）：请只打开这笔贷款的还款明细。");
    PdfLimits twoWords;
    twoWords.words = 2;
    EXPECT_EQ(readPdfWordsInPlace(latin, twoWords).message,
              "PDF 文件过大（超过 2 个词）：请只打开这笔贷款的还款明细。");
    const PdfWords words = readPdfWords(latin);
    ASSERT_EQ(words.pages.size(), 1u);
    // The document shows a single string, which has to be split at its spaces into three words.
    ASSERT_EQ(words.pages[0].size(), 3u);
    EXPECT_EQ(words.pages[0][0].text, "Date");
    // From the top left: the line stands 50 points below the top of a 300-point page.
    EXPECT_NEAR(words.pages[0][0].left, 20, 0.5);
    // PDF heights count from the bottom, so text at 250 on a page of 300 has its baseline 50 below
    // the top. The word's box has to reach above that line and end near it.
    EXPECT_LT(words.pages[0][0].top, 50);
    EXPECT_GT(words.pages[0][0].bottom, 48);
}

// Whatever the bytes, words or a message: damaged copies of a document, read
// in place so that the sanitizers see the reading, and some through the child.
TEST(PdfStatementTest, SurvivesDamagedDocuments)
{
    std::mt19937 random(20270102);
    const std::string good = pdfOfPages({LatinText, ImageOnly, LatinText});
    for (int i = 0; i < 300; ++i) {
        std::string bytes = good;
        for (int n = 0; n < 1 + i % 8; ++n)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        const PdfWords words = readPdfWordsInPlace(bytes);
        // Exactly one of the two must be empty: pages without a message, or a message without
        // pages.
        EXPECT_NE(words.pages.empty(), words.message.empty());
        // Called for its own sake: words from a damaged document may have odd positions, and
        // arranging them must not crash. The result is not examined.
        tableOfWords(words.pages);
        if (i % 10 == 0) {
            // A message is certain to be expected, because even the undamaged document has no
            // statement header.
            EXPECT_FALSE(readStatementBytes(bytes).message.empty());
        }
    }
}

// ---------------------------------------------------------------- the module

TEST(DocumentsModuleTest, LoadsFromTheBuildTree)
{
    const DocumentsModule module = loadDocumentsModule(documentsModulePaths());
    // Both entry points must be found; the problem text is printed if either is not.
    EXPECT_TRUE(module.parseXlsx && module.parsePdf) << module.problem;
}

TEST(DocumentsModuleTest, SaysWhatIsMissing)
{
    // Used as a folder here; its destructor removes it together with the file created inside.
    const ScratchFile folder("module");
    std::filesystem::create_directory(folder.path);
    const std::filesystem::path module = folder.path / "mivo-documents.so";
    // Only the folder exists so far, so the loader must report the component as not found and name
    // a way to go on without it.
    EXPECT_EQ(loadDocumentsModule({module}).problem,
              "找不到读取 .xlsx 和 PDF 文件所需的组件 mivo-documents.so，请重新安装本程序，或把明细"
              "另存为 CSV 或 .xls 文件后再打开。");
    // Now a file is there but is no library. The temporary stream closes at the end of the
    // statement, so the content is on disk before loading is tried.
    std::ofstream(module) << "not a library";
    const DocumentsModule broken = loadDocumentsModule({module});
    EXPECT_FALSE(broken.parseXlsx);
    // Only the beginning is compared, since the reason in the brackets is worded by the system's
    // loader and differs between systems.
    EXPECT_TRUE(
        startsWith(broken.problem, "读取 .xlsx 和 PDF 文件所需的组件 mivo-documents.so 无法载入（"))
        << broken.problem;
}

} // namespace
