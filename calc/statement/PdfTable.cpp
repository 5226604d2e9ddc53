#include "statement/PdfTable.h"

#include "statement/ByteWire.h"
#include "statement/DocumentsModule.h"
#include "statement/IsolatedRun.h"
#include "statement/MemoryCeiling.h"
#include "statement/StatementColumns.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace Reconcile {

namespace {

constexpr std::chrono::milliseconds ReadingLimit{5000};
// Above what the child holds before it reads: poppler's document and one
// page's text at a time, with room to spare.
constexpr std::size_t MemoryAllowance = std::size_t{384} << 20;
constexpr std::size_t HeaderSearchLines = 100;

const char *const Unreadable = "无法读取这个 PDF 文件（已损坏，或不是 PDF 文件）：请向银行重新下载"
                               "还款明细后再打开。";

std::string encode(const PdfWords &words)
{
    ByteWire wire;
    wire.put(words.message);
    wire.put(words.pages.size());
    for (const PdfPageWords &page : words.pages) {
        wire.put(page.size());
        for (const PdfWord &word : page) {
            wire.put(word.text);
            wire.put(word.left), wire.put(word.top), wire.put(word.right), wire.put(word.bottom);
        }
    }
    return wire.bytes;
}

std::optional<PdfWords> decode(std::string bytes)
{
    ByteWire wire{std::move(bytes)};
    PdfWords words;
    words.message = wire.takeText();
    for (auto pages = wire.take<std::size_t>(); !wire.broken && pages > 0; --pages) {
        PdfPageWords &page = words.pages.emplace_back();
        for (auto count = wire.take<std::size_t>(); !wire.broken && count > 0; --count) {
            PdfWord &word = page.emplace_back();
            word.text = wire.takeText();
            word.left = wire.take<double>(), word.top = wire.take<double>();
            word.right = wire.take<double>(), word.bottom = wire.take<double>();
        }
    }
    if (wire.broken)
        return std::nullopt;
    return words;
}

// Words side by side, left to right, and the cells they make.
struct Line
{
    std::vector<const PdfWord *> words;
    double top = 0, bottom = 0;
};

struct PlacedText
{
    std::string text;
    double left = 0, right = 0;
};

double height(const PdfWord &word)
{
    return std::max(0.0, word.bottom - word.top);
}

// Words go on one line while their middles fall within the line's height:
// a line's Chinese and its digits stand a little higher or lower, never
// half a line.
std::vector<Line> linesOf(const PdfPageWords &words)
{
    std::vector<const PdfWord *> order;
    order.reserve(words.size());
    for (const PdfWord &word : words)
        order.push_back(&word);
    const auto middle = [](const PdfWord *word) { return (word->top + word->bottom) / 2; };
    std::stable_sort(order.begin(), order.end(),
                     [&](const PdfWord *a, const PdfWord *b) { return middle(a) < middle(b); });
    std::vector<Line> lines;
    for (const PdfWord *word : order) {
        if (lines.empty() || middle(word) > lines.back().bottom) {
            lines.push_back(Line{{word}, word->top, word->bottom});
            continue;
        }
        lines.back().words.push_back(word);
    }
    for (Line &line : lines)
        std::stable_sort(line.words.begin(), line.words.end(),
                         [](const PdfWord *a, const PdfWord *b) { return a->left < b->left; });
    return lines;
}

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Words closer than three quarters of their height (a space, in the fonts
// statements are printed in) are one cell: "2021-08-27 10:00", "¥ 5,183.75".
// A space stays only between two ASCII words; Chinese text spaced out
// ("剩余 本金") is one word again.
std::vector<PlacedText> cellsOf(const Line &line)
{
    std::vector<PlacedText> cells;
    const PdfWord *previous = nullptr;
    for (const PdfWord *word : line.words) {
        const double gap = previous ? word->left - previous->right : 0;
        const double space =
            0.75 * std::min(height(*word), previous ? height(*previous) : height(*word));
        if (previous && gap < space) {
            PlacedText &cell = cells.back();
            if (gap > 0.15 * space && isAscii(cell.text.back()) && isAscii(word->text.front()))
                cell.text += ' ';
            cell.text += word->text;
            cell.right = std::max(cell.right, word->right);
        } else {
            cells.push_back(PlacedText{word->text, word->left, word->right});
        }
        previous = word;
    }
    return cells;
}

std::vector<Cell> plainCells(const std::vector<PlacedText> &placed)
{
    std::vector<Cell> cells;
    cells.reserve(placed.size());
    for (const PlacedText &cell : placed)
        cells.push_back(Cell{cell.text, {}});
    return cells;
}

bool isHeader(const std::vector<Cell> &cells)
{
    const StatementColumns columns = columnsOf(cells);
    return columns[Column::Date] && columns.found() >= 2;
}

// The boundaries between a header's columns: halfway between their titles.
std::vector<double> boundsOf(const std::vector<PlacedText> &header)
{
    std::vector<double> bounds(header.size() + 1);
    bounds.front() = -std::numeric_limits<double>::infinity();
    bounds.back() = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < header.size(); ++i)
        bounds[i] = (header[i - 1].right + header[i].left) / 2;
    return bounds;
}

std::vector<Cell> underColumns(const std::vector<PlacedText> &cells,
                               const std::vector<double> &bounds)
{
    std::vector<Cell> row(bounds.size() - 1);
    for (const PlacedText &cell : cells) {
        std::size_t best = 0;
        double bestOverlap = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            // A cell narrower than a gap still goes under the nearest column.
            const double overlap =
                std::min(cell.right, bounds[i + 1]) - std::max(cell.left, bounds[i]);
            if (overlap > bestOverlap)
                best = i, bestOverlap = overlap;
        }
        std::string &text = row[best].text;
        text += (text.empty() ? "" : " ") + cell.text;
    }
    return row;
}

} // namespace

