#pragma once

#include "contract/ContractSchedule.h"

#include <QString>

// A customer's statement as the planner's tests paste it: a tab-separated
// table the way a bank's web page copies it, built from what the contract
// engine posts for the loan the tests start from.

// 900 000 (or `principal`) at 5.63 % over 360 months, lent 27 July 2021 and
// first due 27 August 2021.
Contract::Loan StatementLoan(Contract::Cents principal = 90000000);

// The table's header: 还款日期, 应还金额, 归还本金, 归还利息, 剩余本金.
QString PastedStatementHeader();

// A figure as the table shows it: "5183.75", no thousands separators.
QString PastedFigure(Contract::Cents cents);

// One posting as a row of the table, its line end included.
QString PastedStatementRow(const Contract::Posting &posting);
