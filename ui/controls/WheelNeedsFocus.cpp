/*
 * An event filter, owned by the box as its child, stops wheel events while the box lacks the focus
 * and lets all others through.
 */
#include "WheelNeedsFocus.h"

#include <QEvent>
#include <QWidget>

void WheelNeedsFocus::install(QWidget *box)
{
    if (box->findChild<WheelNeedsFocus *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    if (box->focusPolicy() == Qt::WheelFocus)
        box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelNeedsFocus(box));
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::Wheel || !box || box->hasFocus())
        return QObject::eventFilter(watched, event);
    // Not taken here: the application offers it to the box's parents.
    event->ignore();
    // True keeps the event from the box itself.
    return true;
}
