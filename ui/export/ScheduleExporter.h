#pragma once

#include "ExportFormat.h"
#include "PagedReport.h"
#include "base/ScheduleTable.h"
#include "summary/SummaryTable.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// "导出…": a schedule saved as an Excel workbook, CSV or the printed report's
// PDF, in a file the clerk picks, whole or not at all. It knows no window:
// the caller hands it the table and the report, made once the target's
// format is known.
class ScheduleExporter
{
public:
    using Format = ExportFormat::Format;

    // What one export writes: the table for a workbook or CSV, the report's
    // lines in their font for a PDF. A plan brings its pages and its sheets
    // as well, which the PDF and the workbook then are.
    struct Content
    {
        ScheduleTable table;
        QStringList reportLines;
        QFont reportFont;
        QString documentTitle;
        std::optional<PagedReport> pages;
        std::optional<PlanWorkbook> workbook;
    };

    // The whole of "导出…": the save dialog on `suggestedName`, the content
    // for the chosen format, the file written, and the error box naming the
    // reason when it cannot be.
    static void exportTo(QWidget *parent, const QString &suggestedName,
                         const std::function<Content(Format)> &content);

    // The save dialog (SaveFileDialog), opened in the user's Documents
    // folder on `suggestedName`; nothing when the clerk cancels.
    static std::optional<std::pair<QString, Format>> chooseTarget(QWidget *parent,
                                                                  const QString &suggestedName);
    // A table and its report (for the PDF, laid out as printed), written to
    // `path` whole or not at all: only a file whose every byte is on the disk
    // takes the name. Throws std::runtime_error with the reason (a
    // ClerkError where it is ours).
    static void writeContent(const QString &path, Format format, const ScheduleTable &table,
                             const QStringList &reportLines, const QFont &reportFont,
                             const QString &documentTitle);
    static void writeContent(const QString &path, Format format, const Content &content);
    // The error box naming the file, the reason and what to do.
    static void showWriteError(QWidget *parent, const QString &path, const char *reason);
};
