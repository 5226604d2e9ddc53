/*
 * Puts a sheet's content into the workbook by two routes. Titles, lines, headings, totals and
 * single cells go through libxlsxwriter, while the rows of a schedule are built here as XML and
 * handed to the book, which inserts them once the library has written its file. Both routes record
 * how wide each column's text is, and merged lines are remembered with their own width. setWidths
 * turns those records into column widths and row heights, so it belongs after the last cell or
 * line.
 */
#include "XlsxSheet.h"

#include "ClerkError.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Spreadsheets count days as OLE Automation does only from 1 March 1900
// (earlier serials are off by Excel's phantom 29 February 1900), and hold
// none after 31 December 9999.
constexpr double FirstSpreadsheetDay = 61;
constexpr double LastSpreadsheetDay = 2958465;
// Room a column keeps beside its longest cell.
constexpr double ColumnMargin = 2;
// The spreadsheet's paper size number for A4.
constexpr std::uint8_t A4Paper = 9;

// A cell's text the sheet refused; too long a text is the clerk's to shorten.
void CheckCell(lxw_error error, lxw_row_t row, lxw_col_t column, const std::string &text)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        char cell[LXW_MAX_CELL_NAME_LENGTH];
        // The message names the cell as the spreadsheet does: row 11, column 1 becomes B12. The
        // length it reports is in code points, the measure CharacterCount uses.
        lxw_rowcol_to_cell(cell, row, column);
        throw ClerkError(
            QStringLiteral("单元格 %1 的文字有 %2 个字符，Excel 的一格最多只能存 %3 个字符")
                .arg(QString::fromLatin1(cell))
                .arg(QString::fromStdString(text).toUcs4().size())
                .arg(XlsxCellCharacterLimit),
            QStringLiteral("请删去输入中多余的字符后再导出！"));
    }
    XlsxCheck(error);
}

// Display width in character cells: Chinese characters take two.
double TextWidth(const std::string &utf8)
{
    const QString text = QString::fromStdString(utf8);
    double width = 0;
    // Anything outside ASCII counts two, so "A4纸" is 4 wide. The loop sees UTF-16 units, so a
    // character stored as a surrogate pair counts four.
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? 1 : 2;
    return width;
}

void AppendInteger(std::string &xml, unsigned long value)
{
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    xml.append(digits.data(), written.ptr);
}

// A cell's opening as the file writes it: <c r="B12" s="3"
void AppendCellStart(std::string &xml, lxw_row_t row, lxw_col_t column, int style)
{
    xml += "<c r=\"";
    std::array<char, 4> letters{};
    std::size_t count = 0;
    // Column letters have no zero digit, hence the c - 1 in both places. They come out last letter
    // first: column 27 gives c = 28, then 'B', c = 1, then 'A', and the loop below reverses them
    // to "AB".
    for (unsigned long c = column + 1UL; c > 0 && count < letters.size(); c = (c - 1) / 26)
        letters[count++] = static_cast<char>('A' + (c - 1) % 26);
    while (count > 0)
        xml += letters[--count];
    AppendInteger(xml, row + 1UL);
    xml += '"';
    // The tag is left open, since a text cell still adds its type. Style 0 is the default and
    // needs no attribute.
    if (style != 0) {
        xml += " s=\"";
        AppendInteger(xml, static_cast<unsigned long>(style));
        xml += '"';
    }
}

// The shortest text that reads back as `value`: an amount's shown cents.
void AppendNumberCell(std::string &xml, lxw_row_t row, lxw_col_t column, double value, int style)
{
    AppendCellStart(xml, row, column, style);
    xml += "><v>";
    std::array<char, 32> digits{};
    // These rows join the sheet after ShortestNumbers has run over the library's part, so the
    // number must already be in its shortest form here. The value must be finite, because to_chars
    // would write "inf" or "nan" otherwise.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    xml.append(digits.data(), written.ptr);
    xml += "</v></c>";
}

// Text held in the cell itself, escaped as XML takes it; control
// characters XML cannot hold as the spreadsheet's _xHHHH_.
void AppendTextCell(std::string &xml, lxw_row_t row, lxw_col_t column, const std::string &text)
{
    AppendCellStart(xml, row, column, 0);
    // The library builds the shared string table from the cells it was given, so this text has no
    // index there and stays inline. Without xml:space, leading and trailing blanks could be lost.
    xml += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    for (const char c : text) {
        // Where char is signed, the bytes of a Chinese character are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            xml += "&amp;";
        else if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else if (byte < 0x20 && c != '\t' && c != '\n') {
            constexpr char Hex[] = "0123456789ABCDEF";
            xml += "_x00";
            xml += Hex[byte >> 4];
            xml += Hex[byte & 0xF];
            xml += '_';
        } else
            xml += c;
    }
    xml += "</t></is></c>";
}

