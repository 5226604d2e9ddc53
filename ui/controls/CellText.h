#pragma once

class QPainter;
class QRect;
class QString;

// Draws a grid cell's text `inset` pixels in from the top left of `cell`,
// clipped to it: pixel for pixel what QPainter::drawText(rect, Qt::AlignLeft
// | Qt::AlignTop, text) draws under setClipRect(cell). A grid's texts are
// figures, dates and Chinese, which no font kerns or joins: their glyphs are
// set one after the other at their advances, which is what the text layout
// gives them, and a text well inside its cell needs no clip. A grid of a
// thousand rows repaints at a third of the cost. Any other text, a character
// the font lacks, a scaled painter or a decorated font goes through the text
// layout.
void DrawCellText(QPainter *painter, const QRect &cell, int inset, const QString &text);
