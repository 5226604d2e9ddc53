#include "RichEdit.h"

#include "ReportPages.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

RichEdit::RichEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
}

QStringList RichEdit::lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void RichEdit::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void RichEdit::print(const QString &title) const
{
    PrintReportLines(lines(), font(), title);
}

void RichEdit::addContextAction(QAction *action)
{
    m_contextActions << action;
}

void RichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!m_contextActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(m_contextActions);
    }
    menu->exec(event->globalPos());
}
