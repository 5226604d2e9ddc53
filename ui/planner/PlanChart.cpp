#include "PlanChart.h"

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
    if (top <= 0)
        return 1;
    const double rough = top / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// A label of an axis that runs up to `top`: on a large scale all in 万,
// which keeps the labels short.
QString AxisText(double value, double top)
{
    if (top >= 100000 && value != 0)
        return QLocale::system().toString(value / 10000, 'g', 6) + QStringLiteral("万");
    return QLocale::system().toString(value, 'f', 0);
}

// The width of the widest label of an axis.
int AxisWidth(const QFontMetrics &metrics, double top, double step)
{
    int widest = 0;
    for (double v = 0; v <= top + step / 2; v += step)
        widest = std::max(widest, metrics.horizontalAdvance(AxisText(v, top)));
    return widest;
}

} // namespace

PlanChart::PlanChart(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize PlanChart::minimumSizeHint() const
{
    return {240, 160};
}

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
        const YearTotals &first = m_years.front();
        m_highestBalance =
            std::max(m_highestBalance, double(first.remaining + first.principal + first.prepaid));
    }
    update();
}

void PlanChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int line = metrics.height();

    // Legend across the top.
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
        x = swatch.right() + 4 + metrics.horizontalAdvance(entry.text) + 12;
    }

    const double barStep = NiceStep(m_highestYear, 5);
    const double barTop = std::max(barStep, std::ceil(m_highestYear / barStep) * barStep);
    const double balanceStep = NiceStep(m_highestBalance, 5);
    const double balanceTop =
        std::max(balanceStep, std::ceil(m_highestBalance / balanceStep) * balanceStep);

    const int leftAxis = AxisWidth(metrics, barTop, barStep) + 12;
    const int rightAxis = AxisWidth(metrics, balanceTop, balanceStep) + 12;
    const QRect plot(leftAxis, 12 + 2 * line, width() - leftAxis - rightAxis,
                     height() - (12 + 2 * line) - 2 * line - 8);
    if (plot.width() < 10 || plot.height() < 10)
        return;

    // Axes, grid lines and their labels, in 元.
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(0, 6 + line, leftAxis + 20, line), Qt::AlignLeft, QStringLiteral("元"));
    painter.drawText(QRect(width() - rightAxis - 20, 6 + line, rightAxis + 20, line),
                     Qt::AlignRight, QStringLiteral("元"));
    const auto yOf = [&plot](double value, double top) {
        return plot.bottom() - value / top * plot.height();
    };
    for (double v = 0; v <= barTop + barStep / 2; v += barStep) {
        const double y = yOf(v, barTop);
        painter.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(0, y - line / 2.0, leftAxis - 6, line),
                         Qt::AlignRight | Qt::AlignVCenter, AxisText(v, barTop));
    }
    for (double v = 0; v <= balanceTop + balanceStep / 2; v += balanceStep) {
        const double y = yOf(v, balanceTop);
        painter.drawText(QRectF(plot.right() + 6, y - line / 2.0, rightAxis - 6, line),
                         Qt::AlignLeft | Qt::AlignVCenter, AxisText(v, balanceTop));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.topRight(), plot.bottomRight());

    if (m_years.empty())
        return;

    // One bar a year, the year under it where there is room for its label.
    const double slot = double(plot.width()) / double(m_years.size());
    const double barWidth = std::max(1.0, slot * 0.7);
    const int yearLabel = metrics.horizontalAdvance(QStringLiteral("00000"));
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
            const double top = yOf(base + amount, barTop), bottom = yOf(base, barTop);
            painter.fillRect(QRectF(left, top, barWidth, bottom - top), colour);
            base += amount;
        }
        if (i % std::size_t(labelEvery) == 0) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QRectF(plot.left() + slot * double(i) - yearLabel, plot.bottom() + 2,
                                    slot + 2 * yearLabel, line),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(y.year));
        }
        const QPointF point(plot.left() + slot * (double(i) + 1),
                            yOf(double(y.remaining), balanceTop));
        if (i == 0) {
            const double start = double(y.remaining + y.principal + y.prepaid);
            balance.moveTo(plot.left(), yOf(start, balanceTop));
        }
        balance.lineTo(point);
    }
    painter.drawText(QRect(plot.left(), plot.bottom() + 2 + line, plot.width(), line),
                     Qt::AlignHCenter, QStringLiteral("年份"));
    painter.setPen(QPen(BalanceColour, 2));
    painter.drawPath(balance);
}
