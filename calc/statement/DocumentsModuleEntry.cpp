// The documents module's entries: all it exports.
#include "statement/DocumentsModule.h"
#include "statement/PdfParser.h"
#include "statement/XlsxParser.h"

#include <type_traits>

// C linkage keeps the exported name unmangled, so that dlsym finds it by XlsxEntryName. The result
// is assigned to the caller's object.
extern "C" __attribute__((visibility("default"))) void
mivo_parse_xlsx(const std::string_view *bytes, const Reconcile::XlsxLimits *limits,
                const Reconcile::XlsxParserHelp *help, Reconcile::XlsxSheetCells *sheet)
{
    *sheet = Reconcile::parseXlsxSheet(*bytes, *limits, *help);
}

extern "C" __attribute__((visibility("default"))) void
mivo_parse_pdf(const std::string_view *bytes, const Reconcile::PdfLimits *limits,
               Reconcile::PdfWords *words)
{
    *words = Reconcile::parsePdfWords(*bytes, *limits);
}

// dlsym gives an untyped pointer that the loader casts; these checks stop the build when an
// entry's signature departs from that cast.
static_assert(std::is_same_v<decltype(&mivo_parse_xlsx), DocumentsModule::ParseXlsx>);
static_assert(std::is_same_v<decltype(&mivo_parse_pdf), DocumentsModule::ParsePdf>);
