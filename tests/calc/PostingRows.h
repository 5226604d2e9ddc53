#pragma once

#include "contract/ContractSchedule.h"
#include "statement/BankStatement.h"

#include <gtest/gtest.h>

// What the contract engine posted, as the tests read it back.

// The instalment of `period`; a failure, and a blank posting, when there is none.
inline const Contract::Posting &instalmentOf(const Contract::Schedule &schedule, int period)
{
    for (const Contract::Posting &row : schedule.rows) {
        if (row.kind == Contract::Kind::Instalment && row.period == period)
            return row;
    }
    static const Contract::Posting none{};
    ADD_FAILURE() << "no instalment for period " << period;
    return none;
}

// A posting as a bank statement's row would show it.
inline Reconcile::StatementRow bankRow(const Contract::Posting &posting)
{
    using Reconcile::RowKind;
    Reconcile::StatementRow row;
    row.date = posting.date;
    row.kind = posting.kind == Contract::Kind::Prepayment ? RowKind::Prepayment
               : posting.kind == Contract::Kind::PayOff   ? RowKind::PayOff
                                                          : RowKind::Instalment;
    row.payment = posting.payment, row.principal = posting.principal;
    row.interest = posting.interest, row.balance = posting.balance;
    return row;
}
