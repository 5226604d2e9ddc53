#pragma once

#include "PagedReport.h"
#include "ScheduleExporter.h"
#include "base/ScheduleTable.h"
#include "planner/planning/CopySource.h"
#include "summary/SummaryTable.h"

// What leaves the counter: a plan as the customer takes it home. The summary
// first, then the whole plan's schedule and, for two loans, each loan's own;
// the same in the printed pages and the workbook, whatever the window shows.
struct CustomerCopy
{
    PagedReport pages;     // printed, and the PDF
    PlanWorkbook workbook; // "汇总", then a sheet for each schedule
    ScheduleTable table;   // the whole plan's schedule alone, for CSV
};

// The copy laid out from what a planner gives of its plan: the pages or the
// tables, as `source.part` asks.
CustomerCopy AssembleCopy(CopySource source);

// The copy's title as a printed or exported document.
extern const QString CopyTitle;

// What "导出…" writes of the copy in `format`: its pages for a PDF, its
// tables for the rest.
ScheduleExporter::Content ExportContentOf(CustomerCopy copy, ScheduleExporter::Format format);
