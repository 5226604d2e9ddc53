#pragma once

#include "base/ScheduleTable.h"

#include <QString>

// The table as an Excel workbook with one sheet (table.sheetName): the title merged
// over the columns, the inputs as label and value cells, the header row
// frozen and repeated on every printed page, amounts as numbers in "0.00",
// dates as date cells (or as their text where a spreadsheet cannot hold the
// date), and the totals in bold. Printed on A4 portrait, one page wide, with
// page numbers in the footer. Writes `path` directly, and the library's
// temporary files in its folder; throws ClerkError with the reason when it
// cannot, a cell longer than Excel holds among them. What it leaves at
// `path` after a failure is not a workbook: write to a StagedFile.
void WriteXlsx(const ScheduleTable &table, const QString &path, const QString &documentTitle);
