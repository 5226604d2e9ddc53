#pragma once

#include <cstddef>
#include <string>

// An Excel 97–2003 workbook's sheets as big as the cells they hold. Each
// worksheet declares its size (its DIMENSION record), and a reader that
// makes room for the declared size costs gigabytes on a small file that
// declares 65 536 × 256 cells and holds a few. Here the declared sizes are
// set to the cells present, before any reader sees the file.
namespace Reconcile {

struct XlsLimits
{
    std::size_t sheets = 32;       // worksheets in the workbook
    std::size_t rows = 20000;      // rows of one worksheet, counted to its last cell
    std::size_t columns = 64;      // columns of one worksheet, counted to its last cell
    std::size_t cells = 1'000'000; // rows × columns of all worksheets together
};

struct XlsExtent
{
    bool readable = false; // the container and its workbook stream could be walked
    std::string problem;   // "表格过大…" past a limit; empty otherwise
};

// Rewrites `bytes` (a whole .xls file) in place so that each worksheet
// declares exactly the rows and columns its cells take. Nothing is changed
// when the workbook goes past `limits` or cannot be walked.
XlsExtent fitDeclaredSizes(std::string &bytes, const XlsLimits &limits);

} // namespace Reconcile
