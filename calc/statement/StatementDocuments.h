#pragma once

#include "statement/BankStatement.h"

#include <optional>
#include <string>
#include <string_view>

// Statements in the documents banks hand out, read cell by cell or word by
// word and then checked as a pasted statement is.
namespace Reconcile {

// A bank app's or web bank's Excel 2007+ export (.xlsx): the first sheet
// with a statement's header.
StatementReading readXlsxStatement(std::string_view bytes);

// A 还款明细 or 对账单 as a PDF with a text layer, over as many pages as it
// takes, each perhaps with its header again. A line the checks refuse is
// named by its page and its line there.
StatementReading readPdfStatement(std::string_view bytes);

// An Excel 2007+ workbook saved with a password is an OLE compound file, as
// an .xls is, holding the encrypted workbook: the message saying so, or
// nothing for any other file.
std::optional<std::string> lockedWorkbook(std::string_view bytes);

} // namespace Reconcile
