#pragma once

#include <QStyledItemDelegate>

// Edits an events table's cells with the editor its model asks for (see
// EventCells): a choice box, a whole-number box, a date box or an amount
// box that keeps the first line of a paste. The editor exists only while
// its cell is edited, and every change is handed to the model at once, so
// the plan is recalculated as the clerk types.
class EventTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
