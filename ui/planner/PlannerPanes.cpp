/*
 * Sets the inputs beside the results and divides the width between them until the clerk moves the
 * handle; from then on split does nothing.
 */
#include "planner/PlannerPanes.h"

#include <algorithm>

PlannerPanes::PlannerPanes(QWidget *inputs, QWidget *results, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("PlannerPanes"));
    setChildrenCollapsible(false);
    addWidget(inputs);
    addWidget(results);
    // A wider window widens the results; the inputs keep their width.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    // setSizes does not emit this signal, so split can run again and again without setting the
    // flag.
    connect(this, &QSplitter::splitterMoved, this, [this] { m_dragged = true; });
}

void PlannerPanes::split(int resultsWidth, int leastInputsWidth)
{
    if (m_dragged)
        return;
    const int room = width() - handleWidth();
    // The outer max comes last, so the least width wins over the results' wish. With room 1400, a
    // hint of 500 and a least of 350, results of 1000 leave the inputs 400; results of 1200 would
    // leave 200, so they get 350.
    const int inputs = std::max(leastInputsWidth, std::min(widget(0)->sizeHint().width(),
                                                           room - std::max(resultsWidth, 0)));
    setSizes({inputs, room - inputs});
}
