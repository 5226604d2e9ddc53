/*
 * Sets up an events table with its own header and delegate, in an order that matters for the
 * column widths.
 */
#include "EventTableView.h"

#include "EventTableDelegate.h"
#include "EventTableHeader.h"

#include <QHeaderView>

EventTableView::EventTableView(QAbstractItemModel *model, std::initializer_list<int> widths,
                               QWidget *parent)
    : ActivationQuietView(parent)
{
    setHorizontalHeader(new EventTableHeader(this));
    // The header must be in place and the model set before the widths are applied: a header
    // ignores widths for columns it does not have yet.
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
