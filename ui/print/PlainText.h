#pragma once

class QPainter;
class QPointF;
class QRect;
class QString;

// Texts of figures, dates and Chinese drawn from the font's own glyphs, set
// one after the other at their advances: what Qt's text layout gives them,
// without its cost, for no font kerns or joins them. A grid of a thousand
// rows repaints and a report of thirty pages goes to PDF at a third of the
// time. Any other text, a character the font lacks, a scaled painter or a
// decorated font goes through the text layout as before.

// A grid cell's text `inset` pixels in from the top left of `cell`, clipped
// to it: pixel for pixel what QPainter::drawText(rect, Qt::AlignLeft |
// Qt::AlignTop, text) draws under setClipRect(cell). Aligned right, it ends
// `inset` pixels and the grid line in from the right edge instead, and
// starts no further left than the left inset.
void DrawCellText(QPainter *painter, const QRect &cell, int inset, const QString &text,
                  bool alignRight = false);

// One line of a report on its baseline, as QPainter::drawText(baseline, text)
// draws it: the same pixels on screen, the same bytes in a PDF.
void DrawTextLine(QPainter *painter, const QPointF &baseline, const QString &text);
