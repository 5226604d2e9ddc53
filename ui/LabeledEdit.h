#pragma once

#include <QLineEdit>

class QLabel;

// A text box with its caption on the left, kept 3 pixels away from it and
// centred on it vertically. The caption is the box's buddy, so a screen
// reader announces it with the box.
class LabeledEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LabeledEdit(QWidget *parent);

    QLabel *editLabel() const { return m_label; }
    void setLabelText(const QString &text);

    static constexpr int LabelSpacing = 3;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeLabel();

    QLabel *m_label;
};
