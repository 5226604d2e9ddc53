/*
 * Finds the header of a table and turns the rows below it into dated postings, or into one message
 * saying what to correct. readRows takes each row through readRow, which reads the date, the
 * amounts and the summary and checks their sum; a row that fails is either passed over as a total,
 * note or repeated header, or ends the reading. Signs can be settled only once all rows are in,
 * because they are judged by column, and the kinds of the rows depend on the settled signs.
 * Sorting by date comes last. Helpers report a problem as a text and success as an empty optional.
 */
#include "statement/StatementRows.h"

#include "base/NumberText.h"
#include "statement/StatementValues.h"

#include <algorithm>

namespace Reconcile {

namespace {

// Shared by headerRow and headerProblem, so that the message is drawn from the same rows the
// search went through.
constexpr std::size_t HeaderSearchRows = 100;

std::string lineText(int line)
{
    // onItsPage in StatementDocuments.cpp parses this wording at the start of a message to find
    // the page, so the two must change together.
    return "第 " + std::to_string(line) + " 行";
}

std::string quoted(std::string_view title)
{
    return "“" + std::string(title) + "”";
}

const Cell *cellAt(const TableRow &row, const std::optional<std::size_t> &index)
{
    // A column the header lacks, a row that ends early and a blank cell all come out as null, so
    // callers treat them alike as no value. The pointer is into the row and lasts as long as the
    // row does.
    if (!index || *index >= row.cells.size() || isBlankCell(row.cells[*index].text))
        return nullptr;
    return &row.cells[*index];
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A cell that is a figure however it is dressed: currency signs, signs,
// brackets, separators and blanks around digits, nothing else.
bool looksLikeFigure(std::string text)
{
    // These go before the check below, which works byte by byte and would refuse a character of
    // several bytes. “-¥1,200.00元” becomes “-1,200.00”, a figure.
    for (const std::string_view dress : {"人民币", "RMB", "元", "¥", "￥", "\xE2\x88\x92"}) {
        for (std::size_t at = text.find(dress); at != std::string::npos; at = text.find(dress))
            text.erase(at, dress.size());
    }
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view("+-()., ").find(c) == std::string_view::npos)
            return false;
    }
    // Signs and separators alone are no figure: a lone “-” gives false.
    return digit;
}

// Rows a bank's export carries around its table that are no postings.
bool isPassedOver(const TableRow &row)
{
    std::vector<const Cell *> filled;
    for (const Cell &cell : row.cells) {
        if (!isBlankCell(cell.text))
            filled.push_back(&cell);
    }
    if (filled.empty())
        return true;
    // The first filled cell counts, not the first cell, so a “合计” that stands in the second column
    // is still found.
    const std::string first = foldWidth(TrimBlanks(filled.front()->text));
    if (startsWith(first, "合计") || startsWith(first, "总计") || startsWith(first, "小计") ||
        startsWith(first, "共计"))
        return true;
    // A note of one cell of words; a lone figure or date, signed or with its
    // currency, is still read, and refused.
    if (filled.size() == 1 && !filled.front()->number && !(first[0] >= '0' && first[0] <= '9') &&
        !looksLikeFigure(first))
        return true;
    // A header repeated further down names at least two columns; one match alone could be a
    // summary that happens to read like a title.
    return columnsOf(row.cells).found() >= 2;
}

std::optional<std::string> readDateCell(const StatementColumns &columns, const TableRow &row,
                                        bool system1904, Date &date)
{
    const std::string_view title = columns.title[static_cast<std::size_t>(Column::Date)];
    const Cell *cell = cellAt(row, columns[Column::Date]);
    if (!cell)
        return lineText(row.line) + "缺少" + quoted(title) + "：请补上这一期的日期。";
    // A numeric cell is tried as a serial date first, and its text is the fallback when the serial
    // gives no date. The 1904 setting matters to the serial alone.
    std::optional<Date> read;
    if (cell->number)
        read = dateFromSerial(*cell->number, system1904);
    if (!read)
        read = readDate(cell->text);
    // The date has already failed here; this only chooses the message that points at the time of
    // day.
    if (!read && hasImpossibleTime(cell->text))
        return lineText(row.line) + "的" + quoted(title) + "无法识别：" + cell->text +
               "（日期后的时间不是有效的时刻，时应在 0–23、分和秒应在 0–59 之间）。";
    if (!read)
        return lineText(row.line) + "的" + quoted(title) + "无法识别：" + cell->text +
               "（请写成 2026-01-27 或 2026年1月27日 这样的日期）。";
    date = *read;
    return std::nullopt;
}

// A figure as the bank signs it: negative where the cell is, and -0.00 is 0.
std::optional<std::string> readAmountCell(const StatementColumns &columns, const TableRow &row,
                                          Column column, std::optional<Cents> &amount)
{
    const Cell *cell = cellAt(row, columns[column]);
    // A blank amount is no error: the field stays empty, and readRow decides whether the row has
    // enough without it.
    if (!cell)
        return std::nullopt;
    // The sign comes apart from the cents. “-120.00” gives 12000 and a negative flag, which end as
    // -12000 in a payment column and as a refusal in the balance column.
    const AmountReading read = cell->number ? readAmount(*cell->number) : readAmount(cell->text);
    const bool negative = read.cents && read.negative && *read.cents != 0;
    std::string_view hint = read.hint;
    // A balance is never below 0, whichever way a list signs its payments.
    if (negative && column == Column::Balance)
        hint = "余额不能为负数";
    // A hint refuses the cell even when cents were read.
    if (!read.cents || !hint.empty()) {
        const std::string_view title = columns.title[static_cast<std::size_t>(column)];
        return lineText(row.line) + "的" + quoted(title) + "无法识别：" + cell->text + "（" +
               std::string(hint) + "）。";
    }
    amount = negative ? -*read.cents : *read.cents;
    return std::nullopt;
}

std::string cellText(const StatementColumns &columns, const TableRow &row, Column column)
{
    const Cell *cell = cellAt(row, columns[column]);
    return cell ? std::string(TrimBlanks(cell->text)) : std::string();
}

std::string titleOf(const StatementColumns &columns, Column column)
{
    return quoted(columns.title[static_cast<std::size_t>(column)]);
}

Cents magnitude(Cents cents)
{
    return cents < 0 ? -cents : cents;
}

// An instalment is its principal and its interest: where a row shows all
// three, they add up to the cent, or some figure was misread (an unquoted
// "3,497.46" in a CSV line shifts every cell after it).
std::optional<std::string> checkSum(const StatementColumns &columns, const TableRow &row,
                                    const StatementRow &read)
{
    // Sizes are compared without signs, as settleSigns has not run yet and a list may sign only
    // some columns: a payment of -3,497.46 agrees with 1,200.00 and 2,297.46, since 349746 =
    // 120000 + 229746. A row that lacks one of the three cannot be checked and passes.
    if (!read.payment || !read.principal || !read.interest ||
        magnitude(*read.payment) == magnitude(*read.principal) + magnitude(*read.interest))
        return std::nullopt;
    return lineText(row.line) + "的" + titleOf(columns, Column::Payment) + " " +
           cellText(columns, row, Column::Payment) + " 不等于" +
           titleOf(columns, Column::Principal) + " " + cellText(columns, row, Column::Principal) +
           " 与" + titleOf(columns, Column::Interest) + " " +
           cellText(columns, row, Column::Interest) +
           " 之和：请核对这一行的金额（CSV 中带千位分隔符的金额须加引号，如 \"3,497.46\"）。";
}

RowKind kindOf(const StatementRow &row)
{
    // The order of these tests decides: “提前提清” is not among them, but “提前结清” holds both words and
    // has to come out as a pay-off, so 结清 is looked for before 提前.
    if (row.summary.find("结清") != std::string::npos)
        return RowKind::PayOff;
    if (row.summary.find("提前") != std::string::npos)
        return RowKind::Prepayment;
    // A row the bank names an instalment is one, with no interest too (a
    // loan at 0 %).
    for (const char *instalment : {"正常", "按期", "月供", "期供"}) {
        if (row.summary.find(instalment) != std::string::npos)
            return RowKind::Instalment;
    }
    // Otherwise, paid straight off the principal with no interest: a prepayment.
    const bool noInterest = row.interest.value_or(0) == 0 && (row.interest || row.payment);
    // A payment of 50,000.00, a principal of 50,000.00 and an interest of 0 make a prepayment. The
    // test for a principal above 0 relies on signs being settled already.
    if (noInterest && row.principal && *row.principal > 0 &&
        row.payment.value_or(*row.principal) == *row.principal)
        return RowKind::Prepayment;
    return RowKind::Instalment;
}

std::optional<std::string> readRow(const StatementColumns &columns, const TableRow &row,
                                   bool system1904, StatementRow &out)
{
    out.line = row.line;
    if (auto problem = readDateCell(columns, row, system1904, out.date))
        return problem;
    // Each column is paired with the field it fills, so one loop reads them all and stops at the
    // first problem.
    constexpr std::pair<Column, std::optional<Cents> StatementRow::*> Amounts[] = {
        {Column::Payment, &StatementRow::payment},
        {Column::Principal, &StatementRow::principal},
        {Column::Interest, &StatementRow::interest},
        {Column::Balance, &StatementRow::balance}};
    for (const auto &[column, field] : Amounts) {
        if (auto problem = readAmountCell(columns, row, column, out.*field))
            return problem;
    }
    // An amount of 0 is present and passes; this refuses rows whose amount cells are all blank or
    // have no column.
    if (!out.payment && !out.principal && !out.interest && !out.balance)
        return lineText(row.line) + "没有金额：请补上这一期的月供、本金、利息或余额。";
    if (const Cell *summary = cellAt(row, columns[Column::Summary]))
        out.summary = summary->text;
    return checkSum(columns, row, out);
}

// A column whose every amount is negative lists what left the account, and
// is read as paid. A column that mixes signs holds a reversal (冲正) or a
// misprint: the row whose sign is the odd one out is refused, as no posting
// of a loan is negative.
std::optional<std::string> settleSigns(const StatementColumns &columns,
                                       const std::vector<const TableRow *> &source,
                                       std::vector<StatementRow> &rows)
{
    // The balance is left out because readAmountCell has already refused a negative one. Each
    // column is judged alone, so payments may be listed as negative beside positive interest.
    constexpr std::pair<Column, std::optional<Cents> StatementRow::*> Signed[] = {
        {Column::Payment, &StatementRow::payment},
        {Column::Principal, &StatementRow::principal},
        {Column::Interest, &StatementRow::interest}};
    for (const auto &[column, field] : Signed) {
        std::size_t negatives = 0, positives = 0;
        for (const StatementRow &row : rows) {
            // Blank cells and zeros count on neither side, so a column of negatives and zeros is
            // still turned as a whole.
            const Cents value = (row.*field).value_or(0);
            negatives += value < 0;
            positives += value > 0;
        }
        if (negatives == 0)
            continue;
        if (positives == 0) {
            for (StatementRow &row : rows) {
                if (row.*field)
                    row.*field = -*(row.*field);
            }
            continue;
        }
        // The rarer sign is the odd one: with 11 positive rows and 1 negative, the negative row is
        // named; with 11 negative and 1 positive, the positive one. On a tie the negative side is
        // taken.
        const bool oddOneNegative = negatives <= positives;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Cents value = (rows[i].*field).value_or(0);
            if (oddOneNegative ? value >= 0 : value <= 0)
                continue;
            // The cell's own text is quoted through source[i], which must be the row that rows[i]
            // was read from.
            const std::string figure =
                titleOf(columns, column) + " " + cellText(columns, *source[i], column);
            if (oddOneNegative)
                return lineText(rows[i].line) + "的" + figure +
                       " 是负数金额（可能是冲正记录）：请删去这笔冲正和被冲正的那一笔后再对账。";
            return lineText(rows[i].line) + "的" + figure +
                   " 是正数，而其他各行的这一列都是负数（可能是冲正记录）：请删去这笔冲正和被冲正"
                   "的那一笔后再对账。";
        }
    }
    // Kinds wait until here because kindOf compares signed amounts.
    for (StatementRow &row : rows)
        row.kind = kindOf(row);
    return std::nullopt;
}

