#pragma once

#include "BankStatement.h"

#include <filesystem>
#include <string_view>

// Reading a customer's statement (还款明细), all or nothing: the rows it
// holds, or the first problem in words for the window.
namespace Reconcile {

// Text as pasted into the window (UTF-8): tab- or comma-separated, or aligned
// with spaces, with a header row naming the columns somewhere in its first
// lines.
StatementReading readStatementText(std::string_view text);

// The bytes of a file the clerk opened: CSV or text in UTF-8 or UTF-16 (with
// or without a byte-order mark) or GB18030, or an Excel 97–2003 (.xls)
// workbook. Wherever a row shows 月供, 本金 and 利息 they add up to the cent,
// and no figure used is negative, or the statement is refused.
StatementReading readStatementBytes(std::string_view bytes);

// The same, from a file on disk. A problem with the file itself (missing, a
// folder, not readable) is told by its cause; the window names the file.
StatementReading readStatementFile(const std::filesystem::path &path);

} // namespace Reconcile
