#include "FitScrollArea.h"

#include <QEvent>
#include <QScrollBar>

FitScrollArea::FitScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize FitScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    if (!widget())
        return QScrollArea::sizeHint();
    // The scroll bar's width too, so that the contents keep their width
    // when it appears.
    const QSize contents = widget()->sizeHint();
    return {contents.width() + frame + verticalScrollBar()->sizeHint().width(),
            contents.height() + frame};
}

QSize FitScrollArea::minimumSizeHint() const
{
    // Room for a few lines of the form and the scroll bar beside them.
    const int frame = 2 * frameWidth();
    const int width = widget() ? widget()->minimumSizeHint().width() : 0;
    return {width + frame + verticalScrollBar()->sizeHint().width(),
            4 * fontMetrics().height() + frame};
}

bool FitScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The contents grew or shrank (a page made late, a row shown): ask the
    // layout again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
