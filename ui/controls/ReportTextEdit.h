#pragma once

#include <QList>
#include <QPlainTextEdit>

class QAction;

// The text edit inside a RichEdit: read-only plain text in the box's font,
// scrolling both ways without wrapping, with the box's actions appended to
// its own context menu.
class ReportTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReportTextEdit(QWidget *parent = nullptr);

    // Appended to the context menu, after a separator.
    void addContextAction(QAction *action);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QList<QAction *> m_contextActions;
};
