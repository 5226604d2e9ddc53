#pragma once

#include <QProxyStyle>

// The application's style with a spin box's frame and arrow buttons drawn
// narrower, leaving more of a small box to its text.
class CompactSpinBoxStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    static constexpr int ButtonWidth = 13;
    static constexpr int FrameWidth = 2;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;
};
