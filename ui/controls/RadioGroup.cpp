/*
 * Keeps radio buttons in a button group whose ids are the item positions, so that the group itself
 * holds the selection and no separate index is stored.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_buttons(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // The group is one stop in the tab order, at its selected item; the
    // arrow keys move between the items.
    connect(m_buttons, &QButtonGroup::buttonToggled, this, [this] {
        // A change of selection toggles two buttons; each signal sets the policy of every button
        // afresh, so the last one leaves it right.
        for (QAbstractButton *button : m_buttons->buttons())
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

void RadioGroup::setItems(const QStringList &items)
{
    // Deleting a button also takes it out of the group and the layout.
    for (QAbstractButton *button : m_buttons->buttons())
        delete button;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        layout()->addWidget(button);
    }
}

int RadioGroup::itemIndex() const
{
    // -1 while no item is checked.
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button leaves the selection as it was.
    if (QAbstractButton *button = m_buttons->button(index))
        button->setChecked(true);
}

QList<QAbstractButton *> RadioGroup::itemButtons() const
{
    return m_buttons->buttons();
}
