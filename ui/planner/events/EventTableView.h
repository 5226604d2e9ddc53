#pragma once

#include "ActivationRepaint.h"

#include <QTableView>

#include <initializer_list>
#include <vector>

// An events table as the planner shows it: whole rows selected one at a
// time, every cell opened for editing by a click or a key through
// EventTableDelegate, columns at least at the widths given and wide enough
// for their texts and choices, the last one stretched.
class EventTableView : public ActivationQuietView<QTableView>
{
    Q_OBJECT

public:
    EventTableView(QAbstractItemModel *model, std::initializer_list<int> widths,
                   QWidget *parent = nullptr);

    // As wide as its columns, as high as ten rows; in a low window never
    // below four.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Widens the columns whose texts, or the choices a cell offers, no
    // longer fit; never narrower than the widths given.
    void fitColumns();

    // Makes `cell` current and opens it for typing, as a new event's
    // amount is: the clerk types it at once.
    void openForTyping(const QModelIndex &cell);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Widens the columns for rows first … last.
    void fitRows(int first, int last);
    int choiceWidth(int column, const QStringList &choices);
    void stretchLastColumn();

    std::vector<int> m_leastWidths;
    std::vector<int> m_needed;       // what each column's texts and choices need
    std::vector<int> m_choiceWidths; // a column's widest choice in its box, once measured
};
