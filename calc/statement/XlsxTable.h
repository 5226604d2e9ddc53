#pragma once

#include "statement/TextTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Reconcile {

// How much of a workbook is read at most. Only what is present counts: a
// sheet that declares a million rows and holds ten costs ten.
struct XlsxLimits
{
    std::size_t sheets = 32;           // looked through for the statement
    std::size_t rows = 20000;          // holding a value, in one sheet
    std::size_t columns = 64;          // a value further right is too far
    std::size_t cells = 1 << 18;       // in one sheet's rows, blanks left of a value included
    std::size_t partBytes = 16 << 20;  // one part of the archive, unpacked
    std::size_t totalBytes = 64 << 20; // all parts read, unpacked
    std::size_t marks = 1 << 19;       // XML tags, or attributes, in one part
};

// The sheet of an Excel 2007+ workbook (.xlsx) that holds the statement.
struct XlsxSheetCells
{
    std::vector<TableRow> rows; // rows with a value, `line` the sheet's row number
    bool system1904 = false;    // day numbers count from 1904
    std::string message;        // why it could not be read; empty when it was
};

// Reads, in a child process bounded in time and memory, the first sheet (in
// the workbook's order) with a statement's header among its first rows, or
// the first sheet when none has one. Shared and inline strings become text;
// numbers keep their value, and those the sheet formats as dates become the
// date's text ("2021-08-27").
XlsxSheetCells readXlsxSheet(std::string_view bytes, const XlsxLimits &limits = {});

// The same in the calling process, for a caller that is its own child.
XlsxSheetCells readXlsxSheetInPlace(std::string_view bytes, const XlsxLimits &limits = {});

// What the reading asks of the statement reader, which the module does not hold.
struct XlsxParserHelp
{
    // Whether a sheet's rows hold a statement's header.
    bool (*isStatement)(const std::vector<TableRow> &rows) = nullptr;
    // A day number in the workbook's date system as the date's text, or
    // nothing when it is no date a statement holds.
    std::optional<std::string> (*dateText)(double serial, bool system1904) = nullptr;
};

} // namespace Reconcile