// Characters as the spreadsheet counts them against its limit for a cell.
std::size_t CharacterCount(const std::string &utf8)
{
    // Counts the bytes that do not continue a UTF-8 sequence: 中 is E4 B8 AD, of which only E4
    // counts.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

// The sheet owns neither the book nor the worksheet, so the book must outlive it.
XlsxSheet::XlsxSheet(XlsxBook &book, lxw_worksheet *worksheet)
    : m_book(book), m_worksheet(worksheet)
{}

void XlsxSheet::title(lxw_row_t row, lxw_col_t lastColumn, const std::string &text)
{
    CheckCell(
        worksheet_merge_range(m_worksheet, row, 0, row, lastColumn, text.c_str(), m_book.title),
        row, 0, text);
}

void XlsxSheet::line(lxw_row_t row, lxw_col_t lastColumn, const std::string &text, bool bold)
{
    lxw_format *format = bold ? m_book.boldWrapped : m_book.wrapped;
    // The library refuses to merge a single cell, so a line over one column is written as a plain
    // string.
    if (lastColumn == 0)
        CheckCell(worksheet_write_string(m_worksheet, row, 0, text.c_str(), format), row, 0, text);
    else
        CheckCell(worksheet_merge_range(m_worksheet, row, 0, row, lastColumn, text.c_str(), format),
                  row, 0, text);
    // The height depends on the final column widths, which are not known until setWidths.
    m_lines.push_back({row, lastColumn, TextWidth(text)});
}

void XlsxSheet::text(lxw_row_t row, lxw_col_t column, const std::string &text, bool bold)
{
    if (!text.empty())
        CheckCell(worksheet_write_string(m_worksheet, row, column, text.c_str(),
                                         bold ? m_book.bold : nullptr),
                  row, column, text);
    // An empty text writes no cell but still registers its column, which then gets at least the
    // margin as its width.
    fit(column, TextWidth(text));
}

void XlsxSheet::cell(lxw_row_t row, lxw_col_t column, const TableCell &cell, bool bold)
{
    switch (cell.kind) {
    case TableCell::Kind::Integer:
        XlsxCheck(worksheet_write_number(m_worksheet, row, column, cell.value, m_book.integer));
        break;
    case TableCell::Kind::Number:
        XlsxCheck(worksheet_write_number(m_worksheet, row, column, cell.value,
                                         bold ? m_book.bold : nullptr));
        break;
    case TableCell::Kind::Money:
        XlsxCheck(worksheet_write_number(m_worksheet, row, column, cell.value,
                                         bold ? m_book.boldMoney : m_book.money));
        break;
    case TableCell::Kind::Date:
        if (cell.value >= FirstSpreadsheetDay && cell.value <= LastSpreadsheetDay) {
            XlsxCheck(worksheet_write_number(m_worksheet, row, column, cell.value, m_book.date));
            break;
        }
        // A day outside the spreadsheet's range is written as its text, and text() then does the
        // fitting.
        [[fallthrough]];
    case TableCell::Kind::Text:
        text(row, column, cell.text, bold);
        return;
    }
    // The width comes from the text shown, not from the digits of the stored value.
    fit(column, TextWidth(cell.text));
}

void XlsxSheet::cellRow(lxw_row_t row, const std::vector<TableCell> &cells, bool bold)
{
    for (std::size_t column = 0; column < cells.size(); ++column)
        cell(row, static_cast<lxw_col_t>(column), cells[column], bold);
}

void XlsxSheet::headingRow(lxw_row_t row, const std::vector<std::string> &texts)
{
    for (std::size_t column = 0; column < texts.size(); ++column)
        text(row, static_cast<lxw_col_t>(column), texts[column], true);
}

void XlsxSheet::schedule(lxw_row_t headerRow, const ScheduleTable &table)
{
    lxw_row_t row = headerRow;
    headingRow(row++, table.header);
    std::string xml;
    // An estimate to spare reallocations, not a limit: 1000 rows of 6 columns reserve 272000
    // bytes.
    xml.reserve(table.rows.size() * (32 + 40 * table.header.size()));
    for (const std::vector<TableCell> &cells : table.rows)
        rowXml(xml, row++, cells);
    // With the header in row 5 and three rows, they take 6 to 8, lastRow is 8 and the totals land
    // in 9. The library must hold nothing in 6 to 8, or rows would stand twice or out of order.
    // addRows keeps one block for a sheet, so a second schedule there would replace the first
    // one's rows.
    if (!table.rows.empty())
        m_book.addRows(m_worksheet, row - 1, std::move(xml));
    cellRow(row, table.totals, true);
    worksheet_freeze_panes(m_worksheet, headerRow + 1, 0);
    XlsxCheck(worksheet_repeat_rows(m_worksheet, headerRow, headerRow));
}

// A row's cells as cell() writes them, unbolded, as the file's XML.
void XlsxSheet::rowXml(std::string &xml, lxw_row_t row, const std::vector<TableCell> &cells)
{
    const std::size_t start = xml.size();
    xml += "<row r=\"";
    AppendInteger(xml, row + 1UL);
    xml += "\">";
    const std::size_t empty = xml.size();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const TableCell &cell = cells[index];
        const auto column = static_cast<lxw_col_t>(index);
        lxw_format *format = nullptr;
        switch (cell.kind) {
        case TableCell::Kind::Integer:
            format = m_book.integer;
            break;
        case TableCell::Kind::Number:
            break;
        case TableCell::Kind::Money:
            format = m_book.money;
            break;
        case TableCell::Kind::Date:
            if (cell.value >= FirstSpreadsheetDay && cell.value <= LastSpreadsheetDay) {
                format = m_book.date;
                break;
            }
            [[fallthrough]];
        case TableCell::Kind::Text:
            if (!cell.text.empty()) {
                // The library never sees these cells, so its length limit is applied here, ending
                // in the same error as for a cell it refuses.
                if (CharacterCount(cell.text) > XlsxCellCharacterLimit)
                    CheckCell(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, row, column, cell.text);
                AppendTextCell(xml, row, column, cell.text);
            }
            fit(column, TextWidth(cell.text));
            continue;
        }
        // An infinite or NaN value leaves the cell out, though its text still counts towards the
        // width. styleOf gives the format its number while the workbook is still open, so the
        // styles part includes it.
        if (std::isfinite(cell.value))
            AppendNumberCell(xml, row, column, cell.value, m_book.styleOf(format));
        fit(column, TextWidth(cell.text));
    }
    if (xml.size() == empty)
        xml.resize(start); // a row without cells is left out, as the library leaves it
    else
        xml += "</row>";
}

