#pragma once

#include "XlsxTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reading of an .xlsx workbook itself, with libzip and pugixml: part of
// the documents module, which the program loads on the first workbook or PDF.
namespace Reconcile {

// What the reading asks of the statement reader, which the module does not hold.
struct XlsxParserHelp
{
    // Whether a sheet's rows hold a statement's header.
    bool (*isStatement)(const std::vector<TableRow> &rows) = nullptr;
    // A day number in the workbook's date system as the date's text, or
    // nothing when it is no date a statement holds.
    std::optional<std::string> (*dateText)(double serial, bool system1904) = nullptr;
};

// As readXlsxSheetInPlace, in the calling process.
XlsxSheetCells parseXlsxSheet(std::string_view bytes, const XlsxLimits &limits,
                              const XlsxParserHelp &help);

} // namespace Reconcile
