#pragma once

#include "statement/BankStatement.h"

#include <string>

namespace Reconcile {

// A statement as the text a clerk could have pasted, to show what a file
// held: a header row, then one tab-separated row per entry with its date
// (2021-08-27), 月供, 本金, 利息 and 剩余本金 as the bank shows them (a blank
// where it shows none) and its 摘要; a 提前还款 or 结清 without one is
// named so, and the text reads back as the same statement.
std::string statementText(const BankStatement &statement);

} // namespace Reconcile
