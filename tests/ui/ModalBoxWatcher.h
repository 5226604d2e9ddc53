#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the message boxes a test expects and records what they showed.
// A box nobody expected is recorded and dismissed, so that a test fails on
// it instead of hanging in the box's event loop.
class ModalBoxWatcher : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons; // button texts, in the box's order
        bool expected = false;
    };

    ModalBoxWatcher();

    // The next boxes are answered with these buttons, in this order.
    void expect(QList<QMessageBox::StandardButton> answers);

    QList<Box> takeBoxes();
    int unexpectedCount() const;

private:
    void poll();

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QList<Box> m_boxes;
};
