#pragma once

#include "base/Cents.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A customer's bank statement (还款明细) as read from a paste or a file.
namespace Reconcile {

using ::Cents;
using Date = std::chrono::year_month_day;

enum class RowKind
{
    Instalment,
    Prepayment,
    PayOff
}; // 月供 / 提前还款 / 结清

struct StatementRow
{
    int line = 0; // where it stood: the text's line, or the sheet's row, counted from 1
    Date date;
    RowKind kind = RowKind::Instalment;
    // Each figure as the bank shows it; nothing where its column is missing
    // or its cell is blank.
    std::optional<Cents> payment, principal, interest, balance;
    std::string summary; // 摘要 / 交易类型, as written
};

struct BankStatement
{
    std::vector<StatementRow> rows; // in date order
};

// Either a whole statement or, for the window, the first problem in words
// (UTF-8) naming the line and the field; never a statement read in part.
struct StatementReading
{
    std::optional<BankStatement> statement;
    std::string message;
};

} // namespace Reconcile
