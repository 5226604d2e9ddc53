#include "planner/ScreenFit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

bool FitIntoScreen(QWidget *window, QSize wanted)
{
    // The screen the planner is shown on: the main window's when it opens.
    QWindow *handle = window->windowHandle();
    QScreen *shown = handle && handle->isExposed() ? window->screen() : nullptr;
    if (!shown && window->parentWidget())
        shown = window->parentWidget()->screen();
    if (!shown)
        shown = window->screen();
    if (!shown)
        return false;
    const QRect room = shown->availableGeometry();
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // Before it is mapped, about what a window system's title bar and
    // borders take.
    if (frame.isNull())
        frame = QMargins(4, window->fontMetrics().height() + 14, 4, 4);
    const QSize most(room.width() - frame.left() - frame.right(),
                     room.height() - frame.top() - frame.bottom());
    const QSize size = wanted.boundedTo(most).expandedTo(window->minimumSizeHint());
    if (size != window->size())
        window->resize(size);
    // pos() is where the frame starts: it all stays inside the room.
    const QPoint pos = window->pos();
    const int x = std::max(room.left(), std::min(pos.x(), room.right() + 1 - frame.left() -
                                                              size.width() - frame.right()));
    const int y = std::max(room.top(), std::min(pos.y(), room.bottom() + 1 - frame.top() -
                                                             size.height() - frame.bottom()));
    if (QPoint(x, y) != pos)
        window->move(x, y);
    return true;
}
