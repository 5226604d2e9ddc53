#pragma once

#include <QEvent>
#include <QObject>

// Counts the paints of the widgets it is installed on as an event filter.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};
