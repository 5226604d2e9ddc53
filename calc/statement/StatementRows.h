#pragma once

#include "statement/BankStatement.h"
#include "statement/StatementColumns.h"
#include "statement/TextTable.h"

#include <optional>
#include <string>
#include <vector>

namespace Reconcile {

// More rows than a loan of 999 instalments with its prepayments could post.
inline constexpr std::size_t MaxStatementRows = 5000;

// The row among the first ones that names a date column and at least one
// other; nothing when there is none.
std::optional<std::size_t> headerRow(const std::vector<TableRow> &rows);

// The message for a table with no usable header: what is missing from the
// best row there is.
std::string headerProblem(const std::vector<TableRow> &rows);

// Reads the rows below the header. Blank rows, totals (合计), notes of one
// cell of text and repeated headers are passed over; any other row that
// cannot be read stops the reading with its message.
StatementReading readRows(const StatementColumns &columns, const std::vector<TableRow> &rows,
                          bool system1904 = false);

} // namespace Reconcile
