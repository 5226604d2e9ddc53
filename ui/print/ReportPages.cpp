#include "ReportPages.h"

#include "BackgroundWait.h"
#include "ClerkError.h"
#include "PrintSpooler.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>
#include <vector>

const char *const PrintableAreaTooSmallMessage =
    "Printing failed: the printer's printable area is too small";

namespace {

// The window's pixel sizes are meant at 96 dots per inch: 16 px is 12 pt.
constexpr qreal DesignDpi = 96.0;

// Below this a printed report cannot be read.
constexpr qreal SmallestLegiblePoints = 6.0;
// A line of megabytes takes seconds to measure; so far is enough to know
// that it cannot be printed legibly.
constexpr qsizetype MeasuredPrefix = 4096;

// The start of a report line, to point the clerk at it.
QString Excerpt(const QString &line)
{
    const QString shown = line.trimmed();
    return shown.size() > 12 ? shown.left(12) + QStringLiteral("…") : shown;
}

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
    // headers, and nothing may run off the page. Where that would take it
    // below a legible size, nothing is printed.
    const auto measure = [&lines, &writer, pageWidth](const QFont &font) {
        const QFontMetricsF metrics(font, &writer);
        const qreal hopeless = pageWidth * font.pointSizeF() / SmallestLegiblePoints;
        std::vector<qreal> widths;
        widths.reserve(std::size_t(lines.size()));
        for (const QString &line : lines) {
            qreal width = 0;
            if (line.size() > MeasuredPrefix)
                width = metrics.horizontalAdvance(line.left(MeasuredPrefix));
            if (width <= hopeless)
                width = metrics.horizontalAdvance(line);
            widths.push_back(width);
        }
        return widths;
    };
    std::vector<qreal> widths = measure(paperFont);
    const auto widestAt = [&widths] {
        return std::size_t(std::max_element(widths.begin(), widths.end()) - widths.begin());
    };
    qreal widest = widths.empty() ? 0 : widths[widestAt()];
    bool illegible = false;
    for (int attempt = 0; attempt < 4 && widest > pageWidth; ++attempt) {
        const qreal points = paperFont.pointSizeF() * pageWidth / widest * 0.995;
        if (points < SmallestLegiblePoints) {
            illegible = true;
            break;
        }
        paperFont.setPointSizeF(points);
        widths = measure(paperFont);
        widest = widths[widestAt()];
    }
    if (illegible) {
        painter.end();
        // Paper too narrow for the report's ordinary lines at a legible size
        // is the printer's fault; one line far wider than the rest is what
        // was typed into it.
        std::vector<qreal> typical;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (!lines[qsizetype(i)].isEmpty())
                typical.push_back(widths[i]);
        }
        std::nth_element(typical.begin(), typical.begin() + typical.size() / 2, typical.end());
        const qreal median = typical[typical.size() / 2];
        if (median * SmallestLegiblePoints / paperFont.pointSizeF() > pageWidth)
            throw std::runtime_error(PrintableAreaTooSmallMessage);
        const QString &line = lines[qsizetype(widestAt())];
        throw ClerkError(QStringLiteral("报表中“%1”这一行有 %2 个字符，印在纸上字会小得看不清")
                             .arg(Excerpt(line))
                             .arg(line.size()),
                         QStringLiteral("请删去输入中多余的字符后再试！"));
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

    QByteArray pdf;
    try {
        pdf = ReportPdf(lines, font, PageLayoutFor(queue), title);
    } catch (const ClerkError &error) {
        throw ClerkError(QStringLiteral("无法打印：") + error.problem(), error.remedy());
    }

    RunWhilePainting([queue, pdf, name = title.toStdString(),
                      deadline] { SubmitPdf(queue, pdf, name, deadline); },
                     deadline + WorkerGrace, ServerDoesNotAnswerMessage);
}
