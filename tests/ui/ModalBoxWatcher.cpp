/*
 * A 5 ms timer looks for an active modal message box, records it, and clicks the next queued
 * answer or rejects the box. The timer fires inside the box's own event loop, so a test blocked
 * there still moves on.
 */
#include "ModalBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

ModalBoxWatcher::ModalBoxWatcher()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxWatcher::poll);
    m_timer.start();
}

void ModalBoxWatcher::expect(QList<QMessageBox::StandardButton> answers)
{
    m_answers = std::move(answers);
}

QList<ModalBoxWatcher::Box> ModalBoxWatcher::takeBoxes()
{
    QList<Box> boxes;
    boxes.swap(m_boxes);
    // Answers left unused must not go to the boxes of a later step.
    m_answers.clear();
    return boxes;
}

int ModalBoxWatcher::unexpectedCount() const
{
    int count = 0;
    for (const Box &box : m_boxes)
        count += box.expected ? 0 : 1;
    return count;
}

void ModalBoxWatcher::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // The property marks a box already handled, so that a later tick does not record it twice.
    if (!box || !box->isVisible() || box->property("watched").toBool())
        return;
    box->setProperty("watched", true);

    Box seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    seen.expected = !m_answers.isEmpty();
    m_boxes << seen;

    if (seen.expected) {
        const QMessageBox::StandardButton answer = m_answers.takeFirst();
        if (QAbstractButton *button = box->button(answer)) {
            button->click();
            return;
        }
    }
    box->reject();
}
