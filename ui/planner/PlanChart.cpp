/*
 * Draws yearly totals as stacked bars and a balance line, each on its own scale. setYears() keeps
 * the figures with their two maxima and asks for a repaint; paintEvent() then derives a fresh
 * Scale from those maxima, the font and the widget's size, so no layout is stored between paints.
 * After the legend the axes go down first, the bars over them and the balance line last. Measuring
 * labels, drawing them and placing values must all use the same steps and tops, or they drift
 * apart.
 */
#include "planner/PlanChart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor PrincipalColour(0x3b, 0x6e, 0xa8);
const QColor InterestColour(0xe0, 0x8a, 0x2c);
const QColor PrepaidColour(0x5a, 0xa4, 0x5a);
const QColor BalanceColour(0xb0, 0x2a, 0x2a);

// A round step for about `ticks` divisions of [0, top]: 1, 2 or 5 times a
// power of ten.
double NiceStep(double top, int ticks)
{
    // With nothing to show the step is 1, which also keeps log10 away from 0.
    if (top <= 0)
        return 1;
    // For a top of 437000 and 5 ticks, rough is 87400 and power 10000; 1, 2 and 5 times power are
    // too small, so the step is 100000.
    const double rough = top / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    // Covers rounding in log10 or pow that leaves rough a shade above ten times power.
    return 10 * power;
}

// A label of an axis that runs up to `top`: on a large scale all in 万,
// which keeps the labels short.
QString AxisText(double value, double top)
{
    // The unit depends on `top`, not on the value, so the labels of one axis agree: on an axis up
    // to 500000, 100000 reads 10万. Zero stays a plain 0.
    if (top >= 100000 && value != 0)
        return QLocale::system().toString(value / 10000, 'g', 6) + QStringLiteral("万");
    return QLocale::system().toString(value, 'f', 0);
}

// The width of the widest label of an axis.
int AxisWidth(const QFontMetrics &metrics, double top, double step)
{
    int widest = 0;
    // The half step of slack lets the label at `top` in even if repeated addition lands slightly
    // past it. drawAxes() runs the same loop, so what is measured is what is drawn.
    for (double v = 0; v <= top + step / 2; v += step)
        widest = std::max(widest, metrics.horizontalAdvance(AxisText(v, top)));
    return widest;
}

} // namespace

PlanChart::PlanChart(QWidget *parent) : QWidget(parent)
{
    // Qt fills the background with the Base colour before paintEvent(), which does not clear
    // anything itself.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize PlanChart::minimumSizeHint() const
{
    return {240, 160};
}

// Both maxima are worked out from zero, so a smaller or empty plan does not keep the old scale.
// update() only queues the paint.
void PlanChart::setYears(std::vector<YearTotals> years)
{
    m_years = std::move(years);
    m_highestYear = 0;
    m_highestBalance = 0;
    for (const YearTotals &y : m_years) {
        m_highestYear = std::max(m_highestYear, double(y.principal + y.interest + y.prepaid));
        m_highestBalance = std::max(m_highestBalance, double(y.remaining));
    }
    // The balance at the start of the first year is the line's first point.
    if (!m_years.empty()) {
        // Interest does not lower the balance, so it is left out: 900000 remaining after 60000 of
        // principal and 40000 prepaid means 1000000 at the start. drawYears() starts the line from
        // the same sum, which has to fit under balanceTop.
        const YearTotals &first = m_years.front();
        m_highestBalance =
            std::max(m_highestBalance, double(first.remaining + first.principal + first.prepaid));
    }
    update();
}

PlanChart::Scale PlanChart::scaleFor(const QFontMetrics &metrics) const
{
    Scale scale;
    scale.line = metrics.height();
    scale.barStep = NiceStep(m_highestYear, 5);
    // Rounded up to whole steps: 437000 with a step of 100000 gives 500000. With no amounts max()
    // still leaves one step, so yOf() does not divide by zero.
    scale.barTop =
        std::max(scale.barStep, std::ceil(m_highestYear / scale.barStep) * scale.barStep);
    scale.balanceStep = NiceStep(m_highestBalance, 5);
    scale.balanceTop = std::max(scale.balanceStep, std::ceil(m_highestBalance / scale.balanceStep) *
                                                       scale.balanceStep);
    // Of the 12 pixels, 6 separate the labels from the plot, as drawAxes() lays them out, and 6
    // stay free at the widget's edge.
    scale.leftAxis = AxisWidth(metrics, scale.barTop, scale.barStep) + 12;
    scale.rightAxis = AxisWidth(metrics, scale.balanceTop, scale.balanceStep) + 12;
    // Room for the legend, then the unit "元" above the axes, clear of the
    // top label, which is centred on the plot's first line.
    const int top = 12 + 3 * scale.line;
    // The two lines kept free below the plot hold the year labels and the word 年份.
    scale.plot = QRect(scale.leftAxis, top, width() - scale.leftAxis - scale.rightAxis,
                       height() - top - 2 * scale.line - 8);
    return scale;
}

double PlanChart::Scale::yOf(double value, double top) const
{
    // Screen y grows downwards, hence the subtraction: with a top of 500000, 250000 lands half the
    // plot's height above its bottom. `top` must belong to the same axis as `value`.
    return plot.bottom() - value / top * plot.height();
}

void PlanChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    drawLegend(painter, metrics);
    const Scale scale = scaleFor(metrics);
    // A widget too small for a plot shows the legend alone; a negative width or height ends here
    // too.
    if (scale.plot.width() < 10 || scale.plot.height() < 10)
        return;
    drawAxes(painter, scale);
    // Without years the axes are still drawn, each running from 0 to 1.
    if (m_years.empty())
        return;
    drawYears(painter, metrics, scale);
}

