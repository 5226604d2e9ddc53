/*
 * A line edit that keeps a caption to its left and takes only the first line of pasted text. Move,
 * resize, font and label text changes all end in placeLabel(), which computes the position afresh.
 * The paste key, the context menu and the middle button all lead to insertFirstLine().
 */
#include "LabeledEdit.h"

#include "SteadyCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

#include <memory>

// The label is a sibling, not a child, because it lies outside the edit's own area and would be
// clipped there. Font and enabled state therefore have to be passed on in changeEvent().
LabeledEdit::LabeledEdit(QWidget *parent) : QLineEdit(parent), m_label(new QLabel(parent))
{
    m_label->setBuddy(this);
    // 年利率 has no length limit: megabytes may be pasted into it.
    SteadyCursor::install(this);
}

void LabeledEdit::setLabelText(const QString &text)
{
    m_label->setText(text);
    setAccessibleName(text);
    placeLabel();
}

void LabeledEdit::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    placeLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeLabel();
}

void LabeledEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_label->setFont(font());
        placeLabel();
    } else if (event->type() == QEvent::EnabledChange) {
        m_label->setEnabled(isEnabled());
    }
}

void LabeledEdit::placeLabel()
{
    m_label->adjustSize();
    const QSize size = m_label->size();
    // Centred on the edit's height: a 12-pixel label beside a 20-pixel edit starts 4 pixels lower.
    m_label->move(x() - LabelSpacing - size.width(), y() + (height() - size.height()) / 2);
}

void LabeledEdit::insertFirstLine(const QString &text)
{
    // QLineEdit::insert() also changes a read-only edit, so the check is made here.
    if (isReadOnly())
        return;
    // "12\r\n34" inserts "12". Text that starts with a break inserts nothing but still removes the
    // selection.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    insert(end < 0 ? text : text.left(end));
}

void LabeledEdit::pasteFirstLine()
{
    insertFirstLine(QApplication::clipboard()->text(QClipboard::Clipboard));
}

void LabeledEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        pasteFirstLine();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LabeledEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        // insert() replaces selected text, but this paste only adds at the pointer.
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertFirstLine(QApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LabeledEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        // Without this, Qt's own paste would run as well and insert the text twice.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &LabeledEdit::pasteFirstLine);
    }
    menu->exec(event->globalPos());
}
