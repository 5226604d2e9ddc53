#include "statement/XlsTable.h"

#include "statement/ByteWire.h"
#include "statement/IsolatedRun.h"
#include "statement/TableWire.h"
#include "statement/XlsExtent.h"

#include <charconv>
#include <filesystem>
#include <freexl.h>
#include <fstream>
#include <random>

namespace Reconcile {

namespace {

constexpr unsigned MaxSheets = 32;
constexpr unsigned short MaxColumns = 64;
// Long enough for the largest sheet an .xls holds; a damaged file that sends
// libfreexl round in circles is given up on.
constexpr std::chrono::milliseconds ReadingLimit{20000};
// What the child may take beyond its parent's memory: the largest workbook
// read within the limits below needs a tenth of it.
constexpr std::size_t ReadingMemory = 512 * 1024 * 1024;

// Past these a workbook is no statement: a loan posts at most a few thousand
// rows of a dozen columns.
constexpr std::size_t MaxCells = 1'000'000;
constexpr std::size_t MaxFileBytes = 64 * 1024 * 1024;

const char *const NoTemporaryFile =
    "无法打开这个 .xls 文件：临时文件夹不可写，请检查磁盘空间后再试。";

const char *const Unreadable = "无法读取这个 .xls 文件（已损坏，或不是 Excel 97–2003 "
                               "工作簿）：请在表格程序中另存为 .xls 或 CSV 文件后再打开。";

class OpenWorkbook
{
public:
    explicit OpenWorkbook(const std::string &path) : status(freexl_open(path.c_str(), &handle)) {}
    ~OpenWorkbook() { freexl_close(handle); }
    OpenWorkbook(const OpenWorkbook &) = delete;
    OpenWorkbook &operator=(const OpenWorkbook &) = delete;

    const void *handle = nullptr;
    int status;

    unsigned info(unsigned short what) const
    {
        unsigned value = FREEXL_UNKNOWN;
        return freexl_get_info(handle, what, &value) == FREEXL_OK ? value : FREEXL_UNKNOWN;
    }
};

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
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return Cell{value.value.text_value ? value.value.text_value : "", {}};
    default:
        return Cell{};
    }
}

// The sheet's rows that hold something, each up to its last cell: what it
// costs follows the cells present.
std::optional<std::vector<TableRow>> activeSheet(const void *handle, std::size_t maxRows)
{
    unsigned rows = 0;
    unsigned short columns = 0;
    std::vector<TableRow> table;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK || columns == 0)
        return table;
    // Larger than the cells found before: the file is not what it seemed.
    if (rows > maxRows || std::size_t{rows} * columns > MaxCells)
        return std::nullopt;
    const unsigned short columnCount = std::min(columns, MaxColumns);
    for (unsigned r = 0; r < rows; ++r) {
        TableRow row{static_cast<int>(r + 1), {}};
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK ||
                value.type == FREEXL_CELL_NULL)
                continue;
            row.cells.resize(c);
            row.cells.push_back(cellOf(value));
        }
        if (!row.cells.empty())
            table.push_back(std::move(row));
    }
    return table;
}

XlsWorkbook refusal(std::string message)
{
    XlsWorkbook workbook;
    workbook.message = std::move(message);
    return workbook;
}

std::optional<std::string> fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char buffer[65536];
    while (in && bytes.size() <= MaxFileBytes) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad() || bytes.size() > MaxFileBytes)
        return std::nullopt;
    return bytes;
}

// The workbook at `path`, through a copy at `copy` whose sheets declare the
// size of their cells, as libfreexl makes room for all that a sheet declares.
XlsWorkbook readDirectly(const std::string &path, const std::string &copy, std::size_t maxRows)
{
    std::optional<std::string> bytes = fileBytes(path);
    if (!bytes)
        return refusal(Unreadable);
    const XlsExtent extent =
        fitDeclaredSizes(*bytes, XlsLimits{MaxSheets, maxRows, MaxColumns, MaxCells});
    if (!extent.problem.empty())
        return refusal(extent.problem);
    if (!extent.readable)
        return refusal(Unreadable);
    {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out.flush())
            return refusal(NoTemporaryFile);
    }
    const OpenWorkbook file(copy);
    if (file.status != FREEXL_OK)
        return refusal(Unreadable);
    if (file.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        return refusal("这个 .xls 文件设有密码：请在表格程序中去掉密码、另存后再打开。");
    XlsWorkbook workbook;
    workbook.system1904 = file.info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904;
    const unsigned sheets = file.info(FREEXL_BIFF_SHEET_COUNT);
    for (unsigned s = 0; s < sheets && s < MaxSheets; ++s) {
        if (freexl_select_active_worksheet(file.handle, static_cast<unsigned short>(s)) !=
            FREEXL_OK)
            continue;
        std::optional<std::vector<TableRow>> sheet = activeSheet(file.handle, maxRows);
        if (!sheet)
            return refusal(Unreadable);
        workbook.sheets.push_back(std::move(*sheet));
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
    for (const std::vector<TableRow> &sheet : workbook.sheets)
        putRows(wire, sheet);
    return wire.bytes;
}

std::optional<XlsWorkbook> decode(std::string bytes)
{
    ByteWire wire{std::move(bytes)};
    XlsWorkbook workbook;
    workbook.message = wire.takeText();
    workbook.system1904 = wire.take<bool>();
    for (auto sheets = wire.take<std::size_t>(); !wire.broken && sheets > 0; --sheets)
        workbook.sheets.push_back(takeRows(wire));
    if (wire.broken)
        return std::nullopt;
    return workbook;
}

} // namespace

// libfreexl can crash on a damaged workbook, so it reads in a child process.
XlsWorkbook readXlsWorkbook(const std::string &path, std::size_t maxRows)
{
    // Named here, so that the copy is removed even when the child is stopped.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return refusal(NoTemporaryFile);
    std::random_device random;
    const std::string copy =
        (folder / ("mivo-workbook-" + std::to_string(random()) + std::to_string(random()) + ".xls"))
            .string();
    const std::optional<std::string> bytes = runIsolated(
        [&] { return encode(readDirectly(path, copy, maxRows)); }, ReadingLimit, ReadingMemory);
    std::filesystem::remove(copy, error);
    std::optional<XlsWorkbook> workbook;
    if (bytes)
        workbook = decode(*bytes);
    if (!workbook)
        return refusal(Unreadable);
    return std::move(*workbook);
}

} // namespace Reconcile
