#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

// A framed group of radio items, one column; the selection is an index.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    int itemIndex() const;
    void setItemIndex(int index);

    // The item buttons, for the window's tab order.
    QList<QAbstractButton *> itemButtons() const;

private:
    QButtonGroup *m_buttons;
};
