#pragma once

#include <QString>
#include <QStringList>

// The formats "导出…" writes, and how the save dialog's name and filter
// choose one.
namespace ExportFormat {

enum class Format
{
    Xlsx,
    Csv,
    Pdf,
};

// The dialog's filters, in its order, and the format a chosen name and
// filter stand for: a known extension wins over the filter.
QStringList nameFilters();
Format formatFor(const QString &fileName, const QString &nameFilter);
QString extensionOf(Format format);

} // namespace ExportFormat
