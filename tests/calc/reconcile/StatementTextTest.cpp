/*
 * Checks that a bank statement written as text by statementText survives being read back by
 * readStatementText. One statement with instalments, prepayments and a pay-off goes through both
 * functions, and the rows are then compared field by field. The text itself is checked only at its
 * heading and at one row with a missing figure.
 */
#include "reconcile/StatementText.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

using namespace Reconcile;
using namespace std::chrono;

namespace {

// Amounts are in cents, so 518375 is written as 5183.75. An unset optional is a figure the bank
// left out, which differs from a figure of 0.
StatementRow row(Date date, RowKind kind, std::optional<Cents> payment,
                 std::optional<Cents> principal, std::optional<Cents> interest,
                 std::optional<Cents> balance, std::string summary = {})
{
    StatementRow r;
    r.date = date;
    r.kind = kind;
    r.payment = payment, r.principal = principal, r.interest = interest, r.balance = balance;
    r.summary = std::move(summary);
    return r;
}

// What a file held, shown in the box, reads back as the same rows: dates,
// every figure the bank shows and none it does not, and each row's kind.
TEST(StatementTextTest, ReadsBackAsTheSameStatement)
{
    BankStatement statement;
    statement.rows = {
        row(2021y / 8 / 27, RowKind::Instalment, 518375, 96125, 422250, 89903875, "正常还款"),
        row(2021y / 9 / 10, RowKind::Prepayment, 5000000, 5000000, 0, 84903875),
        row(2021y / 9 / 27, RowKind::Instalment, 518375, 120000, std::nullopt, 84783875),
        row(2021y / 10 / 27, RowKind::Prepayment, 3, 3, 0, 84783872, "部分提前还款"),
        row(2021y / 11 / 2, RowKind::PayOff, 84800000, 84783872, 16128, 0),
    };
    const std::string text = statementText(statement);
    EXPECT_EQ(text.substr(0, text.find('\n')), "还款日期\t月供\t本金\t利息\t剩余本金\t摘要");
    // The missing interest leaves an empty field between its tabs, so the balance keeps its
    // column.
    EXPECT_NE(text.find("\n2021-09-27\t5183.75\t1200.00\t\t847838.75\t\n"), std::string::npos)
        << text;

    const StatementReading reading = readStatementText(text);
    ASSERT_TRUE(reading.statement) << reading.message;
    ASSERT_EQ(reading.statement->rows.size(), statement.rows.size());
    for (std::size_t r = 0; r < statement.rows.size(); ++r) {
        const StatementRow &was = statement.rows[r], &read = reading.statement->rows[r];
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(read.date, was.date);
        EXPECT_EQ(read.payment, was.payment);
        EXPECT_EQ(read.principal, was.principal);
        EXPECT_EQ(read.interest, was.interest);
        EXPECT_EQ(read.balance, was.balance);
        EXPECT_EQ(read.kind, was.kind);
        // A prepayment or pay-off without a summary comes back with one; a plain instalment stays
        // empty.
        EXPECT_EQ(read.summary.empty(), was.summary.empty() && was.kind == RowKind::Instalment);
    }
}

} // namespace
