#pragma once

#include "statement/XlsxTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reading of an .xlsx workbook itself, with libzip and pugixml: part of
// the documents module, which the program loads on the first workbook or PDF.
namespace Reconcile {

// As readXlsxSheetInPlace, in the calling process.
XlsxSheetCells parseXlsxSheet(std::string_view bytes, const XlsxLimits &limits,
                              const XlsxParserHelp &help);

} // namespace Reconcile
