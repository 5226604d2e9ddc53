/*
 * Sets up a read-only, unwrapped text view and extends Qt's standard context menu, built anew for
 * each request, with the actions gathered so far.
 */
#include "ReportTextEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

ReportTextEdit::ReportTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
}

void ReportTextEdit::addContextAction(QAction *action)
{
    m_contextActions << action;
}

void ReportTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!m_contextActions.isEmpty()) {
        menu->addSeparator();
        // The menu does not take ownership of these actions, so they outlive it.
        menu->addActions(m_contextActions);
    }
    menu->exec(event->globalPos());
}
