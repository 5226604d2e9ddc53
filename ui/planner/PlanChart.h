#pragma once

#include "schedule/PlanTable.h"

#include <QRect>
#include <QWidget>

class QFontMetrics;
class QPainter;

#include <vector>

// The plan by year: principal, interest and prepayments paid, stacked as
// bars on the left axis, and the balance owed at the year's end as a line on
// the right axis, both in 元, with a legend. The yearly figures are set when
// the plan changes; painting only scales and draws them.
class PlanChart : public QWidget
{
    Q_OBJECT

public:
    explicit PlanChart(QWidget *parent = nullptr);

    void setYears(std::vector<YearTotals> years);
    const std::vector<YearTotals> &years() const { return m_years; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the plot goes and how far its two axes run.
    struct Scale
    {
        int line = 0;
        double barTop = 0, barStep = 0;
        double balanceTop = 0, balanceStep = 0;
        int leftAxis = 0, rightAxis = 0;
        QRect plot;

        double yOf(double value, double top) const;
    };
    Scale scaleFor(const QFontMetrics &metrics) const;
    void drawLegend(QPainter &painter, const QFontMetrics &metrics) const;
    void drawAxes(QPainter &painter, const Scale &scale) const;
    void drawYears(QPainter &painter, const QFontMetrics &metrics, const Scale &scale) const;

    std::vector<YearTotals> m_years;
    double m_highestYear = 0;    // the tallest bar
    double m_highestBalance = 0; // the largest balance
};
