/*
 * Sets up the table the planner lists its events in, and works out the size it would like to have.
 */
#include "EventTableView.h"

#include "EventTableDelegate.h"
#include "EventTableHeader.h"

#include <QHeaderView>
#include <QScrollBar>

EventTableView::EventTableView(QAbstractItemModel *model, std::initializer_list<int> widths,
                               QWidget *parent)
    : ActivationQuietView(parent)
{
    // The order matters: a new header takes the place of the old one along with its widths, and a
    // header has no sections to size until the model is set.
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

QSize EventTableView::sizeHint() const
{
    // Room for both scroll bars is counted in, so their appearing does not cover a column or a
    // row. The hidden vertical header still supplies the row height.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        width += horizontalHeader()->sectionSize(column);
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       10 * verticalHeader()->defaultSectionSize() +
                       horizontalScrollBar()->sizeHint().height();
    return {width, height};
}
