/*
 * Paints header sections as flat fixed cells, in colours and font taken from the widget's palette
 * and font. paintSection() fetches a section's text from the model and leaves the drawing to the
 * static paintFixedCell(), which needs no header instance.
 */
#include "GridHeader.h"

#include "PlainText.h"

#include <QPainter>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent)
    : ActivationQuietView(orientation, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void GridHeader::paintFixedCell(QPainter *painter, const QRect &rect, const QString &text,
                                const QWidget *widget)
{
    const QPalette &palette = widget->palette();
    painter->save();
    painter->fillRect(rect, palette.button());
    // The grid line on the right and at the bottom, like between other cells.
    painter->setPen(palette.color(QPalette::Dark));
    // A QRect's right and bottom edges lie inside it, so the lines use up the last pixel column
    // and row. The text below gets the rest: 79 by 19 of an 80 by 20 cell.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(palette.color(QPalette::ButtonText));
    painter->setFont(widget->font());
    DrawCellText(painter, rect.adjusted(0, 0, -1, -1), TextInset, text);
    painter->restore();
}

QSize GridHeader::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(length(), height()) : QSize(width(), length());
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Without a model the cell is still painted, with no text.
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    paintFixedCell(painter, rect, text, this);
}
