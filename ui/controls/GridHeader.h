#pragma once

#include "ActivationRepaint.h"

#include <QHeaderView>

// The fixed row or column of a StringGrid: cells in the button-face colour,
// text left-aligned 2 pixels in from the left and top, as in the other cells.
class GridHeader : public ActivationQuietView<QHeaderView>
{
    Q_OBJECT

public:
    explicit GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    static constexpr int TextInset = 2;

    // Paints one fixed cell; shared with the grid's top-left corner.
    static void paintFixedCell(QPainter *painter, const QRect &rect, const QString &text,
                               const QWidget *widget);

    // The grid fixes the header row's height and the fixed column's width,
    // so the hint is the size as it is: Qt's own measures every section's
    // text in bold, which loads a bold font that nothing draws.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
