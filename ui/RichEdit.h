#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QPagedPaintDevice;

// A read-only box of plain-text lines in a fixed font, scrolling both ways
// without wrapping, so that a report's columns stay where the spaces put
// them.
class RichEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit RichEdit(QWidget *parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList &lines);

    // Prints the whole text on the system's default printer as one job
    // named `title`. Throws std::runtime_error when there is no default
    // printer or the job cannot be made or handed over.
    void print(const QString &title) const;

private:
    // Lays the lines out on `device` in the box's font at its size on paper,
    // starting a new page whenever the next line does not fit.
    void paintPages(QPagedPaintDevice *device) const;
};
