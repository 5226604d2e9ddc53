#pragma once

#include <QObject>

class QPushButton;

// Enter or Return on a focused push button clicks it, as Space does, the
// way buttons behave on the counter's desktops. The button does not become
// a default button: Enter elsewhere in the window does nothing.
class EnterClicksButton : public QObject
{
    Q_OBJECT

public:
    static void install(QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
