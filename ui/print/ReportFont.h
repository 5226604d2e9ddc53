#pragma once

#include <QFont>
#include <QStringList>

class QPaintDevice;

// The font a fixed-layout report is printed in, and the width of its widest
// line in that font.
struct FittedReportFont
{
    QFont font;
    qreal widest = 0;
};

// `font` on paper (pixel sizes are meant at 96 dots per inch), measured on
// `device`: on paper narrower than the widest line, `pageWidth` in the
// device's units, the whole font is made smaller, never the lines broken,
// so that the columns stay under their headers. Never below 6 pt, which
// nobody could read: throws ClerkError when one line would need a smaller
// font (a figure typed with thousands of digits), std::runtime_error
// (PrintableAreaTooSmallMessage) when the paper is too narrow for the
// report's ordinary lines.
FittedReportFont FitReportFont(const QStringList &lines, const QFont &font,
                               const QPaintDevice *device, qreal pageWidth);

extern const char *const PrintableAreaTooSmallMessage;
