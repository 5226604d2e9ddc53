/*
 * Turns a plain Enter or Return press into an animated click, through an event filter that is made
 * the button's child and so is deleted with it.
 */
#include "EnterClicksButton.h"

#include <QKeyEvent>
#include <QPushButton>

void EnterClicksButton::install(QPushButton *button)
{
    button->installEventFilter(new EnterClicksButton(button));
}

bool EnterClicksButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto *button = qobject_cast<QPushButton *>(watched);
    // The keypad's Enter carries KeypadModifier, so that modifier alone is let through.
    if (!enter || !button || key->modifiers() & ~Qt::KeypadModifier || key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    button->animateClick();
    return true;
}
