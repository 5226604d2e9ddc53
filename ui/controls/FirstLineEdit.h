#pragma once

#include <QLineEdit>

// A single-line box that keeps only the first line of pasted text, as a
// native one does: a cell copied from a spreadsheet brings a line break
// along. Ctrl+V, the context menu's Paste and the middle button all paste so.
class FirstLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FirstLineEdit(QWidget *parent = nullptr);

    // Pastes the clipboard's first line at the cursor.
    void pasteFirstLine();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void insertFirstLine(const QString &text);
};
