#pragma once

#include "statement/PdfTable.h"

#include <string_view>

// The reading of a PDF's words itself, with poppler: part of the documents
// module, which the program loads on the first workbook or PDF.
namespace Reconcile {

// As readPdfWordsInPlace, in the calling process.
PdfWords parsePdfWords(std::string_view bytes, const PdfLimits &limits);

} // namespace Reconcile
