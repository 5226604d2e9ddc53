// A spreadsheet's cells, as a workbook reader hands them over: lines of
// tab-separated cells, where a cell "=…" is a number cell and anything
// else text.
#include "StatementChecks.h"
#include "StatementColumns.h"
#include "StatementRows.h"
#include "TextTable.h"

#include <cstdlib>
#include <cstring>

// Turns the input into rows the way a sheet would supply them, looks for the header row and reads
// the rows below it. A sheet with a header must pass checkReading; a sheet without one must yield
// a problem text.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace Reconcile;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<TableRow> sheet;
    std::size_t pos = 0;
    for (int line = 1; pos < text.size() && sheet.size() < 6000; ++line) {
        TableRow &row = sheet.emplace_back(TableRow{line, {}});
        for (Cell &cell : splitLine(nextLine(text, pos), Separator::Tab)) {
            // A lone "=" stays text. "=12.5" also gets the number 12.5, while "=12x" does not,
            // because strtod stops before the end.
            if (cell.text.size() > 1 && cell.text[0] == '=') {
                const std::string number = cell.text.substr(1);
                char *end = nullptr;
                const double value = std::strtod(number.c_str(), &end);
                if (end && *end == '\0')
                    cell.number = value;
            }
            row.cells.push_back(std::move(cell));
        }
    }
    // The first byte also picks the date system, odd meaning 1904, so one input covers both text
    // and setting.
    const bool system1904 = size > 0 && data[0] % 2 == 1;
    if (const std::optional<std::size_t> header = headerRow(sheet)) {
        const std::vector<TableRow> below(sheet.begin() + static_cast<long>(*header) + 1,
                                          sheet.end());
        checkReading(readRows(columnsOf(sheet[*header].cells), below, system1904));
    } else if (headerProblem(sheet).empty()) {
        // No header and no explanation would leave the user without a message.
        std::abort();
    }
    return 0;
}
