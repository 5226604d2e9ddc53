#pragma once

#include <QSplitter>

// The planner's inputs beside its results, with a handle the clerk may drag.
// Until he does, the split follows what the results need; once he has, the
// split is his.
class PlannerPanes : public QSplitter
{
    Q_OBJECT

public:
    PlannerPanes(QWidget *inputs, QWidget *results, QWidget *parent);

    // The results as wide as `resultsWidth`, the inputs the rest: never less
    // than `leastInputsWidth`, never more than the inputs ask for.
    void split(int resultsWidth, int leastInputsWidth);

private:
    bool m_dragged = false;
};
