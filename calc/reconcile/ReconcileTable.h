#pragma once

#include "base/ScheduleTable.h"
#include "reconcile/Reconciliation.h"

#include <string>
#include <string_view>
#include <vector>

// A reconciliation as the table its grid shows and its exports write: per
// row the date and kind, the bank's and the contract's 月供, 本金, 利息 and
// 余额 side by side, and the differences in words; the summary line is the
// table's last input line.
ScheduleTable MakeReconcileTable(std::string title, std::vector<TableInput> inputs,
                                 const Reconcile::Reconciliation &reconciliation,
                                 std::string_view decimalSeparator);

// The table's columns of row `row`'s figure `field`: the bank's, then the
// contract's.
int ReconcileBankColumn(Reconcile::Field field);
int ReconcileContractColumn(Reconcile::Field field);

// "月供 +0.04；余额 −0.02" (bank − contract), or "一致", or which side lacks
// the row.
std::string DifferenceText(const Reconcile::ReconciledRow &row);
