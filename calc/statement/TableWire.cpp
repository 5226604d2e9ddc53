/*
 * Writes rows of cells to a byte wire and reads them back, each list led by its count; both
 * functions must keep the same order and types of fields.
 */
#include "statement/TableWire.h"

namespace Reconcile {

void putRows(ByteWire &wire, const std::vector<TableRow> &rows)
{
    wire.put(rows.size());
    for (const TableRow &row : rows) {
        wire.put(row.line);
        wire.put(row.cells.size());
        for (const Cell &cell : row.cells) {
            wire.put(cell.text);
            wire.put(cell.number.has_value());
            // Written even for a cell without a number, so that every cell has the same fields to
            // take.
            wire.put(cell.number.value_or(0.0));
        }
    }
}

std::vector<TableRow> takeRows(ByteWire &wire)
{
    std::vector<TableRow> rows;
    // A broken wire ends both loops whatever the count says, and the last row may then be
    // incomplete.
    for (auto count = wire.take<std::size_t>(); !wire.broken && count > 0; --count) {
        TableRow &row = rows.emplace_back();
        row.line = wire.take<int>();
        for (auto cells = wire.take<std::size_t>(); !wire.broken && cells > 0; --cells) {
            Cell &cell = row.cells.emplace_back();
            cell.text = wire.takeText();
            const bool isNumber = wire.take<bool>();
            const auto number = wire.take<double>();
            if (isNumber)
                cell.number = number;
        }
    }
    return rows;
}

} // namespace Reconcile