void XlsxSheet::printOnA4(const char *footer, const std::string &header)
{
    worksheet_set_paper(m_worksheet, A4Paper);
    worksheet_set_portrait(m_worksheet);
    // One page wide; the 0 leaves the number of pages downwards open.
    worksheet_fit_to_pages(m_worksheet, 1, 0);
    if (!header.empty())
        XlsxCheck(worksheet_set_header(m_worksheet, header.c_str()));
    XlsxCheck(worksheet_set_footer(m_worksheet, footer));
}

lxw_col_t XlsxSheet::lastColumnOf(std::size_t columns)
{
    // Without the max, zero columns would wrap round to the largest unsigned value.
    return static_cast<lxw_col_t>(std::max<std::size_t>(columns, 1) - 1);
}

void XlsxSheet::setWidths(double widest)
{
    std::vector<double> widths(m_widths.size());
    for (std::size_t column = 0; column < m_widths.size(); ++column) {
        widths[column] = std::min(m_widths[column] + ColumnMargin, widest);
        XlsxCheck(worksheet_set_column(m_worksheet, static_cast<lxw_col_t>(column),
                                       static_cast<lxw_col_t>(column), widths[column], nullptr));
    }
    for (const Line &line : m_lines) {
        double across = 0;
        // Columns that no cell was fitted to keep the library's default width.
        for (lxw_col_t column = 0; column <= line.lastColumn; ++column)
            across += column < widths.size() ? widths[column] : LXW_DEF_COL_WIDTH;
        const double rows = std::ceil(line.width / std::max(across - 1, 1.0));
        if (rows > 1)
            XlsxCheck(worksheet_set_row(m_worksheet, line.row, LXW_DEF_ROW_HEIGHT * rows, nullptr));
    }
}

void XlsxSheet::fit(lxw_col_t column, double width)
{
    // Columns skipped on the way to this one start at width 0.
    if (m_widths.size() <= column)
        m_widths.resize(column + 1, 0);
    m_widths[column] = std::max(m_widths[column], width);
}
