#pragma once

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPalette>
#include <QWidget>

// Qt's item views repaint their whole viewport whenever their window gains
// or loses the focus, for the selection's colours. Where the palette's
// active and inactive colours are the same that repaint changes no pixel,
// and on a window just opened it is a second paint of every grid: a view's
// viewportEvent() passes such an event by.
inline bool ActivationRepaintsNothing(const QWidget *view, const QEvent *event)
{
    return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
           view->palette().isEqual(QPalette::Active, QPalette::Inactive);
}

// An item view (a table, a header) that passes that repaint by, to the
// scroll area's own handling of the event.
template <typename View> class ActivationQuietView : public View
{
public:
    using View::View;

protected:
    bool viewportEvent(QEvent *event) override
    {
        if (ActivationRepaintsNothing(this, event))
            return QAbstractScrollArea::viewportEvent(event);
        return View::viewportEvent(event);
    }
};
