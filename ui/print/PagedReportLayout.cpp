/*
 * Turns a report's sections into pages of text lines and paints those pages into a PDF or an image
 * through one painting routine. The constructor measures and breaks pages once, at the PDF's
 * resolution: it fits the font, takes line height and rule position from it, then deals the lines
 * out to pages. Painting afterwards just reads these results, so PDF and image break at the same
 * lines. Positions are in dots of Resolution from the top left of the printable area, and an image
 * scales its painter to match.
 */
#include "PagedReportLayout.h"

#include "PlainText.h"
#include "ReportFont.h"
#include "ReportPdfDocument.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

QString PageNumberText(int number, int pages)
{
    return QStringLiteral("第 %1 页／共 %2 页").arg(number).arg(pages);
}

// The PDF's resolution, and the one the layout is measured at.
constexpr int Resolution = ReportPdfDocument::Resolution;

// A device that measures text as a PDF of Resolution does.
QImage MeasuringDevice()
{
    // One pixel is enough, since the device is there for its resolution. QImage keeps that in dots
    // per metre and an inch is 0.0254 m, so 300 dots per inch would become 11811.
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = int(std::lround(Resolution / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

qsizetype LeadingBlanks(const QString &text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    return blanks;
}

} // namespace

PagedReportLayout::PagedReportLayout(const PagedReport &report, const QFont &font,
                                     const QPageLayout &layout)
    : m_title(report.title), m_customer(report.customer), m_layout(layout)
{
    const QRect paint = layout.paintRectPixels(Resolution);
    if (paint.width() <= 0 || paint.height() <= 0)
        throw std::runtime_error(PrintableAreaTooSmallMessage);

    // Every line printed, the page head with the widest page number it can
    // have, so that one font fits them all.
    QStringList all = report.lines();
    // The page count depends on the line height, which depends on the font, so the head is
    // measured with four digits in both places before either is known.
    const int mostPages = 9999;
    all << m_title + QStringLiteral("    ") + PageNumberText(mostPages, mostPages);
    if (!m_customer.isEmpty())
        all << m_customer;
    const QImage device = MeasuringDevice();
    const FittedReportFont fitted = FitReportFont(all, font, &device, paint.width());
    m_font = fitted.font;
    m_right = fitted.widest;
    const QFontMetricsF metrics(m_font, &device);
    m_lineHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_ruleStart = metrics.horizontalAdvance(m_title.left(LeadingBlanks(m_title)));

    // Whole lines count: a height of 1000 with lines of 30 holds 33, which leaves 30 under a head
    // of 3. The head is the title, the customer if there is one, and the rule's line, and must
    // match what paintPage draws.
    const int lines = int(std::floor(paint.height() / m_lineHeight));
    const int headLines = m_customer.isEmpty() ? 2 : 3;
    const int room = lines - headLines;
    for (const PagedReport::Section &section : report.sections) {
        // Besides refusing hopeless paper, this ensures that a page begun in the middle of a
        // section has room for a line under the repeated column header.
        if (room < section.heading.size() + section.columnHeader.size() + 1)
            throw std::runtime_error(PrintableAreaTooSmallMessage);
    }
    if (room < 1)
        throw std::runtime_error(PrintableAreaTooSmallMessage);

    // There is a page from the start, so back() is valid and a report without sections still
    // prints its head.
    m_pages.emplace_back();
    const auto used = [this] { return int(m_pages.back().size()); };
    for (const PagedReport::Section &section : report.sections) {
        if (used() > 0 && section.newPage)
            m_pages.emplace_back();
        // A heading or a column header is never left at the foot of a page
        // without a line under it.
        const int together = int(section.heading.size() + section.columnHeader.size()) +
                             (section.lines.isEmpty() ? 0 : 1);
        // With room for 30 and 28 used, a heading, a column header and a first line make 31, so
        // the section moves to a new page; with 27 used it stays.
        if (used() > 0 && used() + together > room)
            m_pages.emplace_back();
        m_pages.back() << section.heading << section.columnHeader;
        for (const QString &line : section.lines) {
            if (used() >= room) {
                m_pages.emplace_back();
                m_pages.back() << section.columnHeader;
            }
            m_pages.back() << line;
        }
    }
}

QString PagedReportLayout::pageNumber(int page) const
{
    return PageNumberText(page + 1, pageCount());
}

void PagedReportLayout::paintPage(QPainter &painter, int page) const
{
    painter.setFont(m_font);
    painter.setPen(QPen(Qt::black, Resolution / 144.0)); // half a point
    const QFontMetricsF metrics = painter.fontMetrics();
    qreal y = 0;
    // Captures y by reference, so each call draws on the current line; the ascent leads from the
    // line's top to its baseline.
    const auto line = [&](qreal x, const QString &text) {
        DrawTextLine(&painter, QPointF(x, y + m_ascent), text);
    };
    line(0, m_title);
    const QString number = pageNumber(page);
    line(m_right - metrics.horizontalAdvance(number), number);
    y += m_lineHeight;
    if (!m_customer.isEmpty()) {
        line(0, m_customer);
        y += m_lineHeight;
    }
    const qreal rule = y + m_lineHeight / 2;
    painter.drawLine(QLineF(m_ruleStart, rule, m_right, rule));
    y += m_lineHeight;
    for (const QString &text : m_pages[std::size_t(page)]) {
        line(0, text);
        y += m_lineHeight;
    }
}

QByteArray PagedReportLayout::pdf(const QString &title) const
{
    ReportPdfDocument document(title, m_layout);
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0)
            document.newPage();
        paintPage(document.painter(), page);
    }
    return document.finish();
}

QImage PagedReportLayout::pageImage(int page, qreal dpi) const
{
    // A point is 1/72 inch: A4 at 595 x 842 points becomes 793 x 1123 pixels at 96 dpi.
    const QSizeF paper = m_layout.fullRectPoints().size() * dpi / 72.0;
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Fonts sized in points come out as on paper at Resolution, and the
    // painter scales it all down.
    const QImage device = MeasuringDevice();
    image.setDotsPerMeterX(device.dotsPerMeterX());
    image.setDotsPerMeterY(device.dotsPerMeterY());
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Scaling comes before translating, so the margin offset is also given in dots of Resolution.
    // A scaled painter makes DrawTextLine use Qt's text layout.
    painter.scale(dpi / Resolution, dpi / Resolution);
    painter.translate(m_layout.paintRectPixels(Resolution).topLeft());
    paintPage(painter, page);
    return image;
}
