#pragma once

#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// A statement's rows as the reading tests expect them.

// One row; -1 stands for "no figure".
struct ExpectedRow
{
    Reconcile::Date date;
    Reconcile::RowKind kind;
    Reconcile::Cents payment, principal, interest, balance;
};

inline std::optional<Reconcile::Cents> ExpectedFigure(Reconcile::Cents cents)
{
    return cents < 0 ? std::nullopt : std::optional<Reconcile::Cents>(cents);
}

// The reading gave a statement, and its rows are these, figure by figure.
inline void ExpectRows(const Reconcile::StatementReading &reading,
                       const std::vector<ExpectedRow> &expected)
{
    ASSERT_TRUE(reading.statement) << reading.message;
    const std::vector<Reconcile::StatementRow> &rows = reading.statement->rows;
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i].date, expected[i].date);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].payment, ExpectedFigure(expected[i].payment));
        EXPECT_EQ(rows[i].principal, ExpectedFigure(expected[i].principal));
        EXPECT_EQ(rows[i].interest, ExpectedFigure(expected[i].interest));
        EXPECT_EQ(rows[i].balance, ExpectedFigure(expected[i].balance));
    }
}
