#pragma once

#include <QSize>

class QWidget;

// Sizes `window` to `wanted` where its screen has the room, never larger
// than the screen nor smaller than it needs, and moves it wholly inside the
// screen it is shown on (its parent's before it is mapped). False, changing
// nothing, where it has no screen yet.
bool FitIntoScreen(QWidget *window, QSize wanted);
