/*
 * Tracks whether the last result still matches the inputs: inputsChanged() clears the flag, an
 * accepted calculation sets it.
 */
#include "planner/planning/Planner.h"

Planner::Planner(QObject *parent) : QObject(parent)
{
    connect(this, &Planner::inputsChanged, this, &Planner::invalidate);
}

Planner::~Planner() = default;

void Planner::calculationDone(bool accepted)
{
    m_fresh = accepted;
    emit calculated();
}
