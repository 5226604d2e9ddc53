#pragma once

#include "summary/SummaryTable.h"

#include <QString>

// A plan's workbook for the customer: the sheet "汇总" (the loans, the
// events and the comparison, as tables), then one sheet a schedule. Every
// sheet prints on A4 portrait, one page wide, its title and customer at the
// top of each page and page numbers below; a schedule's header row is
// frozen and repeated on every printed page. Lines of text lie merged
// across a table's width, so that only the table's cells decide how wide a
// column is. Written as WriteXlsx writes, and failing as it fails.
void WritePlanXlsx(const PlanWorkbook &workbook, const QString &path, const QString &documentTitle);

// Wider than this no column of a plan gets, so that the sheet keeps a
// legible size when it is fitted to the page's width.
inline constexpr double PlanWidestColumn = 40;
