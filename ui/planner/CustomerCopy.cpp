#include "planner/CustomerCopy.h"

#include "DisplayText.h"
#include "Fonts.h"
#include "ScheduleReport.h"
#include "SummaryReport.h"

#include <utility>

const QString CopyTitle = QStringLiteral("Zelvane银行深圳分行按揭还款方案");

CustomerCopy AssembleCopy(CopySource source)
{
    CustomerCopy copy;
    const SummaryTable summary = MakeSummaryTable(source.summary, LocaleDecimalSeparator());
    if (source.part == CopyPart::Pages) {
        copy.pages.title = ReportIndent + QString::fromStdString(summary.title);
        copy.pages.customer = summary.customer.empty()
                                  ? QString()
                                  : ReportIndent + QString::fromStdString(summary.customer);
        PagedReport::Section first;
        first.lines = SummaryReportLines(summary);
        copy.pages.sections.push_back(std::move(first));
        for (CopySchedule &schedule : source.schedules)
            copy.pages.sections.push_back(std::move(schedule.section));
        return copy;
    }
    copy.workbook.summary = summary;
    for (CopySchedule &schedule : source.schedules) {
        schedule.table.title = summary.title;
        copy.workbook.schedules.push_back(
            {schedule.name, CopyCaption(schedule.name).toStdString(), std::move(schedule.table)});
    }
    // The CSV holds one table: the whole plan's, the first schedule.
    if (!copy.workbook.schedules.empty())
        copy.table = copy.workbook.schedules.front().table;
    return copy;
}

ScheduleExporter::Content ExportContentOf(CustomerCopy copy, ScheduleExporter::Format format)
{
    ScheduleExporter::Content content;
    content.table = std::move(copy.table);
    content.reportFont = SongFont(16);
    content.documentTitle = CopyTitle;
    if (format == ScheduleExporter::Format::Pdf)
        content.pages = std::move(copy.pages);
    else
        content.workbook = std::move(copy.workbook);
    return content;
}
