#include "ScheduleExporter.h"

#include "BackgroundWait.h"
#include "CsvWriter.h"
#include "ExportFileDialog.h"
#include "MessageBoxes.h"
#include "PagedReportLayout.h"
#include "PlanXlsxWriter.h"
#include "PrintSpooler.h"
#include "ReportPages.h"
#include "SaveErrorText.h"
#include "StagedFile.h"
#include "XlsxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The report's paper: the default queue's if there is one that answers
// quickly, A4 otherwise. Exporting never fails for want of a printer.
QPageLayout ExportPageLayout()
{
    const PrintDeadline deadline = PrintDeadline::clock::now() + std::chrono::seconds(3);
    try {
        return PageLayoutFor(RunWhilePainting([deadline] { return FindDefaultQueue(deadline); },
                                              deadline + std::chrono::seconds(1),
                                              ServerDoesNotAnswerMessage));
    } catch (const std::exception &) {
        return PageLayoutFor(PrintQueue{});
    }
}

void SaveWhole(const QString &path, const QByteArray &bytes)
{
    StagedFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace

QStringList ScheduleExporter::nameFilters()
{
    return {QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文件 (*.csv)"),
            QStringLiteral("PDF 文件 (*.pdf)")};
}

QString ScheduleExporter::extensionOf(Format format)
{
    switch (format) {
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Pdf:
        return QStringLiteral("pdf");
    case Format::Xlsx:
        break;
    }
    return QStringLiteral("xlsx");
}

ScheduleExporter::Format ScheduleExporter::formatFor(const QString &fileName,
                                                     const QString &nameFilter)
{
    for (const Format format : {Format::Xlsx, Format::Csv, Format::Pdf}) {
        if (QFileInfo(fileName).suffix().compare(extensionOf(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    const QStringList filters = nameFilters();
    if (nameFilter == filters[1])
        return Format::Csv;
    if (nameFilter == filters[2])
        return Format::Pdf;
    return Format::Xlsx;
}

std::optional<std::pair<QString, ScheduleExporter::Format>>
ScheduleExporter::chooseTarget(QWidget *parent, const QString &suggestedName)
{
    // The user's Documents folder, or the home folder where there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    ExportFileDialog dialog(parent, QDir(folder).filePath(suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return std::nullopt;
    return std::make_pair(dialog.chosenPath(), dialog.chosenFormat());
}

void ScheduleExporter::showWriteError(QWidget *parent, const QString &path, const char *reason)
{
    ShowErrorBox(parent, SaveFailureText(path, QString::fromUtf8(reason)));
}

void ScheduleExporter::exportTo(QWidget *parent, const QString &suggestedName,
                                const std::function<Content(Format)> &content)
{
    const auto target = chooseTarget(parent, suggestedName);
    if (!target)
        return;
    try {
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
        WriteXlsx(table, file.stagingPath(), documentTitle);
        file.commit();
        return;
    }
    case Format::Csv:
        SaveWhole(path, CsvBytes(table, CsvSeparatorForLocale()));
        return;
    case Format::Pdf:
        SaveWhole(path, ReportPdf(reportLines, reportFont, ExportPageLayout(), documentTitle));
        return;
    }
}

void ScheduleExporter::writeContent(const QString &path, Format format, const Content &content)
{
    if (format == Format::Pdf && content.pages) {
        const PagedReportLayout layout(*content.pages, content.reportFont, ExportPageLayout());
        SaveWhole(path, layout.pdf(content.documentTitle));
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
