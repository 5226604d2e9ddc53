#pragma once

#include "ActivationRepaint.h"

#include <QTableView>

#include <initializer_list>

// An events table as the planner shows it: whole rows selected one at a
// time, every cell opened for editing by a click or a key through
// EventTableDelegate, columns at the widths given, the last one stretched.
class EventTableView : public ActivationQuietView<QTableView>
{
    Q_OBJECT

public:
    EventTableView(QAbstractItemModel *model, std::initializer_list<int> widths,
                   QWidget *parent = nullptr);

    // As wide as its columns, as high as ten rows.
    QSize sizeHint() const override;
};
