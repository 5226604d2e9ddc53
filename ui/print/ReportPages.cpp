#include "ReportPages.h"

#include "BackgroundWait.h"
#include "PrintSpooler.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

const char *const PrintableAreaTooSmallMessage =
    "Printing failed: the printer's printable area is too small";

namespace {

// The window's pixel sizes are meant at 96 dots per inch: 16 px is 12 pt.
constexpr qreal DesignDpi = 96.0;

// How long a print may wait on the print server, from the lookup of the
// default printer to the last byte of the job. A job of the longest report
// takes a healthy local server well under a second.
constexpr std::chrono::seconds PrintServerAllowance{8};
// The worker gives up by itself at the deadline; this only guards against
// a call that ignores it.
constexpr std::chrono::seconds WorkerGrace{1};

} // namespace

QPageLayout PageLayoutFor(const PrintQueue &queue)
{
    if (!queue.paperKnown)
        return QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(MinimumMarginMm, MinimumMarginMm, MinimumMarginMm, MinimumMarginMm),
            QPageLayout::Millimeter);

    const auto edge = [](double mm) { return mm > 0 ? mm : MinimumMarginMm; };
    QMarginsF margins(edge(queue.leftMm), edge(queue.topMm), edge(queue.rightMm),
                      edge(queue.bottomMm));
    if (queue.landscape) {
        // Which portrait edge ends up where depends on the direction the
        // printer turns the page; the wider of each opposite pair is safe
        // either way.
        const double across = std::max(margins.left(), margins.right());
        const double along = std::max(margins.top(), margins.bottom());
        margins = QMarginsF(along, across, along, across);
    }
    const QPageSize paper(QSizeF(queue.widthMm, queue.lengthMm), QPageSize::Millimeter);
    return QPageLayout(paper, queue.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
}

QByteArray ReportPdf(const QStringList &lines, const QFont &font, const QPageLayout &layout,
                     const QString &title)
{
    QFont paperFont = font;
    if (paperFont.pixelSize() > 0)
        paperFont.setPointSizeF(paperFont.pixelSize() * 72.0 / DesignDpi);

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(title);
    writer.setResolution(1200);

    const QRectF paint = layout.paintRect(QPageLayout::Point);
    if (paint.width() <= 0 || paint.height() <= 0 || !writer.setPageLayout(layout))
        throw std::runtime_error(PrintableAreaTooSmallMessage);

    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Printing failed: the print document could not be made");
    const qreal pageWidth = painter.viewport().width();
    const qreal pageHeight = painter.viewport().height();

    // On paper narrower than the report (A5, say) the whole font is made
    // smaller, never the lines broken: the columns must stay under their
    // headers, and nothing may run off the page.
    const auto widestLine = [&lines, &writer](const QFont &font) {
        const QFontMetricsF metrics(font, &writer);
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };
    qreal widest = widestLine(paperFont);
    for (int attempt = 0; attempt < 4 && widest > pageWidth; ++attempt) {
        paperFont.setPointSizeF(paperFont.pointSizeF() * pageWidth / widest * 0.995);
        widest = widestLine(paperFont);
    }
    painter.setFont(paperFont);
    const QFontMetricsF metrics(paperFont, &writer);
    const qreal lineHeight = metrics.lineSpacing();
    if (pageHeight < lineHeight || widest > pageWidth) {
        painter.end();
        throw std::runtime_error(PrintableAreaTooSmallMessage);
    }

    qreal y = 0;
    for (const QString &line : lines) {
        if (y > 0 && y + lineHeight > pageHeight) {
            writer.newPage();
            y = 0;
        }
        painter.drawText(QPointF(0, y + metrics.ascent()), line);
        y += lineHeight;
    }
    if (!painter.end() || !buffer.isOpen())
        throw std::runtime_error("Printing failed: the print document could not be made");
    return pdf;
}

void PrintReportLines(const QStringList &lines, const QFont &font, const QString &title)
{
    const PrintDeadline deadline = PrintDeadline::clock::now() + PrintServerAllowance;
    const PrintQueue queue = RunWhilePainting([deadline] { return FindDefaultQueue(deadline); },
                                              deadline + WorkerGrace, ServerDoesNotAnswerMessage);

    const QByteArray pdf = ReportPdf(lines, font, PageLayoutFor(queue), title);

    RunWhilePainting([queue, pdf, name = title.toStdString(),
                      deadline] { SubmitPdf(queue, pdf, name, deadline); },
                     deadline + WorkerGrace, ServerDoesNotAnswerMessage);
}