// Across the top: a swatch and a name for each series.
void PlanChart::drawLegend(QPainter &painter, const QFontMetrics &metrics) const
{
    const int line = metrics.height();
    const struct
    {
        QColor colour;
        QString text;
        bool isLine;
    } legend[] = {{PrincipalColour, QStringLiteral("本金"), false},
                  {InterestColour, QStringLiteral("利息"), false},
                  {PrepaidColour, QStringLiteral("提前还款"), false},
                  {BalanceColour, QStringLiteral("剩余本金（右轴）"), true}};
    int x = 8;
    for (const auto &entry : legend) {
        const QRect swatch(x, 6 + line / 4, line, line / 2);
        if (entry.isLine) {
            painter.setPen(QPen(entry.colour, 2));
            painter.drawLine(swatch.left(), swatch.center().y(), swatch.right(),
                             swatch.center().y());
        } else {
            painter.fillRect(swatch, entry.colour);
        }
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(swatch.right() + 4, 6 + metrics.ascent()), entry.text);
        // The next entry starts after this one's text, so a longer name pushes the rest to the
        // right; the row does not wrap.
        x = swatch.right() + 4 + metrics.horizontalAdvance(entry.text) + 12;
    }
}

// Axes, grid lines and their labels, in 元.
void PlanChart::drawAxes(QPainter &painter, const Scale &scale) const
{
    const QRect &plot = scale.plot;
    const int line = scale.line;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(0, 6 + line, scale.leftAxis + 20, line), Qt::AlignLeft,
                     QStringLiteral("元"));
    painter.drawText(QRect(width() - scale.rightAxis - 20, 6 + line, scale.rightAxis + 20, line),
                     Qt::AlignRight, QStringLiteral("元"));
    for (double v = 0; v <= scale.barTop + scale.barStep / 2; v += scale.barStep) {
        const double y = scale.yOf(v, scale.barTop);
        // The grid follows the left axis alone, since the steps of the right one need not fall at
        // the same heights. A pen of width 0 stays one pixel wide.
        painter.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(0, y - line / 2.0, scale.leftAxis - 6, line),
                         Qt::AlignRight | Qt::AlignVCenter, AxisText(v, scale.barTop));
    }
    // These labels use the text pen left by the loop above, whose first round, at 0, always runs.
    for (double v = 0; v <= scale.balanceTop + scale.balanceStep / 2; v += scale.balanceStep) {
        const double y = scale.yOf(v, scale.balanceTop);
        painter.drawText(QRectF(plot.right() + 6, y - line / 2.0, scale.rightAxis - 6, line),
                         Qt::AlignLeft | Qt::AlignVCenter, AxisText(v, scale.balanceTop));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.topRight(), plot.bottomRight());
}

// One stacked bar a year, the year under it where there is room for its
// label, and the balance as a line over them.
void PlanChart::drawYears(QPainter &painter, const QFontMetrics &metrics, const Scale &scale) const
{
    const QRect &plot = scale.plot;
    const int line = scale.line;
    // Divides by the number of years, so the caller must have ruled out an empty list.
    const double slot = double(plot.width()) / double(m_years.size());
    const double barWidth = std::max(1.0, slot * 0.7);
    const int yearLabel = metrics.horizontalAdvance(QStringLiteral("00000"));
    // With 300 pixels for 30 years a slot is 10 wide; a label measured at 35 then gives 4, so
    // every fourth year is named. Measuring five digits leaves a gap between four-digit years.
    const int labelEvery = std::max(1, int(std::ceil(yearLabel / slot)));
    QPainterPath balance;
    for (std::size_t i = 0; i < m_years.size(); ++i) {
        const YearTotals &y = m_years[i];
        const double left = plot.left() + slot * double(i) + (slot - barWidth) / 2;
        double base = 0;
        for (const auto &[amount, colour] : {std::pair{double(y.principal), PrincipalColour},
                                             std::pair{double(y.interest), InterestColour},
                                             std::pair{double(y.prepaid), PrepaidColour}}) {
            if (amount <= 0)
                continue;
            // Each part stands on the sum of those below it, and `base` grows only by what was
            // drawn.
            const double top = scale.yOf(base + amount, scale.barTop);
            const double bottom = scale.yOf(base, scale.barTop);
            painter.fillRect(QRectF(left, top, barWidth, bottom - top), colour);
            base += amount;
        }
        if (i % std::size_t(labelEvery) == 0) {
            painter.setPen(palette().color(QPalette::Text));
            // The box reaches one label width beyond the slot on both sides, so a label wider than
            // its slot stays centred under the bar.
            painter.drawText(QRectF(plot.left() + slot * double(i) - yearLabel, plot.bottom() + 2,
                                    slot + 2 * yearLabel, line),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(y.year));
        }
        // The line starts at the plot's left edge with the opening balance and meets each year's
        // closing balance at the right edge of its slot, not at the middle of the bar.
        if (i == 0) {
            const double start = double(y.remaining + y.principal + y.prepaid);
            balance.moveTo(plot.left(), scale.yOf(start, scale.balanceTop));
        }
        balance.lineTo(plot.left() + slot * (double(i) + 1),
                       scale.yOf(double(y.remaining), scale.balanceTop));
    }
    painter.drawText(QRect(plot.left(), plot.bottom() + 2 + line, plot.width(), line),
                     Qt::AlignHCenter, QStringLiteral("年份"));
    // Drawn after the loop so that no later bar covers it. The painter has no brush set, so the
    // open path is not filled.
    painter.setPen(QPen(BalanceColour, 2));
    painter.drawPath(balance);
}
