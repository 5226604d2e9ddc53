#include "PlainText.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Characters whose glyphs stand as they are, whatever their neighbours:
// digits, the signs of figures and dates, and CJK ideographs, punctuation
// and full-width forms. Latin letters are left out: "fi" joins, "AV" kerns.
bool StandsAlone(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (c) {
    case u' ':
    case u'.':
    case u',':
    case u'-':
    case u'+':
    case u'%':
    case u'/':
    case u':':
    case u'(':
    case u')':
        return true;
    default:
        break;
    }
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF01 && c <= 0xFF5E);
}

struct Glyph
{
    quint32 index = 0; // 0: not in the font
    qreal advance = 0;
};

// One font's glyphs as they are first asked for.
struct FontGlyphs
{
    QFont font;
    int dpiX;
    int dpiY;
    QRawFont raw;
    QHash<char16_t, Glyph> glyphs;

    const Glyph &glyph(char16_t c)
    {
        auto found = glyphs.find(c);
        if (found != glyphs.end())
            return *found;
        Glyph glyph;
        const QChar character(c);
        int count = 1;
        if (raw.glyphIndexesForChars(&character, 1, &glyph.index, &count) && count == 1 &&
            glyph.index != 0) {
            QPointF advance;
            raw.advancesForGlyphIndexes(&glyph.index, &advance, 1);
            // The text layout adds advances in 1/64 of a pixel.
            glyph.advance = std::round(advance.x() * 64) / 64;
        } else {
            glyph.index = 0;
        }
        return *glyphs.insert(c, glyph);
    }
};

// The grids and the reports use a few fonts, on screen and on paper; a few
// are kept, the oldest dropped. A font's equality leaves out the resolution
// its glyphs are made for, so that goes with it.
FontGlyphs &GlyphsOf(const QFont &font, const QPaintDevice &device)
{
    static std::vector<FontGlyphs> known;
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    for (FontGlyphs &glyphs : known) {
        if (glyphs.dpiX == dpiX && glyphs.dpiY == dpiY && glyphs.font == font)
            return glyphs;
    }
    if (known.size() >= 8)
        known.erase(known.begin());
    known.push_back({font, dpiX, dpiY, QRawFont::fromFont(font), {}});
    return known.back();
}

bool PlainFont(const QFont &font)
{
    return !font.underline() && !font.overline() && !font.strikeOut() &&
           font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
           font.capitalization() == QFont::MixedCase;
}

// A text set from its glyphs, with its origin on the baseline.
struct SetText
{
    QGlyphRun run;
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

// The text set from the painter's font without the text layout; nothing
// where it needs the layout.
std::optional<SetText> SetFromGlyphs(QPainter *painter, const QString &text)
{
    const QFont &font = painter->font();
    const QPaintDevice *device = painter->device();
    if (text.isEmpty() || !device || painter->transform().type() > QTransform::TxTranslate ||
        device->devicePixelRatio() != 1 || !PlainFont(font))
        return std::nullopt;
    FontGlyphs &fontGlyphs = GlyphsOf(font, *device);
    if (!fontGlyphs.raw.isValid())
        return std::nullopt;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (!StandsAlone(c))
            return std::nullopt;
        const Glyph &glyph = fontGlyphs.glyph(c);
        if (glyph.index == 0)
            return std::nullopt;
        indexes.append(glyph.index);
        positions.append(QPointF(x, 0));
        x += glyph.advance;
    }
    SetText set;
    set.run.setRawFont(fontGlyphs.raw);
    set.run.setGlyphIndexes(indexes);
    set.run.setPositions(positions);
    set.width = x;
    set.ascent = fontGlyphs.raw.ascent();
    set.descent = fontGlyphs.raw.descent();
    return set;
}

} // namespace

void DrawCellText(QPainter *painter, const QRect &cell, int inset, const QString &text,
                  bool alignRight)
{
    const std::optional<SetText> set = SetFromGlyphs(painter, text);
    // Aligned right, the text keeps the inset and the grid line clear on
    // the right; too wide for that, it starts at the left inset as usual.
    int left = inset;
    if (alignRight) {
        const qreal width = set ? set->width : painter->fontMetrics().horizontalAdvance(text);
        left = std::max(inset, int(std::floor(cell.width() - inset - 1 - width)));
    }
    if (set) {
        // Ink stays within the advances and the font's height, with a pixel
        // or two to spare on the right for a glyph's overhang.
        const bool inside = left + set->width + 2 <= cell.width() &&
                            inset + set->ascent + set->descent <= cell.height();
        if (!inside) {
            painter->save();
            painter->setClipRect(cell);
        }
        painter->drawGlyphRun(QPointF(cell.left() + left, cell.top() + inset + set->ascent),
                              set->run);
        if (!inside)
            painter->restore();
        return;
    }
    painter->save();
    painter->setClipRect(cell);
    painter->drawText(cell.adjusted(left, inset, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

void DrawTextLine(QPainter *painter, const QPointF &baseline, const QString &text)
{
    if (const std::optional<SetText> set = SetFromGlyphs(painter, text))
        painter->drawGlyphRun(baseline, set->run);
    else
        painter->drawText(baseline, text);
}