// Newest-first lists are turned round; rows on one day keep their order.
void putInDateOrder(std::vector<StatementRow> &rows)
{
    // The sort alone would leave the rows of one day newest first. Turning the list round
    // beforehand puts these in the order they were posted too, and the stable sort then keeps it.
    if (rows.size() > 1 && rows.front().date > rows.back().date)
        std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StatementRow &a, const StatementRow &b) { return a.date < b.date; });
}

StatementReading refusal(std::string message)
{
    return {std::nullopt, std::move(message)};
}

} // namespace

std::optional<std::size_t> headerRow(const std::vector<TableRow> &rows)
{
    const std::size_t end = std::min(rows.size(), HeaderSearchRows);
    for (std::size_t i = 0; i < end; ++i) {
        const StatementColumns columns = columnsOf(rows[i].cells);
        // A date column alone is not enough, so a line such as “交易日期” above the table is not taken
        // for the header.
        if (columns[Column::Date] && columns.found() >= 2)
            return i;
    }
    return std::nullopt;
}

std::string headerProblem(const std::vector<TableRow> &rows)
{
    bool anyText = false;
    StatementColumns best;
    for (std::size_t i = 0; i < std::min(rows.size(), HeaderSearchRows); ++i) {
        const StatementColumns columns = columnsOf(rows[i].cells);
        // On a tie the earlier row stays the best one.
        if (columns.found() > best.found())
            best = columns;
        for (const Cell &cell : rows[i].cells)
            anyText = anyText || !isBlankCell(cell.text);
    }
    if (!anyText)
        return "没有读到任何内容：请粘贴或打开银行的还款明细，连同表头一行。";
    // Where headerRow has found nothing in these rows, a row that names two or more columns can
    // lack only the date.
    if (best.found() >= 2 || (best.found() == 1 && !best[Column::Date]))
        return "表头中缺少日期列：请加上“还款日期”（或“交易日期”“日期”）一列。";
    if (best.found() == 1)
        return "表头中缺少金额列：请至少加上“月供”“本金”“利息”“剩余本金”中的一列。";
    return "找不到表头：请连同列名一行（如“还款日期”“月供”“本金”“利息”“剩余本金”）一起粘贴或导出。";
}

