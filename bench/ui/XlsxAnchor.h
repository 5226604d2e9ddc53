#pragma once

#include "base/ScheduleTable.h"

// The yardstick of the XLSX export: libxlsxwriter alone writing the same
// cells in the same formats (the merged title, the inputs, the bold header,
// amounts in "0.00", dates as dates, bold totals, the header frozen and
// repeated), straight to `path`, with nothing checked and no widths fitted.
void WriteXlsxCellsAlone(const ScheduleTable &table, const char *path);
