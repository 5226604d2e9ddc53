#pragma once

#include "BankStatement.h"
#include "StatementRows.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

// What every reading must hold, whatever it was given: a whole statement or
// a message, never both; and every row used adds up.
inline void checkReading(const Reconcile::StatementReading &reading)
{
    const auto fail = [](const char *what) {
        std::fprintf(stderr, "statement check failed: %s\n", what);
        std::abort();
    };
    if (reading.statement.has_value() == !reading.message.empty())
        fail("a statement and a message, or neither");
    if (!reading.statement)
        return;
    const std::vector<Reconcile::StatementRow> &rows = reading.statement->rows;
    if (rows.empty() || rows.size() > Reconcile::MaxStatementRows)
        fail("no rows, or more than a statement holds");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Reconcile::StatementRow &row = rows[i];
        if (i > 0 && row.date < rows[i - 1].date)
            fail("rows out of date order");
        for (const auto &figure : {row.payment, row.principal, row.interest, row.balance}) {
            if (figure && *figure < 0)
                fail("a negative figure used");
        }
        if (row.payment && row.principal && row.interest &&
            *row.payment != *row.principal + *row.interest)
            fail("a row used whose 月供 is not 本金 + 利息");
    }
}

// The most a reading child may grow beyond what it shares with this process.
inline void checkChildMemory(long allowedBytes)
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    if ((children.ru_maxrss - self.ru_maxrss) * 1024L > allowedBytes) {
        std::fprintf(stderr, "a reading child grew to %ld KB (this process: %ld KB)\n",
                     children.ru_maxrss, self.ru_maxrss);
        std::abort();
    }
}
