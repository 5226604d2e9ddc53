#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A statement laid out as rows of cells, before any cell is understood: text
// split by its separators, or a spreadsheet's cells.
namespace Reconcile {

struct Cell
{
    std::string text;
    std::optional<double> number; // a spreadsheet's numeric cell
};

struct TableRow
{
    int line = 0; // counted from 1
    std::vector<Cell> cells;
};

// How a line's cells are told apart: tabs (copied from a web page or a
// sheet), commas with CSV quoting, or runs of spaces (text aligned in columns).
enum class Separator
{
    Tab,
    Comma,
    Spaces
};

// The line starting at `pos`, which moves past its end (\n, \r\n or \r).
std::string_view nextLine(std::string_view text, std::size_t &pos);

// A line's cells, trimmed. With Separator::Spaces a lone currency sign or unit
// ("¥", "（元）") stays with its figure.
std::vector<Cell> splitLine(std::string_view line, Separator separator);

// A cell of space-aligned text, with the display columns it covers
// (CJK characters count two).
struct PlacedCell
{
    std::string text;
    int from = 0, to = 0;
};
std::vector<PlacedCell> placedCells(std::string_view line);

// Puts a space-aligned line's cells under the header's columns by where they
// stand, leaving blank the columns nothing stands under. Nothing when two
// cells fall under one column.
std::optional<std::vector<Cell>> alignUnder(const std::vector<PlacedCell> &header,
                                            const std::vector<PlacedCell> &line);

} // namespace Reconcile
