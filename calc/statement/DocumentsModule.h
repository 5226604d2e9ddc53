#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Reconcile {
struct PdfLimits;
struct PdfWords;
struct XlsxLimits;
struct XlsxParserHelp;
struct XlsxSheetCells;
} // namespace Reconcile

// The readers of .xlsx workbooks and PDFs are a module of their own,
// mivo-documents.so, with libzip, pugixml and poppler (and the libraries
// poppler brings, NSS among them) under it: it is loaded on the first
// workbook or PDF the clerk opens, not at every start. The reading children
// forked after that find it loaded.
struct DocumentsModule
{
    using ParseXlsx = void (*)(const std::string_view *bytes, const Reconcile::XlsxLimits *limits,
                               const Reconcile::XlsxParserHelp *help,
                               Reconcile::XlsxSheetCells *sheet);
    using ParsePdf = void (*)(const std::string_view *bytes, const Reconcile::PdfLimits *limits,
                              Reconcile::PdfWords *words);

    ParseXlsx parseXlsx = nullptr;
    ParsePdf parsePdf = nullptr;
    std::string problem; // why it could not be loaded, in words for the window

    // The names the module's entries are exported under.
    static constexpr const char *XlsxEntryName = "mivo_parse_xlsx";
    static constexpr const char *PdfEntryName = "mivo_parse_pdf";
};

// Where the module is looked for: where it is installed beside the program,
// then, for a program run from the build tree, where it is built.
std::vector<std::filesystem::path> documentsModulePaths();

// The entries of the first of `paths` that loads with both, or the problem.
DocumentsModule loadDocumentsModule(const std::vector<std::filesystem::path> &paths);

// The module from documentsModulePaths(), loaded once; a failed load is tried
// again the next time.
const DocumentsModule &documentsModule();
