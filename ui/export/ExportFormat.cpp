/*
 * Maps the export formats to dialog filters and file extensions, and picks the format for a chosen
 * name.
 */
#include "ExportFormat.h"

#include <QFileInfo>

namespace ExportFormat {

// formatFor() looks filters up by position, so a change of order here must be made there too.
QStringList nameFilters()
{
    return {QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文件 (*.csv)"),
            QStringLiteral("PDF 文件 (*.pdf)")};
}

QString extensionOf(Format format)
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

Format formatFor(const QString &fileName, const QString &nameFilter)
{
    for (const Format format : {Format::Xlsx, Format::Csv, Format::Pdf}) {
        if (QFileInfo(fileName).suffix().compare(extensionOf(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    // "plan.CSV" is Csv under any filter; "plan.v2" has no known extension, so the PDF filter
    // makes it Pdf.
    const QStringList filters = nameFilters();
    if (nameFilter == filters[1])
        return Format::Csv;
    if (nameFilter == filters[2])
        return Format::Pdf;
    return Format::Xlsx;
}

} // namespace ExportFormat
