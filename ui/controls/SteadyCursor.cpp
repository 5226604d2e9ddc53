/*
 * Keeps the application's cursor flash time at zero while the watched line edit has the focus and
 * holds more than LongText characters. Focus events and text changes both lead to follow(), which
 * acts only when the answer changes, so the zero it sets is not later saved as the time to
 * restore.
 */
#include "SteadyCursor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>

void SteadyCursor::install(QLineEdit *edit)
{
    new SteadyCursor(edit);
}

SteadyCursor::SteadyCursor(QLineEdit *edit) : QObject(edit), m_edit(edit)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { follow(m_edit->hasFocus()); });
}

SteadyCursor::~SteadyCursor()
{
    // A box destroyed while holding would otherwise leave the application's cursors standing
    // still.
    if (m_holding)
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

bool SteadyCursor::eventFilter(QObject *watched, QEvent *event)
{
    // Before the line edit starts or stops its blinking.
    if (event->type() == QEvent::FocusIn)
        follow(true);
    else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
        follow(false);
    return QObject::eventFilter(watched, event);
}

void SteadyCursor::follow(bool focused)
{
    const bool hold = focused && m_edit->text().size() > LongText;
    if (hold == m_holding)
        return;
    // Only the focused box blinks, so the application's setting is this
    // box's alone meanwhile.
    QStyleHints *hints = QGuiApplication::styleHints();
    if (hold) {
        m_flashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else {
        hints->setCursorFlashTime(m_flashTime);
    }
    m_holding = hold;
}
