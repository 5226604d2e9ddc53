/*
 * Checks that bank loan statements come back either as exact rows or as an exact Chinese refusal
 * message. Text cases go through readStatementText, encodings and patched or damaged workbooks
 * through readStatementBytes, and paths on disk through readStatementFile. Column titles, amounts,
 * dates and sheet day numbers are also tested directly, below the level of a whole statement. The
 * tests share constants and patch workbooks as copies in memory, so none depends on another having
 * run first. Messages are compared word for word, so rewording one in the reader means changing it
 * here too.
 */
#include "statement/StatementReader.h"
#include "ExpectedRows.h"
#include "statement/IsolatedRun.h"
#include "statement/StatementColumns.h"
#include "statement/StatementValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>

using namespace Reconcile;
using namespace std::chrono;

namespace {

// The build must define this macro as a string literal naming the directory of the test workbooks.
// Paths are formed by appending "/" and a file name.
const std::string DataDir = MIVO_TEST_DATA_DIR;

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string rather
// than an error, so a caller sees the problem later, as a search that finds nothing or a message
// that differs.
std::string readBytes(const std::string &path)
{
    // Binary mode matters: a workbook's bytes must not go through newline translation, or record
    // offsets would shift on platforms that do it.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

constexpr auto Instalment = RowKind::Instalment;
constexpr auto Prepayment = RowKind::Prepayment;
constexpr auto PayOff = RowKind::PayOff;

// The first two months of 900 000 at 5.63 %, and a prepayment between them.
const std::vector<ExpectedRow> TwoMonths = {
    {2021y / 8 / 27, Instalment, 518375, 96125, 422250, 89903875},
    {2021y / 9 / 15, Prepayment, 10000000, 10000000, 0, 79903875},
    {2021y / 9 / 27, Instalment, 465213, 90150, 375063, 79813725},
};

// The same, where the prepayment's interest cell is left blank.
const std::vector<ExpectedRow> TwoMonthsBlankInterest = {
    TwoMonths[0],
    {2021y / 9 / 15, Prepayment, 10000000, 10000000, -1, 79903875},
    TwoMonths[2],
};

// A statement's text and the rows it must give. Figures are in cents, in the order payment,
// principal, interest, balance, so 5,183.75 is 518375; -1 stands for a figure the statement leaves
// out, which differs from a written 0.
struct TextCase
{
    // Becomes the generated test's name through the lambda that ends the suite, so GoogleTest
    // needs it to be unique in the suite and made of letters and digits.
    const char *name;
    std::string text;
    std::vector<ExpectedRow> rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << c.name;
}

class StatementTextTest : public testing::TestWithParam<TextCase>
{};

TEST_P(StatementTextTest, ReadsEveryRow)
{
    ExpectRows(readStatementText(GetParam().text), GetParam().rows);
}

// The kind of a row follows its summary where that names one, and otherwise its interest. In
// KindsBySummary the row of 2021-10-15 has an empty 交易类型 and 0.00 interest, so it is a prepayment,
// while 提前结清 makes a pay-off although 1861.37 of interest was paid. A blank interest beside a
// principal also means a prepayment, but stays -1. A balance of 0 does not by itself make a
// pay-off, as NegativeZero shows. NewestFirst expects the rows back with the oldest first.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StatementTextTest,
    testing::Values(
        TextCase{"TabsFromAWebPage",
                 "还款日期\t应还金额\t本金\t利息\t剩余本金\n"
                 "2021-08-27\t5,183.75\t961.25\t4,222.50\t899,038.75\n"
                 "2021-09-15\t100,000.00\t100,000.00\t0.00\t799,038.75\n"
                 "2021-09-27\t4,652.13\t901.50\t3,750.63\t798,137.25\n",
                 TwoMonths},
        TextCase{"CsvWithQuotesAndCrLf",
                 "交易日期,月供,归还本金,归还利息,贷款余额,摘要\r\n"
                 "2021/8/27,\"5,183.75\",961.25,\"4,222.50\",\"899,038.75\",正常还款\r\n"
                 "2021/9/15,\"100,000.00\",\"100,000.00\",,\"799,038.75\",提前还款\r\n"
                 "2021/9/27,\"4,652.13\",901.50,\"3,750.63\",\"798,137.25\",正常还款\r\n",
                 TwoMonthsBlankInterest},
        // A sheet's way of keeping digits as text, and a header without the
        // payment column.
        TextCase{"CsvSheetTextFormulas",
                 "日期,本金,利息,余额\n"
                 "=\"20210827\",961.25,4222.50,899038.75\n",
                 {{2021y / 8 / 27, Instalment, -1, 96125, 422250, 89903875}}},
        TextCase{"AlignedWithSpacesAndABlankCell",
                 "  还款日期        月供          本金        利息        剩余本金\n"
                 "  2021.08.27    5,183.75      961.25    4,222.50    899,038.75\n"
                 "  2021.09.15  100,000.00  100,000.00                799,038.75\n"
                 "  2021.09.27    4,652.13      901.50    3,750.63    798,137.25\n",
                 TwoMonthsBlankInterest},
        TextCase{"UnitsSignsAndSpacesInHeaders",
                 " 还款日期 \t 应还金额（元） \t归还本金(元)\t归还利息 (元)\t剩余本金（元）\n"
                 "2021年8月27日\t¥5,183.75\t￥961.25\t4222.50元\t¥ 899,038.75\n",
                 {TwoMonths[0]}},
        TextCase{"FullWidthDigitsAndSigns",
                 "还款日期\t月供\t本金\t利息\t余额\n"
                 "２０２１－０８－２７\t５，１８３．７５\t９６１．２５\t４２２２．５０\t８９９０３"
                 "８．７５\n",
                 {TwoMonths[0]}},
        // Title lines above the header, a page's repeated header, a totals
        // row and a note below: none of them is a posting.
        TextCase{"AroundTheTable",
                 "\xEF\xBB\xBF个人住房贷款还款明细\n"
                 "账号：6222 **** 1234\n"
                 "\n"
                 "期数\t还款日期\t应还金额\t本金\t利息\t剩余本金\t摘要\n"
                 "1\t2021-08-27\t5183.75\t961.25\t4222.50\t899038.75\t正常还款\n"
                 "期数\t还款日期\t应还金额\t本金\t利息\t剩余本金\t摘要\n"
                 "\t2021-09-15\t100000.00\t100000.00\t--\t799038.75\t部分提前还款\n"
                 "2\t2021-09-27\t4652.13\t901.50\t3750.63\t798137.25\t正常还款\n"
                 "合计\t\t109835.88\t101862.75\t7973.13\t\t\n"
                 "注：以上信息仅供参考\n",
                 TwoMonthsBlankInterest},
        TextCase{"NewestFirst",
                 "日期,月供,本金,利息,余额\n"
                 "2021-09-27,4652.13,901.50,3750.63,798137.25\n"
                 "2021-09-15,100000.00,100000.00,0,799038.75\n"
                 "2021-08-27,5183.75,961.25,4222.50,899038.75\n",
                 TwoMonths},
        TextCase{"KindsBySummary",
                 "日期\t还款金额\t本金\t利息\t余额\t交易类型\n"
                 "2021-09-15\t50000.00\t50000.00\t0.00\t849038.75\t提前还本\n"
                 "2021-10-15\t1000.00\t1000.00\t0.00\t848038.75\t\n"
                 "2021-11-03\t849900.12\t848038.75\t1861.37\t0.00\t提前结清\n",
                 {{2021y / 9 / 15, Prepayment, 5000000, 5000000, 0, 84903875},
                  {2021y / 10 / 15, Prepayment, 100000, 100000, 0, 84803875},
                  {2021y / 11 / 3, PayOff, 84990012, 84803875, 186137, 0}}},
        // A loan at 0 %: the rows the 摘要 names as instalments are, though
        // they pay no interest.
        TextCase{"InstalmentsWithoutInterestBySummary",
                 "还款日期\t月供\t本金\t利息\t剩余本金\t摘要\n"
                 "2021-08-27\t2500.00\t2500.00\t0.00\t97500.00\t正常还款\n"
                 "2021-09-15\t10000.00\t10000.00\t0.00\t87500.00\t\n"
                 "2021-09-27\t2243.59\t2243.59\t0.00\t85256.41\t按期还款\n"
                 "2021-10-27\t2243.59\t2243.59\t0.00\t83012.82\t月供\n",
                 {{2021y / 8 / 27, Instalment, 250000, 250000, 0, 9750000},
                  {2021y / 9 / 15, Prepayment, 1000000, 1000000, 0, 8750000},
                  {2021y / 9 / 27, Instalment, 224359, 224359, 0, 8525641},
                  {2021y / 10 / 27, Instalment, 224359, 224359, 0, 8301282}}},
        // A balance written -0.00 is 0, as is a -0.00 interest.
        TextCase{"NegativeZero",
                 "还款日期\t月供\t本金\t利息\t剩余本金\n"
                 "2021-11-03\t849900.12\t848038.75\t1861.37\t-0.00\n"
                 "2021-11-15\t0.00\t-0.00\t-0.00\t0.00\n",
                 {{2021y / 11 / 3, Instalment, 84990012, 84803875, 186137, 0},
                  {2021y / 11 / 15, Instalment, 0, 0, 0, 0}}},
        // Transaction lists sign what leaves the account and add the time.
        TextCase{"SignedWithTimes",
                 "交易日期\t实还金额\t归还本金\t归还利息\t剩余本金\n"
                 "2021-08-27 06:12:45\t-5,183.75\t-961.25\t-4,222.50\t899,038.75\n",
                 {TwoMonths[0]}}),
    [](const auto &info) { return std::string(info.param.name); });

// Titles are matched after dropping surrounding spaces, ASCII or ideographic, and a unit in
// brackets of either width.
TEST(StatementColumnsTest, FindsTheNamesBanksUse)
{
    const std::pair<const char *, Column> names[] = {
        {"还款日期", Column::Date},
        {"交易日期", Column::Date},
        {" 日期 ", Column::Date},
        {"应还金额（元）", Column::Payment},
        {"月供", Column::Payment},
        {"还款金额(元)", Column::Payment},
        {"实还金额 （元）", Column::Payment},
        {"本金", Column::Principal},
        {"归还本金", Column::Principal},
        {"利息", Column::Interest},
        {"归还利息", Column::Interest},
        {"剩余本金", Column::Balance},
        {"贷款余额", Column::Balance},
        {"\xE3\x80\x80余额\xE3\x80\x80", Column::Balance},
        {"摘要", Column::Summary},
        {"交易类型", Column::Summary},
    };
    for (const auto &[title, column] : names)
        EXPECT_EQ(columnNamed(title), column) << title;
    // A title has to match as a whole. 本金利息 joins two known names and 日期说明 begins with one, yet
    // neither is a column; matching on a part would put figures under the wrong heading.
    for (const char *other : {"期数", "利率", "本金利息", "还款", "日期说明", ""})
        EXPECT_EQ(columnNamed(other), std::nullopt) << other;
}

TEST(StatementValuesTest, ReadsAmountsInTheFormsBanksPrint)
{
    // Cents are built from the digits and not from a float. A single decimal counts tenths, so
    // 1,234,567.8 is 123456780, and a third decimal is accepted where it is 0, as in 3497.460.
    const std::pair<const char *, Cents> amounts[] = {
        {"3497.46", 349746},           {"3,497.46", 349746},
        {"1,234,567.8", 123456780},    {"¥3,497.46", 349746},
        {"￥ 3497.46", 349746},        {"3497.46元", 349746},
        {"RMB3497.46", 349746},        {"人民币3,497.46", 349746},
        {"３，４９７．４６", 349746},  {"3497", 349700},
        {"3497.460", 349746},          {" 0.01 ", 1},
        {"999999999.99", 99999999999},
    };
    for (const auto &[text, cents] : amounts)
        EXPECT_EQ(readAmount(text).cents, cents) << text;
    // The sign is reported apart from the size: cents hold the magnitude and this flag holds the
    // minus, which may stand before or after the currency sign. The reader needs both, since a
    // column that is negative throughout is read as positive amounts while a lone minus is
    // refused.
    EXPECT_TRUE(readAmount("-3,497.46").negative);
    EXPECT_TRUE(readAmount("¥-3,497.46").negative);
    // Commas must part groups of three, so 12,34 and 1,2345.00 fail instead of being read with the
    // commas dropped. Forms that a general number parser would take, such as 1e5, 0x10 and .5, are
    // refused too. The upper limit lies somewhere from 999999999.99 to below 100000000000.00.
    for (const char *bad : {"12,3x.45", "1,2345.00", "12,34", ",123", "3497.455", "", "¥", "元",
                            "1e5", ".5", "3.4.5", "100000000000.00", "0x10"})
        EXPECT_EQ(readAmount(bad).cents, std::nullopt) << bad;
    // The hint explains this particular failure, and the FinerThanACent refusal below repeats it
    // inside the brackets of its message.
    EXPECT_EQ(readAmount("3497.455").hint, "金额只记到分，最多两位小数");
}

// The overload for doubles serves cells that a sheet stores as numbers, where most decimal
// fractions are inexact.
TEST(StatementValuesTest, TakesASheetsNumbersToTheCent)
{
    EXPECT_EQ(readAmount(3497.46).cents, 349746);
    // The sum is 0.30000000000000004 in binary, so a comparison without tolerance would refuse it.
    // The noise must round away, whereas 3497.455 below is half a cent off and must not.
    EXPECT_EQ(readAmount(0.1 + 0.2).cents, 30);
    EXPECT_EQ(readAmount(-961.25).cents, 96125);
    EXPECT_EQ(readAmount(3497.455).cents, std::nullopt);
    // Neither a value this large nor a NaN fits an integer count of cents, and converting one
    // would be undefined behaviour, so both have to be turned away before the conversion.
    EXPECT_EQ(readAmount(1e300).cents, std::nullopt);
    EXPECT_EQ(readAmount(std::numeric_limits<double>::quiet_NaN()).cents, std::nullopt);
}

TEST(StatementValuesTest, ReadsDatesInTheFormsBanksPrint)
{
    const Date day = 2026y / 1 / 27;
    // The last 日 may be left off, and a time after the date is accepted and dropped. The bare
    // eight-digit form has no separators, so its length matters: 202601271 in the list below has
    // nine digits and is refused.
    for (const char *text : {"2026-01-27", "2026/1/27", "2026.01.27", "2026年1月27日",
                             "2026年01月27", "20260127", "2026-01-27 10:23", "2026/1/27 10:23:45",
                             "2026-01-27T10:23:45.120", "２０２６年１月２７日"})
        EXPECT_EQ(readDate(text), day) << text;
    // 2024 is a leap year and 2025 is not, so this date is good while 2025-02-29 below is refused:
    // the day is checked against the real calendar and not just against 31.
    EXPECT_EQ(readDate("2024-02-29"), 2024y / 2 / 29);
    // Both separators must be the same, which rules out 2026-1/27. The years 1899 and 2200 lie
    // just outside the range accepted, and text after the date that is not a time spoils the whole
    // cell.
    for (const char *bad :
         {"2026-13-01", "2025-02-29", "2026-1/27", "2026-01-27-", "202601271", "26-01-27",
          "1899-12-31", "2200-01-01", "2026-01-27 午后", "2026年1月", "27/01/2026", ""})
        EXPECT_EQ(readDate(bad), std::nullopt) << bad;
}

// A sheet stores a date as a count of days. The flag chooses the 1904 system over the 1900 one.
TEST(StatementValuesTest, ReadsSheetDayNumbersInBothSystems)
{
    EXPECT_EQ(dateFromSerial(46049, false), 2026y / 1 / 27);
    // The fraction is the time of day, here 18:00, and is cut off rather than rounded; rounding
    // would move the row to 28 January.
    EXPECT_EQ(dateFromSerial(46049.75, false), 2026y / 1 / 27);
    EXPECT_EQ(dateFromSerial(1, false), 1900y / 1 / 1);
    EXPECT_EQ(dateFromSerial(59, false), 1900y / 2 / 28);
    EXPECT_EQ(dateFromSerial(60, false), std::nullopt); // Lotus's 29 February 1900
    // Day 60 does not exist in the real calendar, so from 61 on the count runs one ahead: 59 is 28
    // February and 61 is 1 March, the very next day. Dropping this correction would shift
    // present-day dates by one.
    EXPECT_EQ(dateFromSerial(61, false), 1900y / 3 / 1);
    // The two systems differ by 1462 days, so 44587 counted from 1904 is the same day as 46049 in
    // the 1900 system.
    EXPECT_EQ(dateFromSerial(46049 - 1462, true), 2026y / 1 / 27);
    // The huge and infinite values must be rejected before they are converted to a whole number of
    // days.
    for (const double bad : {0.0, -5.0, 1e12, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(dateFromSerial(bad, false), std::nullopt) << bad;
}

// A statement that must be refused, with the full message the user would see.
struct RefusalCase
{
    const char *name;
    std::string text;
    std::string message;
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class StatementRefusalTest : public testing::TestWithParam<RefusalCase>
{};

// A row that cannot be read stops the whole statement, even after good rows.
TEST_P(StatementRefusalTest, NamesTheLineAndTheField)
{
    // Both halves are checked: a refusal must carry no statement, so a caller cannot end up using
    // the rows that came before the bad one.
    const StatementReading reading = readStatementText(GetParam().text);
    EXPECT_FALSE(reading.statement);
    EXPECT_EQ(reading.message, GetParam().message);
}

const std::string Header = "还款日期\t月供\t本金\t利息\t剩余本金\n";
const std::string GoodRow = "2021-08-27\t5183.75\t961.25\t4222.50\t899038.75\n";

INSTANTIATE_TEST_SUITE_P(
    Refusals, StatementRefusalTest,
    testing::Values(
        RefusalCase{"BadAmount", Header + GoodRow + "2021-09-27\t4652.13\t901.50\t12,3x.45\t1\n",
                    "第 3 行的“利息”无法识别：12,3x.45（请写成 3497.46 这样的金额）。"},
        RefusalCase{"FinerThanACent", "日期,还款金额,归还本金(元)\n2021-08-27,5183.75,961.255\n",
                    "第 2 行的“归还本金”无法识别：961.255（金额只记到分，最多两位小数）。"},
        RefusalCase{"NegativeBalance", Header + "2021-08-27\t5183.75\t961.25\t4222.50\t-1.00\n",
                    "第 2 行的“剩余本金”无法识别：-1.00（余额不能为负数）。"},
        RefusalCase{"BadDate", Header + GoodRow + "2021-09-31\t4652.13\t901.50\t3750.63\t1\n",
                    "第 3 行的“还款日期”无法识别：2021-09-31（请写成 2026-01-27 或 2026年1月27日 "
                    "这样的日期）。"},
        RefusalCase{"NoDateInARow", Header + "\t4652.13\t901.50\t3750.63\t1\n",
                    "第 2 行缺少“还款日期”：请补上这一期的日期。"},
        // A lone figure is no note, however it is signed or dressed.
        RefusalCase{"NoDateBeforeACurrencySign", Header + GoodRow + "\t¥4652.13\n",
                    "第 3 行缺少“还款日期”：请补上这一期的日期。"},
        RefusalCase{"NoDateBeforeASignedFigure", Header + GoodRow + "\t\t-901.50\n",
                    "第 3 行缺少“还款日期”：请补上这一期的日期。"},
        RefusalCase{"NoDateBeforeABracketedFigure", Header + GoodRow + "\t（4652.13）\n",
                    "第 3 行缺少“还款日期”：请补上这一期的日期。"},
        RefusalCase{"NoFigureInARow", Header + "2021-08-27\t\t-\t--\t\n",
                    "第 2 行没有金额：请补上这一期的月供、本金、利息或余额。"},
        RefusalCase{"NoDateColumn", "期数\t月供\t本金\t利息\n1\t5183.75\t961.25\t4222.50\n",
                    "表头中缺少日期列：请加上“还款日期”（或“交易日期”“日期”）一列。"},
        RefusalCase{"NoAmountColumn", "还款日期\t期数\n2021-08-27\t1\n",
                    "表头中缺少金额列：请至少加上“月供”“本金”“利息”“剩余本金”中的一列。"},
        RefusalCase{"NoHeader", GoodRow + GoodRow,
                    "找不到表头：请连同列名一行（如“还款日期”“月供”“本金”“利息”“剩余本金”）"
                    "一起粘贴或导出。"},
        RefusalCase{"OnlyTheHeader", Header + "\n合计\t0\t0\t0\t0\n",
                    "表头下没有还款记录：请连同各期的明细一起粘贴或导出。"},
        RefusalCase{"Empty", "", "没有读到任何内容：请粘贴或打开银行的还款明细，连同表头一行。"},
        RefusalCase{"OnlyBlanks", " \r\n\t\n\xE3\x80\x80\n",
                    "没有读到任何内容：请粘贴或打开银行的还款明细，连同表头一行。"},
        RefusalCase{"LineLongerThanAnyStatements",
                    Header + GoodRow + std::string(20000, '1') + "\n",
                    "第 3 行过长（超过 16 KB）：请检查粘贴或打开的是否是还款明细。"},
        RefusalCase{
            "UnquotedThousandsInCsv",
            "日期,月供,余额\n2021-08-27,\"5,183.75\",1.00,\n2021-09-27,5,183.75,1.00\n",
            "第 3 行比表头多出几项：金额中的千位分隔符请加引号（如 \"3,497.46\"），或改用制表符"
            "分隔。"},
        RefusalCase{"StrayTab", Header + "2021-08-27\t5183.75\t961.25\t4222.50\t899038.75\t1\n",
                    "第 2 行比表头多出几项：请检查这一行的制表符。"},
        // An unquoted "3,497.46" splits into 3 and 497.46 and shifts every
        // figure after it; a spare column or a trailing comma takes the last.
        RefusalCase{"ThousandsIntoASpareColumn",
                    "还款日期,月供,本金,利息,剩余本金,备注\n"
                    "2021-01-27,3,497.46,961.25,2536.21,899038.75\n",
                    "第 2 行的“月供” 3 不等于“本金” 497.46 与“利息” 961.25 之和：请核对这一行的"
                    "金额（CSV 中带千位分隔符的金额须加引号，如 \"3,497.46\"）。"},
        RefusalCase{"ThousandsBeforeATrailingComma",
                    "还款日期,月供,本金,利息,剩余本金\n"
                    "2021-01-27,3497.46,961.25,2536.21,899038.75\n"
                    "2021-02-27,3,497.46,965.76,2531.70,\n",
                    "第 3 行的“月供” 3 不等于“本金” 497.46 与“利息” 965.76 之和：请核对这一行的"
                    "金额（CSV 中带千位分隔符的金额须加引号，如 \"3,497.46\"）。"},
        RefusalCase{"PaymentACentOffItsParts",
                    Header + GoodRow + "2021-09-27\t4652.13\t901.50\t3750.62\t798137.25\n",
                    "第 3 行的“月供” 4652.13 不等于“本金” 901.50 与“利息” 3750.62 之和：请核对这一"
                    "行的金额（CSV 中带千位分隔符的金额须加引号，如 \"3,497.46\"）。"},
        // A header padded with empty cells has no more columns than it names.
        RefusalCase{"MoreFilledCellsThanTheHeaderNames",
                    "日期,月供,余额,,\n2021-08-27,5,183.75,899038.75\n",
                    "第 2 行比表头多出几项：金额中的千位分隔符请加引号（如 \"3,497.46\"），或改用制"
                    "表符分隔。"},
        // A reversal (冲正) among payments, and a payment among reversed signs.
        RefusalCase{"LoneNegativeAmongPositives",
                    Header + GoodRow + "2021-09-15\t-961.25\t-961.25\t0.00\t899038.75\n" +
                        "2021-09-27\t5183.75\t965.76\t4217.99\t898072.99\n",
                    "第 3 行的“月供” -961.25 是负数金额（可能是冲正记录）：请删去这笔冲正和被冲正"
                    "的那一笔后再对账。"},
        RefusalCase{
            "LonePositiveAmongNegatives",
            "交易日期\t实还金额\t归还利息\n2021-08-27\t-5183.75\t-4222.50\n"
            "2021-09-27\t-5183.75\t4217.99\n2021-10-27\t-4610.80\t-3744.25\n",
            "第 3 行的“归还利息” 4217.99 是正数，而其他各行的这一列都是负数（可能是冲正记录）"
            "：请删去这笔冲正和被冲正的那一笔后再对账。"},
        RefusalCase{
            "ImpossibleTimeAfterTheDate",
            Header + "2021-01-27 25:99\t5183.75\t961.25\t4222.50\t899038.75\n",
            "第 2 行的“还款日期”无法识别：2021-01-27 25:99（日期后的时间不是有效的时刻，时应在 "
            "0–23、分和秒应在 0–59 之间）。"},
        RefusalCase{"TwoCellsUnderOneColumn",
                    "还款日期        月供        本金\n"
                    "2021-08-27  5183.75 12 961.25\n",
                    "第 2 行与表头对不齐：请用制表符或逗号分隔各列后再粘贴。"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StatementReaderTest, RefusesMoreRowsThanAnyLoanPosts)
{
    std::string text = "日期,月供\n";
    // One row more than the 5000 named in the message, so the test sits right at the limit.
    for (int i = 0; i < 5001; ++i)
        text += "2021-08-27,1.00\n";
    EXPECT_EQ(readStatementText(text).message,
              "还款记录超过 5000 行：请只粘贴或打开一笔贷款的还款明细。");
}

TEST(StatementReaderTest, ReadsFileBytesInEachEncoding)
{
    const std::string utf8 = "还款日期,月供,本金,利息,剩余本金\n"
                             "2021-08-27,5183.75,961.25,4222.50,899038.75\n";
    // The same two lines in GB18030, as a Chinese Windows saves them.
    const std::string gb18030 =
        "\xBB\xB9\xBF\xEE\xC8\xD5\xC6\xDA,\xD4\xC2\xB9\xA9,\xB1\xBE\xBD\xF0,"
        "\xC0\xFB\xCF\xA2,\xCA\xA3\xD3\xE0\xB1\xBE\xBD\xF0\n"
        "2021-08-27,5183.75,961.25,4222.50,899038.75\n";
    // "日期\t余额\n2021-08-27\t1.00\n" as a sheet's Unicode text: UTF-16 with its mark.
    std::string utf16 = "\xFF\xFE";
    // Splits each character into two bytes, low byte first, to match the mark above. This works
    // because these characters all lie below U+10000; higher ones would need surrogate pairs.
    for (const char32_t c : std::u32string(U"日期\t余额\n2021-08-27\t899038.75\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    ExpectRows(readStatementBytes(utf8), {TwoMonths[0]});
    // The mark has to be removed before the header is matched, or it would stick to 还款日期 and the
    // date column would not be found.
    ExpectRows(readStatementBytes("\xEF\xBB\xBF" + utf8), {TwoMonths[0]});
    ExpectRows(readStatementBytes(gb18030), {TwoMonths[0]});
    // The header names just a date and a balance, so the other three figures are -1. The row still
    // counts as an instalment: without a principal, absent interest does not make a prepayment.
    ExpectRows(readStatementBytes(utf16), {{2021y / 8 / 27, Instalment, -1, -1, -1, 89903875}});

    // The byte FF is valid in neither UTF-8 nor GB18030. It stands in the middle of the text, so
    // FF FE is not taken for a UTF-16 mark here.
    const char *undecodable = "还款日期,月供\n2021-08-27,\xFF\xFE\xFD\n";
    EXPECT_EQ(readStatementBytes(undecodable).message,
              "文件的编码无法识别（既不是 UTF-8，也不是 GB18030）：请在表格程序中另存为 UTF-8 的 "
              "CSV 文件后再打开。");
    // Recognised from the content alone, since no file name is passed. The byte order mark in
    // front and the mixed case of the tags must not hide it.
    EXPECT_EQ(readStatementBytes("\xEF\xBB\xBF<!DOCTYPE html>\n<HTML><body><table><tr><td>还款日期"
                                 "</td><td>月供</td></tr></table></body></HTML>")
                  .message,
              "这是网页（HTML）格式的文件，只是名为 .xls：请在表格程序中打开后另存为 .xls 或 CSV "
              "文件再打开。");
    // These are the opening bytes of a ZIP archive, the container of an .xlsx file, with nothing
    // behind them. The explicit length keeps the final NUL, at which a plain C string would end.
    EXPECT_EQ(readStatementBytes(std::string("PK\x03\x04\x14\x00", 6)).message,
              "无法读取这个 .xlsx 文件（已损坏，或不是 Excel 工作簿）：请在表格程序中重新另存为 "
              ".xlsx 或 CSV 文件后再打开。");
}

// statement.xls (made by data/make-statement-xls.py) has a notes sheet before
// the statement, a title above the header, dates as a date cell, a bare day
// number and two texts, figures as numbers and as text, and a totals row.
const std::vector<ExpectedRow> XlsRows = {
    {2021y / 8 / 27, Instalment, 518375, 96125, 422250, 89903875},
    {2021y / 9 / 27, Instalment, 518375, 96576, 421799, 89807299},
    {2021y / 10 / 15, Prepayment, 10000000, 10000000, 0, 79807299},
    {2021y / 10 / 27, Instalment, 461080, 86655, 374425, 79720644},
};

TEST(StatementReaderTest, ReadsAnXlsWorkbook)
{
    const std::string path = DataDir + "/statement.xls";
    const StatementReading fromFile = readStatementFile(path);
    ExpectRows(fromFile, XlsRows);
    // For a workbook the line is the row in the sheet, counted from 1, so messages point to the
    // row the user sees in a spreadsheet program.
    EXPECT_EQ(fromFile.statement->rows.front().line, 4);
    EXPECT_EQ(fromFile.statement->rows.front().summary, "正常还款");
    // The same workbook is read from memory as well, because the tests below that patch or cut it
    // depend on that path.
    ExpectRows(readStatementBytes(readBytes(path)), XlsRows);
    // A workbook under 4096 bytes lies in the container's mini stream.
    ExpectRows(readStatementFile(DataDir + "/mini-stream.xls"), XlsRows);
}

TEST(StatementReaderTest, RefusesBrokenWorkbooksAndMissingFiles)
{
    const std::string bytes = readBytes(DataDir + "/statement.xls");
    const std::string expected = "无法读取这个 .xls 文件（已损坏，或不是 Excel 97–2003 "
                                 "工作簿）：请在表格程序中另存为 .xls 或 CSV 文件后再打开。";
    // The first eight bytes hold little more than the container's signature, yet they are enough
    // for the message to speak of an .xls file and not of an unknown encoding.
    EXPECT_EQ(readStatementBytes(bytes.substr(0, 8)).message, expected);
    EXPECT_EQ(readStatementBytes(bytes.substr(0, bytes.size() / 2)).message, expected);
    // ROW records claiming 123 bytes instead of 16: one of them sends libfreexl
    // 1.0.6 past its buffer, and the reading must still come back.
    const std::string rowRecord("\x08\x02\x10\x00", 4);
    int rowRecords = 0;
    // Each round patches one occurrence in a fresh copy, so a failure comes from a single record.
    // The search resumes one byte further on.
    for (std::size_t at = bytes.find(rowRecord); at != std::string::npos;
         at = bytes.find(rowRecord, at + 1), ++rowRecords) {
        std::string overlong = bytes;
        // Record headers are little-endian: two bytes of type, then two of length. This is the low
        // byte of the length, going from 0x10 (16) to 0x7b (123).
        overlong[at + 2] = '\x7b';
        const StatementReading reading = readStatementBytes(overlong);
        // Passes when exactly one of the two is present. A statement with a message, or neither,
        // makes both sides equal and fails; which of them comes back is left open.
        EXPECT_NE(reading.statement.has_value(), !reading.message.empty());
    }
    // Keeps the loop from passing without having tried anything, as it would if the pattern were
    // not found in the file.
    EXPECT_GT(rowRecords, 4);
}

// What is wrong with the file itself, in our words (the system's may be
// English); the window names the file.
TEST(StatementReaderTest, NamesTheCauseWhenAFileCannotBeRead)
{
    const std::pair<std::string, std::string> cases[] = {
        {DataDir + "/no-such-statement.csv",
         "文件不存在（可能已被移走、改名或删除）：请重新选择文件。"},
        {DataDir, "这是一个文件夹，不是文件：请打开其中的还款明细文件。"},
        {"/dev/null", "这不是普通文件：请打开银行导出的还款明细文件。"},
    };
    // A folder and a device can be opened on some systems, so the kind of file has to be told
    // apart for the user to learn the real cause.
    for (const auto &[path, message] : cases) {
        const StatementReading reading = readStatementFile(path);
        EXPECT_FALSE(reading.statement) << path;
        EXPECT_EQ(reading.message, message) << path;
    }
}

// UTF-16 as a spreadsheet's "Unicode text" saves it, with its mark or
// without, in either byte order.
TEST(StatementReaderTest, ReadsUtf16WithOrWithoutItsMark)
{
    const std::u32string text = U"还款日期\t月供\t本金\t利息\t剩余本金\r\n"
                                U"2021-08-27\t5183.75\t961.25\t4222.50\t899038.75\r\n";
    // Writes the text as UTF-16 without a mark, in the byte order asked for. One unit per
    // character suffices, as none of them lies above U+FFFF.
    const auto utf16 = [&](bool bigEndian) {
        std::string bytes;
        for (const char32_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    // In the last two the byte order can be learned only from the content, so they check the
    // detection, and the first two check the mark.
    const std::pair<const char *, std::string> files[] = {
        {"LittleEndianWithMark", "\xFF\xFE" + utf16(false)},
        {"BigEndianWithMark", "\xFE\xFF" + utf16(true)},
        {"LittleEndianWithoutMark", utf16(false)},
        {"BigEndianWithoutMark", utf16(true)},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        ExpectRows(readStatementBytes(bytes), {TwoMonths[0]});
    }
}

// The file's 961.25 (归还本金 of the first instalment) as a sheet keeps it: an
// RK number of hundredths, 96125 shifted past its two flag bits.
std::string withPrincipalNegated(std::string bytes)
{
    // The lowest bit says that the value is divided by 100 and the next that it is an integer.
    // 96125 << 2 | 3 is 384503, or 0x0005DDF7, stored low byte first as F7 DD 05 00. Going through
    // an unsigned type keeps the bit pattern of a negative number intact through the shift.
    const auto rk = [](std::int32_t hundredths) {
        const auto bits = static_cast<std::uint32_t>(hundredths) << 2 | 3;
        return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                           static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24)};
    };
    // Takes the first match. The replacement is also four bytes long, so no offset in the file
    // moves.
    const std::size_t at = bytes.find(rk(96125));
    // Fails the test if the pattern is absent; otherwise an unchanged workbook would be read and
    // the mismatch would be hard to explain.
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        bytes.replace(at, 4, rk(-96125));
    return bytes;
}

TEST(StatementReaderTest, RefusesALoneNegativeCellOfAWorkbook)
{
    // The payment and interest of the row stay positive and so do the other principals, which
    // makes this cell the odd one out in its column. The message uses the sheet's own title for
    // it.
    EXPECT_EQ(
        readStatementBytes(withPrincipalNegated(readBytes(DataDir + "/statement.xls"))).message,
        "第 4 行的“归还本金” -961.25 是负数金额（可能是冲正记录）：请删去这笔冲正和被冲正的那"
        "一笔后再对账。");
}

// How far the reading child grows beyond the process it was forked from
// while `read` runs, in bytes: `read` runs in a fresh process of its own,
// whose only children are its readers (getrusage keeps a process's largest
// child ever).
long childGrowthBytes(const std::function<void()> &read)
{
    // The measurement comes back as text because the lambda runs in another process and cannot
    // write to variables here.
    const std::optional<std::string> growth = runIsolated(
        [&] {
            // Must finish before the usage is taken: the system counts a child under
            // RUSAGE_CHILDREN once it has ended and been waited for.
            read();
            // ru_maxrss is a peak and not a current size. A forked child starts with its parent's
            // memory, so the parent's peak is subtracted: 60000 for the child and 40000 for the
            // process give 20000 × 1024 = 20 480 000 bytes.
            rusage self{}, children{};
            getrusage(RUSAGE_SELF, &self);
            getrusage(RUSAGE_CHILDREN, &children);
            // Linux counts kilobytes.
            return std::to_string((children.ru_maxrss - self.ru_maxrss) * 1024L);
        },
        60s);
    // With no measurement the result is the largest long, so the caller's upper bound fails
    // instead of passing by accident.
    return growth ? std::stol(*growth) : LONG_MAX;
}

// declared-large.xls (made by data/make-large-xls.py) has 32 sheets that
// each declare 65 536 × 256 cells and hold a few: reading it costs what its
// cells cost, not gigabytes.
TEST(StatementReaderTest, ReadsAWorkbookByItsCellsNotItsDeclaredSize)
{
    const StatementReading reading = readStatementFile(DataDir + "/declared-large.xls");
    ExpectRows(reading,
               {TwoMonths[0], {2021y / 9 / 27, Instalment, 518375, 96576, 421799, 89807299}});
    // The declared sizes add up to 32 × 65 536 × 256 = 536 870 912 cells. Even one byte for each
    // would take 512 MB, far over this bound, so storage laid out by declared size cannot slip
    // through. The rows themselves are checked above, so the result is dropped here.
    EXPECT_LT(childGrowthBytes([] { readStatementFile(DataDir + "/declared-large.xls"); }),
              100L * 1024 * 1024);
    // Row heights and shaded empty cells far below hold nothing: no 表格过大.
    ExpectRows(readStatementFile(DataDir + "/formatted-rows.xls"),
               {TwoMonths[0], {2021y / 9 / 27, Instalment, 518375, 96576, 421799, 89807299}});
}

// A cell of statement.xls's totals row (row 8, column 3) moved elsewhere.
std::string withTotalMovedTo(std::string bytes, std::uint16_t row, std::uint16_t column)
{
    // A little-endian record header and cell position: type 0x027E, length 10, row 7, column 2.
    // Positions count from 0, hence row 8 and column 3 to a reader. The length is given because
    // the bytes include NULs.
    const std::string record("\x7E\x02\x0A\x00\x07\x00\x02\x00", 8);
    const std::size_t at = bytes.find(record);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
        // The row is split low byte first, so 30000 (0x7530) becomes 30 75. The column gets one
        // byte and a zero, so it must stay below 256. The value behind the position is left alone.
        bytes[at + 4] = static_cast<char>(row & 0xFF), bytes[at + 5] = static_cast<char>(row >> 8);
        bytes[at + 6] = static_cast<char>(column), bytes[at + 7] = '\0';
    }
    return bytes;
}

TEST(StatementReaderTest, RefusesWorkbooksPastTheLimitsAsTooLarge)
{
    const std::string statement = readBytes(DataDir + "/statement.xls");
    // Positions count from 0 and sizes from 1, so row 30000 makes 30001 rows and column 100 makes
    // 101 columns. The last case keeps within both limits of a sheet, at 20000 rows by 61 columns,
    // but that is 1 220 000 cells, and with one from outside that sheet the total passes 1 000
    // 000.
    const std::pair<std::string, std::string> cases[] = {
        {readBytes(DataDir + "/many-sheets.xls"),
         "表格过大：这个 .xls 文件有 33 张工作表（最多读 32 张），超出了还款明细的读取范围：请只把"
         "还款明细一张表另存为 .xls 或 CSV 文件后再打开。"},
        {withTotalMovedTo(statement, 30000, 2),
         "表格过大：这个 .xls 文件的第 2 张工作表有 30001 行（每张最多读 20000 行），超出了还款明细"
         "的读取范围：请只把还款明细一张表另存为 .xls 或 CSV 文件后再打开。"},
        {withTotalMovedTo(statement, 7, 100),
         "表格过大：这个 .xls 文件的第 2 张工作表有 101 列（每张最多读 64 列），超出了还款明细的读"
         "取范围：请只把还款明细一张表另存为 .xls 或 CSV 文件后再打开。"},
        {withTotalMovedTo(statement, 19999, 60),
         "表格过大：这个 .xls 文件的工作表共占 1220001 个单元格（最多读 1000000 "
         "个），超出了还款明细"
         "的读取范围：请只把还款明细一张表另存为 .xls 或 CSV 文件后再打开。"},
    };
    for (const auto &[bytes, message] : cases) {
        const StatementReading reading = readStatementBytes(bytes);
        EXPECT_FALSE(reading.statement);
        EXPECT_EQ(reading.message, message);
    }
    // Within the limits a moved cell is read where it stands: a figure with no date.
    EXPECT_EQ(readStatementBytes(withTotalMovedTo(statement, 19000, 40)).message,
              "第 19001 行缺少“还款日期”：请补上这一期的日期。");
}

// Whatever the bytes, a statement or a message: damaged copies of a good
// CSV and workbook, and a large paste of noise, run under the sanitizers.
TEST(StatementReaderTest, SurvivesDamagedInput)
{
    // A fixed seed gives the same damage on each run, so a failure can be repeated. Adding or
    // reordering draws changes all the inputs that follow.
    std::mt19937 random(20260127);
    const std::string csv = "还款日期,月供,本金,利息,剩余本金,摘要\n"
                            "2021-08-27,\"5,183.75\",961.25,4222.50,899038.75,正常还款\n"
                            "2021年9月15日,100000,100000,0,799038.75,提前还款\n";
    const std::string xls = readBytes(DataDir + "/statement.xls");
    // Works on its own copy but advances the shared generator. The input must not be empty, since
    // the position is taken modulo its size. Positions may repeat, so `changes` is the most bytes
    // that can differ.
    const auto damage = [&](std::string bytes, int changes) {
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        return bytes;
    };
    // The damage cycles from 1 to 8 bytes. Light damage may leave a readable statement, so either
    // outcome is accepted as long as it is exactly one.
    for (int i = 0; i < 3000; ++i) {
        const StatementReading reading = readStatementBytes(damage(csv, 1 + i % 8));
        EXPECT_NE(reading.statement.has_value(), !reading.message.empty());
    }
    for (int i = 0; i < 150; ++i) {
        const StatementReading reading = readStatementBytes(damage(xls, 1 + i % 16));
        EXPECT_NE(reading.statement.has_value(), !reading.message.empty());
    }
    // 10 MB stays under the 16 MB limit, so the noise gets past the size check. Characters are
    // drawn byte by byte, which also breaks up the multi-byte ones.
    std::string noise(10 * 1024 * 1024, '\0');
    for (char &c : noise)
        c = static_cast<char>(" ,\t\n0123456789.-年月日元"[random() % 24]);
    EXPECT_FALSE(readStatementText(noise).message.empty());
    // This input is also a single line far beyond 16 KB, so the expected message shows that the
    // total size is checked before the length of a line.
    EXPECT_EQ(readStatementText(std::string(17 * 1024 * 1024, ',')).message,
              "内容过大（超过 16 MB）：请只粘贴或打开一笔贷款的还款明细。");
}

} // namespace
