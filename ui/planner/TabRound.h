#pragma once

class QWidget;

// How the planner's controls take the keyboard, as the main window's do,
// and where a part made late stands in the window's round of Tab stops.
namespace TabRound {

// Enter clicks a focused button, Tab leaves a table, the wheel changes only
// the box in use, in `part` of `window`; `last` stays the round's last stop.
void behaveLikeTheMainWindow(QWidget *window, QWidget *part, QWidget *last);

// The same for a part made late, whose stops then follow `after`; `part`.
QWidget *join(QWidget *window, QWidget *part, QWidget *after, QWidget *last);

} // namespace TabRound
