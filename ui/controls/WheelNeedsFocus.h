#pragma once

#include <QObject>

class QWidget;

// The mouse wheel changes a spin, date or combo box only while the box has
// the focus: a clerk scrolling a form past it changes nothing, and the wheel
// goes on to what holds the box (a scroll area scrolls). Nor does the wheel
// give the box the focus; a click or Tab does.
class WheelNeedsFocus : public QObject
{
    Q_OBJECT

public:
    // For `box` once, however often it is asked.
    static void install(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
