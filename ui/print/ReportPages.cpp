#include "ReportPages.h"

#include "BackgroundWait.h"
#include "ClerkError.h"
#include "PlainText.h"
#include "PrintSpooler.h"
#include "ReportFont.h"
#include "ReportPdfDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <stdexcept>

namespace {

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
    ReportPdfDocument document(title, layout);
    QPainter &painter = document.painter();
    const qreal pageWidth = painter.viewport().width();
    const qreal pageHeight = painter.viewport().height();

    // On paper narrower than the report (A5, say) the whole font is made
    // smaller; where that would take it below a legible size, nothing is
    // printed.
    const FittedReportFont fitted = FitReportFont(lines, font, &document.writer(), pageWidth);
    const QFont &paperFont = fitted.font;
    painter.setFont(paperFont);
    const QFontMetricsF metrics(paperFont, &document.writer());
    const qreal lineHeight = metrics.lineSpacing();
    if (pageHeight < lineHeight || fitted.widest > pageWidth)
        throw std::runtime_error(PrintableAreaTooSmallMessage);

    qreal y = 0;
    for (const QString &line : lines) {
        if (y > 0 && y + lineHeight > pageHeight) {
            document.newPage();
            y = 0;
        }
        DrawTextLine(&painter, QPointF(0, y + metrics.ascent()), line);
        y += lineHeight;
    }
    return document.finish();
}

namespace {

PrintQueue QueueBy(PrintDeadline deadline)
{
    return RunWhilePainting([deadline] { return FindDefaultQueue(deadline); },
                            deadline + WorkerGrace, ServerDoesNotAnswerMessage);
}

void SubmitBy(const PrintQueue &queue, const QByteArray &pdf, const QString &title,
              PrintDeadline deadline)
{
    RunWhilePainting([queue, pdf, name = title.toStdString(),
                      deadline] { SubmitPdf(queue, pdf, name, deadline); },
                     deadline + WorkerGrace, ServerDoesNotAnswerMessage);
}

} // namespace

ClerkError PrintRefusal(const ClerkError &error)
{
    return ClerkError(QStringLiteral("无法打印：") + error.problem(), error.remedy());
}

void PrintReportLines(const QStringList &lines, const QFont &font, const QString &title)
{
    // One allowance for the whole job: the queue's lookup and the sending.
    const PrintDeadline deadline = PrintDeadline::clock::now() + PrintServerAllowance;
    const PrintQueue queue = QueueBy(deadline);
    QByteArray pdf;
    try {
        pdf = ReportPdf(lines, font, PageLayoutFor(queue), title);
    } catch (const ClerkError &error) {
        throw PrintRefusal(error);
    }
    SubmitBy(queue, pdf, title, deadline);
}

PrintQueue DefaultQueueWhilePainting(std::chrono::seconds allowance)
{
    return QueueBy(PrintDeadline::clock::now() + allowance);
}

void SubmitWhilePainting(const PrintQueue &queue, const QByteArray &pdf, const QString &title)
{
    SubmitBy(queue, pdf, title, PrintDeadline::clock::now() + PrintServerAllowance);
}