PdfWords readPdfWordsInPlace(std::string_view bytes, const PdfLimits &limits)
{
    const DocumentsModule &module = documentsModule();
    if (!module.parsePdf)
        return PdfWords{{}, module.problem};
    PdfWords words;
    module.parsePdf(&bytes, &limits, &words);
    return words;
}

// poppler sees the file first in a child process, which may crash or run
// out of its memory without harm to the window. The module is loaded here,
// once, so that each child finds it loaded.
PdfWords readPdfWords(std::string_view bytes, const PdfLimits &limits)
{
    if (const DocumentsModule &module = documentsModule(); !module.parsePdf)
        return PdfWords{{}, module.problem};
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> reply = runIsolated(
        [&] {
            limitMemoryGrowth(MemoryAllowance);
            return encode(readPdfWordsInPlace(bytes, limits));
        },
        ReadingLimit);
    std::optional<PdfWords> words;
    if (reply)
        words = decode(*reply);
    if (!words)
        return PdfWords{{},
                        std::chrono::steady_clock::now() - started >= ReadingLimit
                            ? "读取这个 PDF 文件超过了 5 秒：请向银行索取 CSV 或 Excel 格式的"
                              "还款明细。"
                            : Unreadable};
    return std::move(*words);
}

PdfTable tableOfWords(const std::vector<PdfPageWords> &pages)
{
    PdfTable table;
    std::optional<StatementColumns> columns; // as the first header names them
    std::vector<double> bounds;              // of the header last seen
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<Line> lines = linesOf(pages[p]);
        const std::size_t firstLine = table.places.size();
        std::vector<std::vector<PlacedText>> cells;
        std::vector<bool> headers;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            table.places.push_back(PdfLinePlace{static_cast<int>(p + 1), static_cast<int>(i + 1)});
            cells.push_back(cellsOf(lines[i]));
            headers.push_back(isHeader(plainCells(cells.back())));
        }
        // Above the page's first header stands its head; a page without one
        // goes on under the header before.
        const auto first = std::find(headers.begin(), headers.end(), true);
        for (auto i =
                 static_cast<std::size_t>(first == headers.end() ? 0 : first - headers.begin());
             i < cells.size(); ++i) {
            if (!headers[i]) {
                if (!bounds.empty())
                    table.rows.push_back(TableRow{static_cast<int>(firstLine + i + 1),
                                                  underColumns(cells[i], bounds)});
                continue;
            }
            // Another table's rows would stand under this table's titles
            // by their places and be read as its figures.
            const std::vector<Cell> plain = plainCells(cells[i]);
            const StatementColumns named = columnsOf(plain);
            if (columns && (named.index != columns->index || plain.size() != bounds.size() - 1)) {
                table.problem = "第 " + std::to_string(p + 1) + " 页第 " + std::to_string(i + 1) +
                                " 行的表头与前面的不同：这份 PDF 中有不止一张表格，请只留下还款明细"
                                "（或向银行索取 CSV、Excel 文件）后再打开。";
                return table;
            }
            if (!columns) {
                columns = named;
                table.rows.push_back(TableRow{static_cast<int>(firstLine + i + 1), plain});
            }
            bounds = boundsOf(cells[i]);
        }
    }
    return table;
}

std::vector<TableRow> linesOfWords(const std::vector<PdfPageWords> &pages)
{
    std::vector<TableRow> rows;
    for (const PdfPageWords &page : pages) {
        for (const Line &line : linesOf(page)) {
            if (rows.size() == HeaderSearchLines)
                return rows;
            rows.push_back(TableRow{static_cast<int>(rows.size() + 1), plainCells(cellsOf(line))});
        }
    }
    return rows;
}

} // namespace Reconcile
