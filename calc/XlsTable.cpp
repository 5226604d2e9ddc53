#include "XlsTable.h"

#include <charconv>
#include <freexl.h>

namespace Reconcile {

namespace {

constexpr unsigned MaxSheets = 32;
constexpr unsigned short MaxColumns = 64;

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
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                value.type = FREEXL_CELL_NULL;
            row.cells.push_back(cellOf(value));
        }
        table.push_back(std::move(row));
    }
    return table;
}

} // namespace

XlsWorkbook readXlsWorkbook(const std::string &path, std::size_t maxRows)
{
    XlsWorkbook workbook;
    const OpenWorkbook file(path);
    if (file.status != FREEXL_OK) {
        workbook.message = "无法读取这个 .xls 文件（已损坏，或不是 Excel 97–2003 "
                           "工作簿）：请在表格程序中另存为 .xls 或 CSV 文件后再打开。";
        return workbook;
    }
    if (file.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED) {
        workbook.message = "这个 .xls 文件设有密码：请在表格程序中去掉密码、另存后再打开。";
        return workbook;
    }
    workbook.system1904 = file.info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904;
    const unsigned sheets = std::min(file.info(FREEXL_BIFF_SHEET_COUNT), MaxSheets);
    for (unsigned s = 0; s < sheets; ++s) {
        if (freexl_select_active_worksheet(file.handle, static_cast<unsigned short>(s)) ==
            FREEXL_OK)
            workbook.sheets.push_back(activeSheet(file.handle, maxRows));
    }
    return workbook;
}

} // namespace Reconcile
