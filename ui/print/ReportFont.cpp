#include "ReportFont.h"

#include "ClerkError.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>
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
        // Shaping thousands of lines costs more than the rest of a long
        // report: a line's width is first estimated from its characters'
        // advances, which for these lines of figures, Chinese and blanks
        // comes within a hair of the shaped width.
        std::unordered_map<char16_t, qreal> advances;
        const auto estimate = [&metrics, &advances](const QString &line) -> std::optional<qreal> {
            qreal width = 0;
            for (const QChar c : line) {
                if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing ||
                    c.category() == QChar::Mark_SpacingCombining ||
                    c.category() == QChar::Mark_Enclosing)
                    return std::nullopt;
                auto [at, added] = advances.try_emplace(c.unicode(), 0);
                if (added)
                    at->second = metrics.horizontalAdvance(c);
                width += at->second;
            }
            return width;
        };
        std::vector<qreal> widths(std::size_t(lines.size()), 0);
        std::vector<bool> exact(widths.size(), false);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const QString &line = lines[qsizetype(i)];
            std::optional<qreal> estimated;
            if (line.size() <= MeasuredPrefix)
                estimated = estimate(line);
            if (estimated) {
                widths[i] = *estimated;
                continue;
            }
            qreal width = 0;
            if (line.size() > MeasuredPrefix)
                width = metrics.horizontalAdvance(line.left(MeasuredPrefix));
            if (width <= hopeless)
                width = metrics.horizontalAdvance(line);
            widths[i] = width;
            exact[i] = true;
        }
        // The widest estimates are shaped; the rest are scaled by the most
        // that shaping widened one of those, so that no line is taken for
        // narrower than it prints.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (!exact[i])
                order.push_back(i);
        }
        const std::size_t shaped = std::min<std::size_t>(order.size(), 32);
        std::partial_sort(
            order.begin(), order.begin() + std::ptrdiff_t(shaped), order.end(),
            [&widths](std::size_t a, std::size_t b) { return widths[a] > widths[b]; });
        qreal widening = 1;
        for (std::size_t k = 0; k < shaped; ++k) {
            const std::size_t i = order[k];
            const qreal width = metrics.horizontalAdvance(lines[qsizetype(i)]);
            if (widths[i] > 0)
                widening = std::max(widening, width / widths[i]);
            widths[i] = width;
            exact[i] = true;
        }
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (!exact[i])
                widths[i] *= widening;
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
