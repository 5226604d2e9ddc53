#pragma once

#include "statement/TextTable.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Reconcile {

enum class Column
{
    Date,
    Payment,
    Principal,
    Interest,
    Balance,
    Summary
};
inline constexpr std::size_t ColumnCount = 6;

// Where a statement's columns stand, found from its header row by the names
// banks give them.
struct StatementColumns
{
    std::array<std::optional<std::size_t>, ColumnCount> index; // by Column
    std::array<std::string, ColumnCount> title; // as the header writes it, without its unit

    const std::optional<std::size_t> &operator[](Column column) const
    {
        return index[static_cast<std::size_t>(column)];
    }
    // How many of the columns were found.
    int found() const;
};

// Which column a header cell names: "还款日期", " 应还金额（元） ", "归还利息(元)"…
std::optional<Column> columnNamed(std::string_view title);

// The columns a row names; the first of two that name one column wins.
StatementColumns columnsOf(const std::vector<Cell> &cells);

} // namespace Reconcile
