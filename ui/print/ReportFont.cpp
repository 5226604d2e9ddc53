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

// A line's width estimated from its characters' advances, which for these
// lines of figures, Chinese and blanks comes within a hair of the shaped
// width; nothing where combining marks or surrogates make it unsafe.
class AdvanceEstimate
{
public:
    explicit AdvanceEstimate(const QFontMetricsF &metrics) : m_metrics(metrics) {}

    std::optional<qreal> operator()(const QString &line)
    {
        qreal width = 0;
        for (const QChar c : line) {
            if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing ||
                c.category() == QChar::Mark_SpacingCombining ||
                c.category() == QChar::Mark_Enclosing)
                return std::nullopt;
            auto [at, added] = m_advances.try_emplace(c.unicode(), 0);
            if (added)
                at->second = m_metrics.horizontalAdvance(c);
            width += at->second;
        }
        return width;
    }

private:
    const QFontMetricsF &m_metrics;
    std::unordered_map<char16_t, qreal> m_advances;
};

// The widest estimates shaped; the rest scaled by the most that shaping
// widened one of those, so that no line is taken for narrower than it prints.
void ShapeTheWidest(const QStringList &lines, const QFontMetricsF &metrics,
                    std::vector<qreal> &widths, const std::vector<bool> &exact)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (!exact[i])
            order.push_back(i);
    }
    const std::size_t shaped = std::min<std::size_t>(order.size(), 32);
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shaped), order.end(),
                      [&widths](std::size_t a, std::size_t b) { return widths[a] > widths[b]; });
    qreal widening = 1;
    for (std::size_t k = 0; k < shaped; ++k) {
        const std::size_t i = order[k];
        const qreal width = metrics.horizontalAdvance(lines[qsizetype(i)]);
        if (widths[i] > 0)
            widening = std::max(widening, width / widths[i]);
        widths[i] = width;
    }
    for (std::size_t k = shaped; k < order.size(); ++k)
        widths[order[k]] *= widening;
}

// Every line's width in `font` on `device`. Shaping thousands of lines costs
// more than the rest of a long report, so most are estimated (see above); a
// line of megabytes is measured only as far as it can still be legible.
std::vector<qreal> LineWidths(const QStringList &lines, const QFont &font,
                              const QPaintDevice *device, qreal pageWidth)
{
    const QFontMetricsF metrics(font, device);
    const qreal hopeless = pageWidth * font.pointSizeF() / SmallestLegiblePoints;
    AdvanceEstimate estimate(metrics);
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
    ShapeTheWidest(lines, metrics, widths, exact);
    return widths;
}

// Paper too narrow for the report's ordinary lines at a legible size is the
// printer's fault; one line far wider than the rest is what was typed into it.
[[noreturn]] void RefuseIllegible(const QStringList &lines, const std::vector<qreal> &widths,
                                  const QFont &font, qreal pageWidth)
{
    std::vector<qreal> typical;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (!lines[qsizetype(i)].isEmpty())
            typical.push_back(widths[i]);
    }
    std::nth_element(typical.begin(), typical.begin() + typical.size() / 2, typical.end());
    const qreal median = typical[typical.size() / 2];
    if (median * SmallestLegiblePoints / font.pointSizeF() > pageWidth)
        throw std::runtime_error(PrintableAreaTooSmallMessage);
    const QString &line =
        lines[qsizetype(std::max_element(widths.begin(), widths.end()) - widths.begin())];
    throw ClerkError(QStringLiteral("报表中“%1”这一行有 %2 个字符，印在纸上字会小得看不清")
                         .arg(Excerpt(line))
                         .arg(line.size()),
                     QStringLiteral("请删去输入中多余的字符后再试！"));
}

} // namespace

FittedReportFont FitReportFont(const QStringList &lines, const QFont &font,
                               const QPaintDevice *device, qreal pageWidth)
{
    QFont paperFont = font;
    if (paperFont.pixelSize() > 0)
        paperFont.setPointSizeF(paperFont.pixelSize() * 72.0 / DesignDpi);

    std::vector<qreal> widths = LineWidths(lines, paperFont, device, pageWidth);
    const auto widestOf = [](const std::vector<qreal> &w) {
        return w.empty() ? 0 : *std::max_element(w.begin(), w.end());
    };
    qreal widest = widestOf(widths);
    for (int attempt = 0; attempt < 4 && widest > pageWidth; ++attempt) {
        const qreal points = paperFont.pointSizeF() * pageWidth / widest * 0.995;
        if (points < SmallestLegiblePoints)
            RefuseIllegible(lines, widths, paperFont, pageWidth);
        paperFont.setPointSizeF(points);
        widths = LineWidths(lines, paperFont, device, pageWidth);
        widest = widestOf(widths);
    }
    return {paperFont, widest};
}
