/*
 * Cuts text into lines and lines into cells, by tabs, by commas with quoting, or by blanks. For
 * blank-aligned text placedCells also records the display columns each cell covers, and alignUnder
 * uses these to put a line's cells under the header's titles. Cells made here carry text only,
 * with no number set.
 */
#include "statement/TextTable.h"

#include "base/NumberText.h"
#include "base/Utf8.h"

#include <algorithm>

namespace Reconcile {

namespace {

Cell trimmedCell(std::string_view text)
{
    return Cell{std::string(TrimBlanks(text)), {}};
}

// One CSV field from `pos`, which ends past the comma after it. A field
// written ="..." (a sheet's way of keeping digits as text) counts as quoted.
Cell csvField(std::string_view line, std::size_t &pos)
{
    std::size_t start = pos;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    if (start + 1 < line.size() && line[start] == '=' && line[start + 1] == '"')
        ++start;
    if (start >= line.size() || line[start] != '"') {
        const std::size_t comma = line.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        // With no comma left, pos ends one past the line's size, which is what stops the loop in
        // splitLine.
        pos = end + 1;
        return trimmedCell(line.substr(start, end - start));
    }
    std::string text;
    std::size_t i = start + 1;
    for (; i < line.size(); ++i) {
        if (line[i] != '"') {
            // Commas inside the quotes are plain text: “"3,497.46",5” gives 3,497.46 and then 5. A
            // doubled quote stands for one quote.
            text += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            ++i;
        } else {
            break;
        }
    }
    // Anything between the closing quote and the comma is kept, as sheets do.
    const std::size_t comma = i < line.size() ? line.find(',', i) : std::string_view::npos;
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    if (i + 1 < end)
        text.append(line.substr(i + 1, end - i - 1));
    pos = end + 1;
    return trimmedCell(text);
}

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// A lone sign or unit that belongs to the figure beside it.
bool isCurrencySign(std::string_view text)
{
    return text == "¥" || text == "￥" || text == "RMB" || text == "CNY";
}

bool isUnit(std::string_view text)
{
    return text == "元" || text == "(元)" || text == "（元）" || text == "(人民币)" ||
           text == "（人民币）";
}

void glueSignsAndUnits(std::vector<PlacedCell> &cells)
{
    std::vector<PlacedCell> glued;
    glued.reserve(cells.size());
    bool joinNext = false;
    for (PlacedCell &cell : cells) {
        // “¥”, “3,497.46” and “元” become one cell “¥3,497.46元”, which covers the columns of all
        // three. A unit that opens a line has nothing before it and stays a cell.
        if (!glued.empty() && (joinNext || isUnit(cell.text))) {
            glued.back().text += cell.text;
            glued.back().to = cell.to;
        } else {
            glued.push_back(std::move(cell));
        }
        // Looks at the whole glued text, so a sign that already has its figure does not draw in
        // the next cell.
        joinNext = isCurrencySign(glued.back().text);
    }
    cells = std::move(glued);
}

} // namespace

std::string_view nextLine(std::string_view text, std::size_t &pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r')
        ++pos;
    const std::string_view line = text.substr(start, pos - start);
    // Moves past the line end, taking \r\n as one. At the end of the text pos stays put and the
    // line is empty, so a caller has to stop by comparing pos with the size.
    if (pos < text.size() && text[pos++] == '\r' && pos < text.size() && text[pos] == '\n')
        ++pos;
    return line;
}

std::vector<Cell> splitLine(std::string_view line, Separator separator)
{
    std::vector<Cell> cells;
    if (separator != Separator::Spaces)
        cells.reserve(1 + static_cast<std::size_t>(std::count(
                              line.begin(), line.end(), separator == Separator::Tab ? '\t' : ',')));
    if (separator == Separator::Tab) {
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos;
             start = tab + 1)
            cells.push_back(trimmedCell(line.substr(start, tab - start)));
        cells.push_back(trimmedCell(line.substr(start)));
    } else if (separator == Separator::Comma) {
        std::size_t pos = 0;
        // Includes pos equal to the size, so that “a,” gives a second, blank cell, and an empty
        // line gives one.
        while (pos <= line.size())
            cells.push_back(csvField(line, pos));
    } else {
        for (PlacedCell &placed : placedCells(line))
            cells.push_back(Cell{std::move(placed.text), {}});
    }
    return cells;
}

std::vector<PlacedCell> placedCells(std::string_view line)
{
    std::vector<PlacedCell> cells;
    std::size_t pos = 0;
    int column = 0;
    bool inCell = false;
    while (pos < line.size()) {
        const std::size_t start = pos;
        // Moves pos past one whole character, so the bytes from start to pos are copied without
        // splitting it.
        const char32_t c = Utf8::next(line, pos);
        const int width = Utf8::displayWidth(c);
        if (isSpace(c)) {
            inCell = false;
        } else if (!inCell) {
            cells.push_back(
                PlacedCell{std::string(line.substr(start, pos - start)), column, column + width});
            inCell = true;
        } else {
            cells.back().text.append(line.substr(start, pos - start));
            cells.back().to = column + width;
        }
        // Blanks advance the column too: in “日期    月供”, with four spaces between, the titles cover
        // 0 to 4 and 8 to 12, the end not included.
        column += width;
    }
    glueSignsAndUnits(cells);
    return cells;
}

std::optional<std::vector<Cell>> alignUnder(const std::vector<PlacedCell> &header,
                                            const std::vector<PlacedCell> &line)
{
    std::vector<Cell> cells(header.size());
    if (header.empty())
        return cells;
    // A column reaches halfway into the gaps on either side of its title, so
    // figures aligned left, right or centred all land under it.
    std::vector<int> bounds(header.size() + 1);
    bounds.front() = -1'000'000'000;
    bounds.back() = 1'000'000'000;
    // With 日期 at 0 to 4 and 月供 at 12 to 16, the border is at 8. The far outer bounds let cells
    // beyond the first or last title still fall under it.
    for (std::size_t i = 1; i < header.size(); ++i)
        bounds[i] = (header[i - 1].to + header[i].from) / 2;
    std::vector<bool> taken(header.size(), false);
    for (const PlacedCell &cell : line) {
        std::size_t best = 0;
        int bestOverlap = -1;
        for (std::size_t i = 0; i < header.size(); ++i) {
            // The widest overlap wins, and the left column on a tie. With that border at 8, a
            // figure at 7 to 15 overlaps the first column by 1 and the second by 7, so it goes
            // under 月供.
            const int overlap = std::min(cell.to, bounds[i + 1]) - std::max(cell.from, bounds[i]);
            if (overlap > bestOverlap)
                best = i, bestOverlap = overlap;
        }
        if (taken[best])
            return std::nullopt;
        taken[best] = true;
        cells[best].text = cell.text;
    }
    return cells;
}

} // namespace Reconcile
