#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

// A report's PDF made in memory, named `title`, on `layout`'s paper at
// Resolution dots an inch, with a painter begun on it. Both the main
// window's report and the planner's paged reports are printed this way.
class ReportPdfDocument
{
public:
    static constexpr int Resolution = 1200;

    // Throws std::runtime_error: PrintableAreaTooSmallMessage when the paper
    // leaves no room to print on, or when the document cannot be begun.
    ReportPdfDocument(const QString &title, const QPageLayout &layout);
    ReportPdfDocument(const ReportPdfDocument &) = delete;
    ReportPdfDocument &operator=(const ReportPdfDocument &) = delete;

    QPainter &painter() { return m_painter; }
    // The device the report's text is measured on.
    const QPdfWriter &writer() const { return m_writer; }
    void newPage() { m_writer.newPage(); }

    // Ends the document: its bytes, or std::runtime_error when it could not
    // be made whole.
    QByteArray finish();

private:
    QByteArray m_pdf;
    QBuffer m_buffer;
    QPdfWriter m_writer{&m_buffer};
    // Last, so that a document given up half-way (a refusal thrown while it
    // was painted) is ended before its writer goes.
    QPainter m_painter;
};
