#include "statement/XlsxTable.h"

#include "statement/ByteWire.h"
#include "statement/DocumentsModule.h"
#include "statement/IsolatedRun.h"
#include "statement/MemoryCeiling.h"
#include "statement/StatementRows.h"
#include "statement/StatementValues.h"
#include "statement/TableWire.h"

#include <cstdio>

namespace Reconcile {

namespace {

constexpr std::chrono::milliseconds ReadingLimit{5000};
// Above what the child holds before it reads: the archive's directory, the
// parts it unpacks and their XML trees, for the largest workbook the limits
// let by (some 150 MB), and room to spare.
constexpr std::size_t MemoryAllowance = std::size_t{384} << 20;

const char *const Unreadable =
    "无法读取这个 .xlsx 文件（已损坏，或不是 Excel 工作簿）：请在表格程序中"
    "重新另存为 .xlsx 或 CSV 文件后再打开。";

bool isStatement(const std::vector<TableRow> &rows)
{
    return headerRow(rows).has_value();
}

std::optional<std::string> dateText(double serial, bool system1904)
{
    const std::optional<Date> date = dateFromSerial(serial, system1904);
    if (!date)
        return std::nullopt;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date->year()),
                  static_cast<unsigned>(date->month()), static_cast<unsigned>(date->day()));
    return buffer;
}

XlsxSheetCells refusal(std::string message)
{
    XlsxSheetCells sheet;
    sheet.message = std::move(message);
    return sheet;
}

std::string encode(const XlsxSheetCells &sheet)
{
    ByteWire wire;
    wire.put(sheet.message);
    wire.put(sheet.system1904);
    putRows(wire, sheet.rows);
    return wire.bytes;
}

std::optional<XlsxSheetCells> decode(std::string bytes)
{
    ByteWire wire{std::move(bytes)};
    XlsxSheetCells sheet;
    sheet.message = wire.takeText();
    sheet.system1904 = wire.take<bool>();
    sheet.rows = takeRows(wire);
    if (wire.broken)
        return std::nullopt;
    return sheet;
}

} // namespace

XlsxSheetCells readXlsxSheetInPlace(std::string_view bytes, const XlsxLimits &limits)
{
    const DocumentsModule &module = documentsModule();
    if (!module.parseXlsx)
        return refusal(module.problem);
    const XlsxParserHelp help{isStatement, dateText};
    XlsxSheetCells sheet;
    module.parseXlsx(&bytes, &limits, &help, &sheet);
    return sheet;
}

// libzip and the XML reader see the file first in a child process, which may
// crash or run out of its memory without harm to the window. The module is
// loaded here, once, so that each child finds it loaded.
XlsxSheetCells readXlsxSheet(std::string_view bytes, const XlsxLimits &limits)
{
    if (const DocumentsModule &module = documentsModule(); !module.parseXlsx)
        return refusal(module.problem);
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> reply = runIsolated(
        [&] {
            limitMemoryGrowth(MemoryAllowance);
            return encode(readXlsxSheetInPlace(bytes, limits));
        },
        ReadingLimit);
    std::optional<XlsxSheetCells> sheet;
    if (reply)
        sheet = decode(*reply);
    if (!sheet)
        return refusal(std::chrono::steady_clock::now() - started >= ReadingLimit
                           ? "读取这个 .xlsx 文件超过了 5 秒：请在表格程序中另存为 CSV "
                             "文件后再打开。"
                           : Unreadable);
    return std::move(*sheet);
}

} // namespace Reconcile
