#pragma once

#include <QLineEdit>
#include <QPointer>

#include <QLabel>

// A text box with its caption on the left, kept 3 pixels away from it and
// centred on it vertically. The caption is the box's buddy, so a screen
// reader announces it with the box. Like a native single-line box, it keeps
// only the first line of pasted text: a cell copied from a spreadsheet
// brings a line break along. The caption sits in the box's parent, beside
// it, but belongs to the box: it is shown, hidden and deleted with it.
class LabeledEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LabeledEdit(QWidget *parent);
    ~LabeledEdit() override;

    void setVisible(bool visible) override;

    QLabel *editLabel() const { return m_label; }
    void setLabelText(const QString &text);

    static constexpr int LabelSpacing = 3;

    // Pastes the clipboard's first line at the cursor.
    void pasteFirstLine();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeLabel();
    void insertFirstLine(const QString &text);

    QPointer<QLabel> m_label;
};