StatementReading readRows(const StatementColumns &columns, const std::vector<TableRow> &rows,
                          bool system1904)
{
    if (!columns[Column::Date])
        return refusal("表头中缺少日期列：请加上“还款日期”（或“交易日期”“日期”）一列。");
    // headerRow accepts a date with any second column, so a header of “日期” and “摘要” gets this far
    // and is refused here.
    if (!columns[Column::Payment] && !columns[Column::Principal] && !columns[Column::Interest] &&
        !columns[Column::Balance])
        return refusal("表头中缺少金额列：请至少加上“月供”“本金”“利息”“剩余本金”中的一列。");
    BankStatement statement;
    statement.rows.reserve(std::min(rows.size(), MaxStatementRows));
    // Runs parallel to statement.rows, so that messages can quote the cells a posting came from.
    // The pointers are into the caller's rows.
    std::vector<const TableRow *> source;
    for (const TableRow &row : rows) {
        if (std::all_of(row.cells.begin(), row.cells.end(),
                        [](const Cell &cell) { return isBlankCell(cell.text); }))
            continue;
        StatementRow read;
        if (auto problem = readRow(columns, row, system1904, read)) {
            // Only a row that cannot be read is looked at as a total or a note.
            if (isPassedOver(row))
                continue;
            return refusal(std::move(*problem));
        }
        // Checked after the row has been read, so totals and notes that are passed over do not
        // count towards the limit.
        if (statement.rows.size() == MaxStatementRows)
            return refusal("还款记录超过 " + std::to_string(MaxStatementRows) +
                           " 行：请只粘贴或打开一笔贷款的还款明细。");
        statement.rows.push_back(std::move(read));
        source.push_back(&row);
    }
    if (auto problem = settleSigns(columns, source, statement.rows))
        return refusal(std::move(*problem));
    if (statement.rows.empty())
        return refusal("表头下没有还款记录：请连同各期的明细一起粘贴或导出。");
    // Has to follow settleSigns: reordering the rows breaks their pairing with source.
    putInDateOrder(statement.rows);
    return {std::move(statement), {}};
}

} // namespace Reconcile
