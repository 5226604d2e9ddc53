#pragma once

#include "ScheduleTable.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QFont;
class QWidget;
class Tfrm_mivo;

// "导出…": the schedule of the window's inputs saved as an Excel workbook,
// CSV or the printed report's PDF, in a file the clerk picks. The window's
// own check and calculation run first; a rejected input shows its box and
// nothing more happens. The grid or report on screen stays as it is.
class ScheduleExporter : public QObject
{
    Q_OBJECT

public:
    ScheduleExporter(Tfrm_mivo *window, std::function<bool()> checkAndCalc);

    void exportSchedule();

    enum class Format
    {
        Xlsx,
        Csv,
        Pdf,
    };

    // Writes the calculated schedule to `path` whole or not at all; throws
    // std::runtime_error with the reason (a ClerkError where it is ours).
    void write(const QString &path, Format format) const;

    // The pieces every export shares, for other windows' tables too.
    // The save dialog (ExportFileDialog), opened in the user's Documents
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
    // The error box naming the file, the reason and what to do.
    static void showWriteError(QWidget *parent, const QString &path, const char *reason);

    // The dialog's filters, in its order, and the format a chosen name and
    // filter stand for: a known extension wins over the filter.
    static QStringList nameFilters();
    static Format formatFor(const QString &fileName, const QString &nameFilter);
    static QString extensionOf(Format format);

private:
    Tfrm_mivo *m_window;
    std::function<bool()> m_checkAndCalc;
};
