/*
 * Turns the bytes of a spreadsheet or a PDF into rows of cells, then puts both through the same
 * header search and row checks. The first failure ends the reading, and its message goes back with
 * no statement. On the PDF path a message that names a line is rewritten at the end to name the
 * page as well.
 */
#include "statement/StatementDocuments.h"

#include "statement/PdfTable.h"
#include "statement/StatementRows.h"
#include "statement/XlsxTable.h"

#include <charconv>

namespace Reconcile {

namespace {

StatementReading refusal(std::string message)
{
    return {std::nullopt, std::move(message)};
}

StatementReading readBelowHeader(const std::vector<TableRow> &rows, bool system1904)
{
    const std::optional<std::size_t> header = headerRow(rows);
    if (!header)
        return refusal(headerProblem(rows));
    // Rows keep the line numbers they came with. A header on the last row leaves this empty, which
    // readRows refuses.
    const std::vector<TableRow> below(rows.begin() + static_cast<long>(*header) + 1, rows.end());
    return readRows(columnsOf(rows[*header].cells), below, system1904);
}

// "第 37 行…" as "第 2 页第 5 行…": the clerk looks for a line on its page.
std::string onItsPage(std::string message, const std::vector<PdfLinePlace> &places)
{
    // The prefix and the ending repeat what lineText in StatementRows.cpp writes; if they differ,
    // messages pass through here unchanged.
    const std::string_view start = "第 ";
    const std::string_view end = " 行";
    if (message.compare(0, start.size(), start) != 0)
        return message;
    int line = 0;
    const char *digits = message.data() + start.size();
    const auto [after, error] = std::from_chars(digits, message.data() + message.size(), line);
    const auto endAt = static_cast<std::size_t>(after - message.data());
    if (error != std::errc{} || line < 1 || static_cast<std::size_t>(line) > places.size() ||
        message.compare(endAt, end.size(), end) != 0)
        return message;
    const PdfLinePlace &place = places[static_cast<std::size_t>(line - 1)];
    return "第 " + std::to_string(place.page) + " 页第 " + std::to_string(place.line) + " 行" +
           message.substr(endAt + end.size());
}

} // namespace

std::optional<std::string> lockedWorkbook(std::string_view bytes)
{
    // The stream's name in the compound file's directory, in UTF-16.
    static const std::string stream = [] {
        std::string name;
        // The zero byte is appended as one of a list of characters, since a C string would end at
        // it.
        for (const char c : std::string_view("EncryptedPackage"))
            name += {c, '\0'};
        return name;
    }();
    if (bytes.find(stream) == std::string_view::npos)
        return std::nullopt;
    return "这个 Excel 文件设有密码：请在表格程序中去掉密码、另存后再打开。";
}

StatementReading readXlsxStatement(std::string_view bytes)
{
    const XlsxSheetCells sheet = readXlsxSheet(bytes);
    if (!sheet.message.empty())
        return refusal(sheet.message);
    return readBelowHeader(sheet.rows, sheet.system1904);
}

StatementReading readPdfStatement(std::string_view bytes)
{
    const PdfWords words = readPdfWords(bytes);
    if (!words.message.empty())
        return refusal(words.message);
    const PdfTable table = tableOfWords(words.pages);
    if (!table.problem.empty())
        return refusal(table.problem);
    // With no table rows, the plain lines are searched instead, so that the message can still say
    // what the header lacks.
    if (table.rows.empty())
        return refusal(headerProblem(linesOfWords(words.pages)));
    StatementReading reading = readBelowHeader(table.rows, false);
    reading.message = onItsPage(std::move(reading.message), table.places);
    return reading;
}

} // namespace Reconcile
