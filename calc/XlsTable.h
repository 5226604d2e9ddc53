#pragma once

#include "TextTable.h"

#include <string>
#include <vector>

namespace Reconcile {

// An Excel 97–2003 workbook's sheets as rows of cells, read by libfreexl.
struct XlsWorkbook
{
    std::vector<std::vector<TableRow>> sheets;
    bool system1904 = false; // day numbers count from 1904 (old Mac workbooks)
    std::string message;     // why it could not be read; empty when it was
};

// Opens the .xls file at `path` (UTF-8). A sheet with cells past `maxRows`
// rows or 64 columns, more than 32 sheets or more than a million cells in
// all give a "表格过大" message; cells become text, and numbers keep their value too.
// Empty rows are left out, and each row ends at its last cell.
XlsWorkbook readXlsWorkbook(const std::string &path, std::size_t maxRows);

} // namespace Reconcile
