#include "EventTableView.h"

#include "ActivationRepaint.h"
#include "EventTableDelegate.h"
#include "EventTableHeader.h"

#include <QHeaderView>

EventTableView::EventTableView(QAbstractItemModel *model, std::initializer_list<int> widths,
                               QWidget *parent)
    : QTableView(parent)
{
    setHorizontalHeader(new EventTableHeader(this));
    setModel(model);
    setItemDelegate(new EventTableDelegate(this));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    int column = 0;
    for (const int width : widths)
        setColumnWidth(column++, width);
    horizontalHeader()->setStretchLastSection(true);
}

bool EventTableView::viewportEvent(QEvent *event)
{
    // Past the item view's repaint, to the scroll area's own handling.
    if (ActivationRepaintsNothing(this, event))
        return QAbstractScrollArea::viewportEvent(event);
    return QTableView::viewportEvent(event);
}
