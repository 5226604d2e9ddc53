/*
 * Keeps a sibling label in step with the box: moves, resizes and changes of font or text end in
 * placeLabel(), which measures the label afresh and puts it to the left.
 */
#include "LabeledEdit.h"

#include "SteadyCursor.h"

#include <QEvent>
#include <QLabel>

LabeledEdit::LabeledEdit(QWidget *parent) : FirstLineEdit(parent), m_label(new QLabel(parent))
{
    m_label->setBuddy(this);
    // 年利率 has no length limit: megabytes may be pasted into it.
    SteadyCursor::install(this);
}

LabeledEdit::~LabeledEdit()
{
    // The shared parent may have deleted the label first; the QPointer is then null and this does
    // nothing.
    delete m_label;
}

void LabeledEdit::setVisible(bool visible)
{
    FirstLineEdit::setVisible(visible);
    if (m_label)
        m_label->setVisible(visible);
}

void LabeledEdit::setLabelText(const QString &text)
{
    m_label->setText(text);
    setAccessibleName(text);
    placeLabel();
}

void LabeledEdit::moveEvent(QMoveEvent *event)
{
    FirstLineEdit::moveEvent(event);
    placeLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent *event)
{
    FirstLineEdit::resizeEvent(event);
    placeLabel();
}

void LabeledEdit::changeEvent(QEvent *event)
{
    FirstLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The label is no child of the box, so it does not inherit its font.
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
    // A box at (100, 10), 20 high, puts a 60 by 12 label at (37, 14).
    m_label->move(x() - LabelSpacing - size.width(), y() + (height() - size.height()) / 2);
}
