#pragma once

#include "FirstLineEdit.h"

#include <QLabel>
#include <QPointer>

// A text box with its caption on the left, kept 3 pixels away from it and
// centred on it vertically. The caption is the box's buddy, so a screen
// reader announces it with the box. Pasted text keeps its first line only.
// The caption sits in the box's parent, beside it, but belongs to the box:
// it is shown, hidden and deleted with it.
class LabeledEdit : public FirstLineEdit
{
    Q_OBJECT

public:
    explicit LabeledEdit(QWidget *parent);
    ~LabeledEdit() override;

    void setVisible(bool visible) override;

    QLabel *editLabel() const { return m_label; }
    void setLabelText(const QString &text);

    static constexpr int LabelSpacing = 3;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeLabel();

    QPointer<QLabel> m_label;
};
