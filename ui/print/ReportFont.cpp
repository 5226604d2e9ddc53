#include "ReportFont.h"

#include "ClerkError.h"

#include <QFontMetricsF>
#include <QPaintDevice>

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

} // namespace

FittedReportFont FitReportFont(const QStringList &lines, const QFont &font,
                               const QPaintDevice *device, qreal pageWidth)
{
    QFont paperFont = font;
    if (paperFont.pixelSize() > 0)
        paperFont.setPointSizeF(paperFont.pixelSize() * 72.0 / DesignDpi);

    const auto measure = [&lines, device, pageWidth](const QFont &font) {
        const QFontMetricsF metrics(font, device);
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
    if (!illegible)
        return {paperFont, widest};

    // Paper too narrow for the report's ordinary lines at a legible size is
    // the printer's fault; one line far wider than the rest is what was
    // typed into it.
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
