#include "planner/TabRound.h"

#include "EnterClicksButton.h"
#include "WheelNeedsFocus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

void TabRound::behaveLikeTheMainWindow(QWidget *window, QWidget *part, QWidget *last)
{
    // Enter clicks a focused button, as in the main window.
    for (QPushButton *button : part->findChildren<QPushButton *>())
        EnterClicksButton::install(button);
    // Tab leaves a table rather than walking its cells; arrows move inside.
    for (QAbstractItemView *view : part->findChildren<QAbstractItemView *>())
        view->setTabKeyNavigation(false);
    // A wheel over the form scrolls it; it changes only the box in use.
    for (QAbstractSpinBox *box : part->findChildren<QAbstractSpinBox *>())
        WheelNeedsFocus::install(box);
    for (QComboBox *box : part->findChildren<QComboBox *>())
        WheelNeedsFocus::install(box);
    // 客户姓名 came after the clerk's Tab habits were formed: it is the last
    // stop, so that every other control keeps its place in the round. A tab
    // made later joins the round before it.
    QWidget *before = window;
    for (QWidget *widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget != last && widget->focusPolicy() != Qt::NoFocus)
            before = widget;
    }
    QWidget::setTabOrder(before, last);
}

QWidget *TabRound::join(QWidget *window, QWidget *part, QWidget *after, QWidget *last)
{
    behaveLikeTheMainWindow(window, part, last);
    // A widget made late joins the round at its end: move the part's stops,
    // in their order, to follow `after`, as they stand on screen. A stop
    // inside another one moves with it.
    QWidgetList stops;
    for (QWidget *widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() == Qt::NoFocus || !(widget == part || part->isAncestorOf(widget)))
            continue;
        const bool inner = std::any_of(stops.cbegin(), stops.cend(), [widget](QWidget *stop) {
            return stop->isAncestorOf(widget);
        });
        if (!inner)
            stops << widget;
    }
    QWidget *previous = after;
    for (QWidget *stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    return part;
}
