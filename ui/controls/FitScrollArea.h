#pragma once

#include <QScrollArea>

// A scroll area that asks for the whole height of what it holds: laid out
// where there is room it shows everything without a scroll bar, and only
// where the window is too low does it give way and scroll. Qt's own asks
// for at most 24 lines, measured once.
class FitScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FitScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
