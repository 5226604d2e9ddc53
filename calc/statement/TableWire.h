#pragma once

#include "statement/ByteWire.h"
#include "statement/TextTable.h"

#include <vector>

namespace Reconcile {

// Rows of cells handed from a reading child process to its parent.
void putRows(ByteWire &wire, const std::vector<TableRow> &rows);
// The rows putRows wrote; the wire is marked broken when they do not add up.
std::vector<TableRow> takeRows(ByteWire &wire);

} // namespace Reconcile
