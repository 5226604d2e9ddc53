/*
 * Sends the three ways of pasting, by key, menu and middle button, through insertFirstLine(),
 * which cuts the text at its first line break before it goes in at the cursor. Other keys and
 * buttons go on to QLineEdit.
 */
#include "FirstLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

#include <memory>

FirstLineEdit::FirstLineEdit(QWidget *parent) : QLineEdit(parent) {}

void FirstLineEdit::insertFirstLine(const QString &text)
{
    // insert() would change even a read-only box, so the check is made here.
    if (isReadOnly())
        return;
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    // "12.5\r\n3" inserts "12.5". Text that starts with a break inserts nothing, but insert()
    // still removes the selection.
    insert(end < 0 ? text : text.left(end));
}

void FirstLineEdit::pasteFirstLine()
{
    insertFirstLine(QApplication::clipboard()->text(QClipboard::Clipboard));
}

void FirstLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        pasteFirstLine();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FirstLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        // insert() replaces selected text; dropping the selection first keeps it.
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertFirstLine(QApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FirstLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        // Cuts the action's own slot, which would paste the whole text as well.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &FirstLineEdit::pasteFirstLine);
    }
    menu->exec(event->globalPos());
}
