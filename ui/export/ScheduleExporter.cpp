/*
 * Carries an export from the save dialog to a finished file. The chosen path and filter settle the
 * format first, and only then is the caller's function asked for content, so it can build just
 * what that format needs. Writing goes through a StagedFile, so an exception on the way leaves an
 * existing target as it was. Paper is looked up for a PDF alone, and standard exceptions end in
 * one error box.
 */
#include "ScheduleExporter.h"

#include "CsvWriter.h"
#include "MessageBoxes.h"
#include "PagedReportLayout.h"
#include "PlanXlsxWriter.h"
#include "PrintSpooler.h"
#include "ReportPages.h"
#include "SaveErrorText.h"
#include "SaveFileDialog.h"
#include "StagedFile.h"
#include "XlsxWriter.h"

#include <QDir>

namespace {

// The report's paper: the default queue's if there is one that answers
// quickly, A4 otherwise. Exporting never fails for want of a printer.
QPageLayout ExportPageLayout()
{
    try {
        return PageLayoutFor(DefaultQueueWhilePainting(std::chrono::seconds(3)));
    } catch (const std::exception &) {
        return PageLayoutFor(PrintQueue{});
    }
}

} // namespace

std::optional<std::pair<QString, ScheduleExporter::Format>>
ScheduleExporter::chooseTarget(QWidget *parent, const QString &suggestedName)
{
    const QString folder = SaveFileDialog::startFolder();
    SaveFileDialog dialog(
        parent, QStringLiteral("导出"), QDir(folder).filePath(suggestedName),
        ExportFormat::nameFilters(), [](const QString &typed, const QString &filter) {
            // The same formatFor decides the returned format below, so the extension offered and
            // the content written follow one rule.
            return ExportFormat::extensionOf(ExportFormat::formatFor(typed, filter));
        });
    // An accepted dialog without a path counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return std::nullopt;
    const QString path = dialog.chosenPath();
    return std::make_pair(path, ExportFormat::formatFor(path, dialog.chosenFilter()));
}

void ScheduleExporter::showWriteError(QWidget *parent, const QString &path, const char *reason)
{
    ShowErrorBox(parent, SaveFailureText(path, QString::fromUtf8(reason)));
}

void ScheduleExporter::exportTo(QWidget *parent, const QString &suggestedName,
                                const std::function<Content(Format)> &content)
{
    const auto target = chooseTarget(parent, suggestedName);
    // Cancelling returns before `content` is called, so no report is built for nothing.
    if (!target)
        return;
    try {
        // `content` runs inside the try and before a staged file exists: a failure to build the
        // report is shown like a failed write and leaves nothing to remove.
        writeContent(target->first, target->second, content(target->second));
    } catch (const std::exception &error) {
        showWriteError(parent, target->first, error.what());
    }
}

void ScheduleExporter::writeContent(const QString &path, Format format, const ScheduleTable &table,
                                    const QStringList &reportLines, const QFont &reportFont,
                                    const QString &documentTitle)
{
    switch (format) {
    case Format::Xlsx: {
        // libxlsxwriter writes a file of its own, the staged one.
        StagedFile file(path);
        // If this throws, `file` goes out of scope uncommitted and its destructor removes the
        // partial workbook.
        WriteXlsx(table, file.stagingPath(), documentTitle);
        file.commit();
        return;
    }
    case Format::Csv:
        // The bytes are complete in memory before save() opens its staging file.
        StagedFile::save(path, CsvBytes(table, CsvSeparatorForLocale()));
        return;
    case Format::Pdf:
        StagedFile::save(path,
                         ReportPdf(reportLines, reportFont, ExportPageLayout(), documentTitle));
        return;
    }
}

void ScheduleExporter::writeContent(const QString &path, Format format, const Content &content)
{
    // A plan's own pages or sheets are used only for the format they belong to. A plan saved as
    // CSV, even with both present, falls through to the last call and writes `table`.
    if (format == Format::Pdf && content.pages) {
        const PagedReportLayout layout(*content.pages, content.reportFont, ExportPageLayout());
        StagedFile::save(path, layout.pdf(content.documentTitle));
        return;
    }
    if (format == Format::Xlsx && content.workbook) {
        StagedFile file(path);
        WritePlanXlsx(*content.workbook, file.stagingPath(), content.documentTitle);
        file.commit();
        return;
    }
    writeContent(path, format, content.table, content.reportLines, content.reportFont,
                 content.documentTitle);
}
