/*
 * Computes where the frame, text and arrows of a spin box lie; other controls and parts keep the
 * base style's geometry. Rectangles are worked out left to right and mirrored at the end for
 * right-to-left layouts.
 */
#include "CompactSpinBoxStyle.h"

#include <QStyleOptionSpinBox>

QRect CompactSpinBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                          SubControl subControl, const QWidget *widget) const
{
    if (control != CC_SpinBox)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect box = option->rect;
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    const bool buttons = !spin || spin->buttonSymbols != QAbstractSpinBox::NoButtons;
    const int buttonWidth = buttons ? ButtonWidth : 0;
    const QRect inner = box.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    const int half = inner.height() / 2;
    QRect rect;
    switch (subControl) {
    case SC_SpinBoxFrame:
        rect = box;
        break;
    case SC_SpinBoxEditField:
        rect = QRect(inner.left(), inner.top(), inner.width() - buttonWidth, inner.height());
        break;
    case SC_SpinBoxUp:
        // right() is the last pixel inside, hence the + 1. In an 80 by 25 box at 0,0 the text
        // takes x 2 to 64 and the arrows 65 to 77; of the 21 inner rows Up gets 10 and Down 11.
        rect = buttons ? QRect(inner.right() - buttonWidth + 1, inner.top(), buttonWidth, half)
                       : QRect();
        break;
    case SC_SpinBoxDown:
        rect = buttons ? QRect(inner.right() - buttonWidth + 1, inner.top() + half, buttonWidth,
                               inner.height() - half)
                       : QRect();
        break;
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    return visualRect(option->direction, box, rect);
}
