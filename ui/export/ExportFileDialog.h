#pragma once

#include "ScheduleExporter.h"

#include <QFileDialog>

// The export's save dialog, Qt's own (a desktop's native one would remember
// the file), whose typed name is the file written. Qt reads quoted text as a
// list of names and takes one of them, so a name with a double quote is
// refused with a box; the format's extension is added before Qt looks for an
// existing file, so that its question whether to replace one names the file
// that will be written.
class ExportFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    ExportFileDialog(QWidget *parent, const QString &suggestedPath);

    // Once accepted: the file to write, with its format's extension.
    QString chosenPath() const { return m_path; }
    ScheduleExporter::Format chosenFormat() const { return m_format; }

protected:
    void accept() override;

private:
    QString m_path;
    ScheduleExporter::Format m_format = ScheduleExporter::Format::Xlsx;
};
