/*
 * Reads an .xls workbook's sheets into rows of cells through libfreexl, in a child process that
 * has a time limit. The child runs readDirectly and packs the result with encode; the parent
 * unpacks it with decode. A child that delivers nothing and bytes that cannot be decoded end in
 * the same message as a file that would not open. Callers thus get a workbook in each case and
 * have to look at its message.
 */
#include "XlsTable.h"

#include "ByteWire.h"
#include "IsolatedRun.h"

#include <charconv>
#include <freexl.h>

namespace Reconcile {

namespace {

// Sheets and columns beyond these counts are left out without a message.
constexpr unsigned MaxSheets = 32;
constexpr unsigned short MaxColumns = 64;
// Long enough for the largest sheet an .xls holds; a damaged file that sends
// libfreexl round in circles is given up on.
constexpr std::chrono::milliseconds ReadingLimit{20000};

const char *const Unreadable = "无法读取这个 .xls 文件（已损坏，或不是 Excel 97–2003 "
                               "工作簿）：请在表格程序中另存为 .xls 或 CSV 文件后再打开。";

// Owns the libfreexl handle for one reading. It cannot be copied, since two owners would close the
// same handle twice.
class OpenWorkbook
{
public:
    explicit OpenWorkbook(const std::string &path) : status(freexl_open(path.c_str(), &handle)) {}
    ~OpenWorkbook() { freexl_close(handle); }
    OpenWorkbook(const OpenWorkbook &) = delete;
    OpenWorkbook &operator=(const OpenWorkbook &) = delete;

    // Must stay declared before `status`: members are initialised in this order, and the open call
    // that sets `status` also fills in `handle`. The other way round, the null would overwrite the
    // opened handle.
    const void *handle = nullptr;
    int status;

    unsigned info(unsigned short what) const
    {
        unsigned value = FREEXL_UNKNOWN;
        return freexl_get_info(handle, what, &value) == FREEXL_OK ? value : FREEXL_UNKNOWN;
    }
};

// to_chars gives the shortest digits that read back as the same double and ignores the locale:
// 3497.46 stays "3497.46", with a point.
std::string numberText(double value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

Cell cellOf(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return Cell{std::to_string(value.value.int_value), value.value.int_value};
    case FREEXL_CELL_DOUBLE:
        return Cell{numberText(value.value.double_value), value.value.double_value};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // libfreexl hands dates and times over as text, so these cells carry no number.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return Cell{value.value.text_value ? value.value.text_value : "", {}};
    default:
        return Cell{};
    }
}

// Reads whichever sheet was selected last on the handle, so the selection has to come first. A
// sheet whose size cannot be read yields no rows.
std::vector<TableRow> activeSheet(const void *handle, std::size_t maxRows)
{
    unsigned rows = 0;
    unsigned short columns = 0;
    std::vector<TableRow> table;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return table;
    const unsigned rowCount = std::min<unsigned>(rows, static_cast<unsigned>(maxRows));
    const unsigned short columnCount = std::min(columns, MaxColumns);
    table.reserve(rowCount);
    for (unsigned r = 0; r < rowCount; ++r) {
        TableRow row{static_cast<int>(r + 1), {}};
        row.cells.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c) {
            // A cell that cannot be read becomes a blank one instead of being skipped, so the
            // cells after it keep their columns.
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                value.type = FREEXL_CELL_NULL;
            row.cells.push_back(cellOf(value));
        }
        table.push_back(std::move(row));
    }
    return table;
}

XlsWorkbook readDirectly(const std::string &path, std::size_t maxRows)
{
    XlsWorkbook workbook;
    const OpenWorkbook file(path);
    if (file.status != FREEXL_OK) {
        workbook.message = Unreadable;
        return workbook;
    }
    // Checked before the sheets, so that a protected file gets its own message and not unreadable
    // contents.
    if (file.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED) {
        workbook.message = "这个 .xls 文件设有密码：请在表格程序中去掉密码、另存后再打开。";
        return workbook;
    }
    // Day numbers mean different dates in the two systems, so the flag has to travel with the
    // cells.
    workbook.system1904 = file.info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904;
    const unsigned sheets = std::min(file.info(FREEXL_BIFF_SHEET_COUNT), MaxSheets);
    for (unsigned s = 0; s < sheets; ++s) {
        // A sheet that cannot be selected is passed over, so positions in `sheets` may differ from
        // those in the workbook.
        if (freexl_select_active_worksheet(file.handle, static_cast<unsigned short>(s)) ==
            FREEXL_OK)
            workbook.sheets.push_back(activeSheet(file.handle, maxRows));
    }
    return workbook;
}

// The workbook as the child process hands it to its parent.
std::string encode(const XlsWorkbook &workbook)
{
    ByteWire wire;
    wire.put(workbook.message);
    wire.put(workbook.system1904);
    wire.put(workbook.sheets.size());
    for (const std::vector<TableRow> &sheet : workbook.sheets) {
        wire.put(sheet.size());
        for (const TableRow &row : sheet) {
            wire.put(row.line);
            wire.put(row.cells.size());
            for (const Cell &cell : row.cells) {
                wire.put(cell.text);
                wire.put(cell.number.has_value());
                // Written even without a number, as 0.0, so that all cells have the same fields;
                // the flag before it tells a real zero from none.
                wire.put(cell.number.value_or(0.0));
            }
        }
    }
    return wire.bytes;
}

std::optional<XlsWorkbook> decode(std::string bytes)
{
    ByteWire wire{std::move(bytes)};
    XlsWorkbook workbook;
    workbook.message = wire.takeText();
    workbook.system1904 = wire.take<bool>();
    // `broken` is tested before each step at all three levels, so a count from damaged bytes does
    // not keep adding empty entries.
    for (auto sheets = wire.take<std::size_t>(); !wire.broken && sheets > 0; --sheets) {
        std::vector<TableRow> &sheet = workbook.sheets.emplace_back();
        for (auto rows = wire.take<std::size_t>(); !wire.broken && rows > 0; --rows) {
            TableRow &row = sheet.emplace_back();
            row.line = wire.take<int>();
            for (auto cells = wire.take<std::size_t>(); !wire.broken && cells > 0; --cells) {
                Cell &cell = row.cells.emplace_back();
                cell.text = wire.takeText();
                const bool isNumber = wire.take<bool>();
                // Taken whether or not the flag is set, to stay in step with encode.
                const auto number = wire.take<double>();
                if (isNumber)
                    cell.number = number;
            }
        }
    }
    // A partly filled workbook is dropped rather than passed on as if complete.
    if (wire.broken)
        return std::nullopt;
    return workbook;
}

} // namespace

// libfreexl can crash on a damaged workbook, so it reads in a child process.
XlsWorkbook readXlsWorkbook(const std::string &path, std::size_t maxRows)
{
    const std::optional<std::string> bytes =
        runIsolated([&] { return encode(readDirectly(path, maxRows)); }, ReadingLimit);
    std::optional<XlsWorkbook> workbook;
    if (bytes)
        workbook = decode(*bytes);
    // Covers both a child that returned nothing, for instance after ReadingLimit, and bytes that
    // decode refused.
    if (!workbook) {
        workbook.emplace();
        workbook->message = Unreadable;
    }
    return std::move(*workbook);
}

} // namespace Reconcile
