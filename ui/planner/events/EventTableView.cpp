#include "planner/events/EventTableView.h"

#include "planner/events/EventCells.h"
#include "planner/events/EventTableDelegate.h"
#include "planner/events/EventTableHeader.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include <algorithm>

EventTableView::EventTableView(QAbstractItemModel *model, std::initializer_list<int> widths,
                               QWidget *parent)
    : ActivationQuietView(parent), m_leastWidths(widths)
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
    fitColumns();
    // Whatever the rows come to hold, every cell shows its text whole: the
    // rows that come or change are measured, and a column only ever widens.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { fitRows(first, last); });
    connect(model, &QAbstractItemModel::modelReset, this, &EventTableView::fitColumns);
    connect(
        model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { fitRows(from.row(), to.row()); });
}

void EventTableView::fitColumns()
{
    const int columns = model()->columnCount();
    m_needed.assign(std::size_t(std::max(columns, 0)), 0);
    for (int column = 0; column < columns; ++column) {
        const int least =
            column < int(m_leastWidths.size()) ? m_leastWidths[std::size_t(column)] : 0;
        m_needed[std::size_t(column)] =
            std::max(least, horizontalHeader()->sectionSizeHint(column));
    }
    fitRows(0, model()->rowCount() - 1);
}

int EventTableView::choiceWidth(int column, const QStringList &choices)
{
    // The lists a column offers do not change: each measured once.
    if (m_choiceWidths.size() <= std::size_t(column))
        m_choiceWidths.resize(std::size_t(column) + 1, -1);
    int &known = m_choiceWidths[std::size_t(column)];
    if (known >= 0)
        return known;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &choice : choices)
        widest = std::max(widest, metrics.horizontalAdvance(choice));
    // As the choice box draws it while the cell is edited.
    QStyleOptionComboBox option;
    option.initFrom(this);
    known =
        style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), this)
            .width();
    return known;
}

void EventTableView::fitRows(int first, int last)
{
    QAbstractItemModel *cells = model();
    const int columns = cells->columnCount();
    if (m_needed.size() != std::size_t(std::max(columns, 0)))
        return fitColumns();
    const QFontMetrics metrics(font());
    // The room a cell's text has: the style's margins on either side.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // A date box opened on a cell shows its widest date whole.
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("0000年00月00日")) + margins + 8;
    for (int column = 0; column < columns; ++column) {
        int &width = m_needed[std::size_t(column)];
        for (int row = std::max(first, 0); row <= last && row < cells->rowCount(); ++row) {
            const QModelIndex cell = cells->index(row, column);
            width = std::max(width, metrics.horizontalAdvance(cell.data().toString()) + margins);
            const auto editor = EventCells::Editor(cell.data(EventCells::EditorRole).toInt());
            if (editor == EventCells::Editor::Date)
                width = std::max(width, dateWidth);
            // A choice the clerk makes next must fit too.
            if (editor == EventCells::Editor::Choice)
                width = std::max(
                    width, choiceWidth(column, cell.data(EventCells::ChoicesRole).toStringList()));
        }
        if (column < columns - 1 && columnWidth(column) < width)
            setColumnWidth(column, width);
    }
    stretchLastColumn();
}

void EventTableView::stretchLastColumn()
{
    // The last column takes the rest of the table's width, but never less
    // than its texts need (the table scrolls then), which Qt's stretched
    // last section does not keep.
    const int last = model()->columnCount() - 1;
    if (last < 0 || m_needed.size() <= std::size_t(last))
        return;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += columnWidth(column);
    const int width = std::max(m_needed[std::size_t(last)], viewport()->width() - others);
    if (columnWidth(last) != width)
        setColumnWidth(last, width);
}

void EventTableView::resizeEvent(QResizeEvent *event)
{
    ActivationQuietView::resizeEvent(event);
    stretchLastColumn();
}

QSize EventTableView::minimumSizeHint() const
{
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       4 * verticalHeader()->defaultSectionSize() +
                       horizontalScrollBar()->sizeHint().height();
    return {ActivationQuietView::minimumSizeHint().width(), height};
}

QSize EventTableView::sizeHint() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        width += horizontalHeader()->sectionSize(column);
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       10 * verticalHeader()->defaultSectionSize() +
                       horizontalScrollBar()->sizeHint().height();
    return {width, height};
}

void EventTableView::openForTyping(const QModelIndex &cell)
{
    setFocus();
    // Making the cell current opens it where the view has the focus.
    setCurrentIndex(cell);
    if (!indexWidget(cell))
        edit(cell);
}
