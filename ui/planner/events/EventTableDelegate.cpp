/*
 * The model's EditorRole picks the widget createEditor makes, and setEditorData fills it from
 * Qt::EditRole. A change in the widget emits commitData, on which the view calls setModelData.
 * When the model then announces dataChanged, the view calls setEditorData again on the widget
 * still open, so that method must neither set off another commit nor disturb what is being typed.
 */
#include "planner/events/EventTableDelegate.h"

#include "FirstLineEdit.h"
#include "TypedDateEdit.h"
#include "planner/events/EventCells.h"

#include <QComboBox>
#include <QSpinBox>

using EventCells::Editor;

namespace {

// A model that gives no EditorRole yields 0, which is Editor::None.
Editor EditorOf(const QModelIndex &index)
{
    return Editor(index.data(EventCells::EditorRole).toInt());
}

} // namespace

QWidget *EventTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    // createEditor is const, but the connections need a non-const receiver that can emit
    // commitData.
    auto *self = const_cast<EventTableDelegate *>(this);
    switch (EditorOf(index)) {
    case Editor::Choice: {
        auto *box = new QComboBox(parent);
        box->addItems(index.data(EventCells::ChoicesRole).toStringList());
        // Connected after the list is filled: the first item added makes index 0 current, and that
        // signal would commit choice 0 over the model's value.
        connect(box, &QComboBox::currentIndexChanged, self,
                [self, box] { emit self->commitData(box); });
        return box;
    }
    case Editor::Integer: {
        auto *box = new QSpinBox(parent);
        box->setRange(index.data(EventCells::MinimumRole).toInt(),
                      index.data(EventCells::MaximumRole).toInt());
        // Likewise after setRange: with a minimum of 1 the box's initial 0 moves to 1, which would
        // be committed.
        connect(box, &QSpinBox::valueChanged, self, [self, box] { emit self->commitData(box); });
        return box;
    }
    case Editor::Date: {
        // The typed text reaches the model when the clerk leaves the cell or
        // presses Enter; a step of Up or Down at once.
        auto *box = new TypedDateEdit(parent);
        connect(box, &TypedDateEdit::dateChanged, self,
                [self, box] { emit self->commitData(box); });
        return box;
    }
    case Editor::Amount: {
        auto *box = new FirstLineEdit(parent);
        box->setMaxLength(EventCells::AmountMaxLength);
        box->setPlaceholderText(index.data(Qt::ToolTipRole).toString());
        // textEdited comes from the clerk's typing and not from setText, so setEditorData needs no
        // signal blocker for this box.
        connect(box, &QLineEdit::textEdited, self, [self, box] { emit self->commitData(box); });
        return box;
    }
    case Editor::None:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void EventTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // currentIndexChanged also fires for an index set in code; unblocked, filling the box
        // would commit straight back to the model.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(value.toInt());
    } else if (auto *box = qobject_cast<QSpinBox *>(editor)) {
        const QSignalBlocker quiet(box);
        box->setValue(value.toInt());
    } else if (auto *box = qobject_cast<TypedDateEdit *>(editor)) {
        // A date, or the text of one that was refused, to be corrected.
        const QSignalBlocker quiet(box);
        if (value.typeId() == QMetaType::QDate) {
            // The same date put back would lose the part Up or Down selected.
            if (box->isRefused() || value.toDate() != box->date() ||
                box->text() != TypedDateEdit::dateText(box->date()))
                box->setDate(value.toDate());
        } else if (box->text() != value.toString())
            box->setText(value.toString());
    } else if (auto *box = qobject_cast<QLineEdit *>(editor)) {
        // Typing is handed over as it happens; putting the same text back
        // would move the cursor.
        if (box->text() != value.toString())
            box->setText(value.toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

// A choice goes over as its index and a number as an int. The date box gives its text, not a
// QDate, so the model also receives what does not read as a date.
void EventTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentIndex());
    else if (auto *box = qobject_cast<QSpinBox *>(editor))
        model->setData(index, box->value());
    else if (auto *box = qobject_cast<TypedDateEdit *>(editor))
        model->setData(index, box->text());
    else if (auto *box = qobject_cast<QLineEdit *>(editor))
        model->setData(index, box->text());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void EventTableDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
