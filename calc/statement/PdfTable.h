#pragma once

#include "statement/TextTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Reconcile {

// A word on a PDF page as its text layer places it, in points from the
// page's top left corner.
struct PdfWord
{
    std::string text; // UTF-8
    double left = 0, top = 0, right = 0, bottom = 0;
};

using PdfPageWords = std::vector<PdfWord>;

struct PdfLimits
{
    std::size_t pages = 200;    // more than a 999-month loan's statement takes
    std::size_t words = 400000; // in all pages
};

struct PdfWords
{
    std::vector<PdfPageWords> pages;
    std::string message; // why the words could not be read; empty when they were
};

// The words of every page, read by poppler in a child process bounded in time
// and memory. A document whose pages hold no word at all (a scan) is refused
// with a message saying so, as are a locked or damaged one.
PdfWords readPdfWords(std::string_view bytes, const PdfLimits &limits = {});

// The same in the calling process, for a caller that is its own child.
PdfWords readPdfWordsInPlace(std::string_view bytes, const PdfLimits &limits = {});

// Where a line of the rebuilt table stood, both counted from 1.
struct PdfLinePlace
{
    int page = 0, line = 0;
};

// A statement's table rebuilt from its words. Words whose heights overlap
// form a line; words closer than a space's width or so form one cell. The
// first line naming a date column and another is the header; on every page
// the lines above its own header (the page's title and head) are left out,
// and the lines below it are put under the header's columns by where they
// stand: a column reaches halfway to its neighbours' titles, so figures
// aligned left, right or centred land under their title. Cells that fall
// under one column are joined with a space. A page without a header goes on
// under the last one; a header again (the same columns) moves the columns
// to where it stands.
struct PdfTable
{
    std::vector<TableRow> rows;       // the header first; a row's `line` indexes `places` from 1
    std::vector<PdfLinePlace> places; // of every line of the document
    // A header naming other columns than the first: a second table, whose
    // figures are not to be read under the first one's titles.
    std::string problem;
};
PdfTable tableOfWords(const std::vector<PdfPageWords> &pages);

// The lines of the first pages as cells, for saying what a document without
// a header lacks.
std::vector<TableRow> linesOfWords(const std::vector<PdfPageWords> &pages);

} // namespace Reconcile
