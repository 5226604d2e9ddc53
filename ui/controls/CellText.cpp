#include "CellText.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <cmath>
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

// The grids use two or three fonts; a few are kept, the oldest dropped.
FontGlyphs &GlyphsOf(const QFont &font)
{
    static std::vector<FontGlyphs> known;
    for (FontGlyphs &glyphs : known) {
        if (glyphs.font == font)
            return glyphs;
    }
    if (known.size() >= 8)
        known.erase(known.begin());
    known.push_back({font, QRawFont::fromFont(font), {}});
    return known.back();
}

bool PlainFont(const QFont &font)
{
    return !font.underline() && !font.overline() && !font.strikeOut() &&
           font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
           font.capitalization() == QFont::MixedCase;
}

} // namespace

void DrawCellText(QPainter *painter, const QRect &cell, int inset, const QString &text)
{
    const QFont &font = painter->font();
    const bool plain = !text.isEmpty() && painter->transform().type() <= QTransform::TxTranslate &&
                       painter->device() && painter->device()->devicePixelRatio() == 1 &&
                       PlainFont(font);
    if (plain) {
        FontGlyphs &fontGlyphs = GlyphsOf(font);
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(text.size());
        positions.reserve(text.size());
        qreal x = 0;
        bool covered = fontGlyphs.raw.isValid();
        for (qsizetype i = 0; covered && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            const Glyph &glyph = fontGlyphs.glyph(c);
            covered = StandsAlone(c) && glyph.index != 0;
            indexes.append(glyph.index);
            positions.append(QPointF(x, 0));
            x += glyph.advance;
        }
        if (covered) {
            QGlyphRun run;
            run.setRawFont(fontGlyphs.raw);
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            const QRawFont &raw = fontGlyphs.raw;
            // Ink stays within the advances and the font's height, with a
            // pixel or two to spare on the right for a glyph's overhang.
            const bool inside = inset + x + 2 <= cell.width() &&
                                inset + raw.ascent() + raw.descent() <= cell.height();
            if (!inside) {
                painter->save();
                painter->setClipRect(cell);
            }
            painter->drawGlyphRun(QPointF(cell.left() + inset, cell.top() + inset + raw.ascent()),
                                  run);
            if (!inside)
                painter->restore();
            return;
        }
    }
    painter->save();
    painter->setClipRect(cell);
    painter->drawText(cell.adjusted(inset, inset, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}
