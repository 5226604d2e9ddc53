#include "Fonts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

namespace {

const QString SongFamily = QStringLiteral("宋体");
const QString SansSerifFamily = QStringLiteral("MS Sans Serif");

} // namespace

void RegisterFontSubstitutions()
{
    // fontconfig alone would map SimSun to a Latin font: the Chinese text
    // would then come from a fallback of another width.
    const QStringList song = {QStringLiteral("AR PL UMing CN"),
                              QStringLiteral("WenQuanYi Zen Hei Mono")};
    QFont::insertSubstitutions(SongFamily, song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(SansSerifFamily,
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("AR PL UMing CN")});
}

QFont SongFont(int pixelSize)
{
    QFont font(SongFamily);
    font.setPixelSize(pixelSize);
    return font;
}

QFont SansSerifFont(int pixelSize)
{
    QFont font(SansSerifFamily);
    font.setPixelSize(pixelSize);
    return font;
}

void KeepCaptionInView(QLabel *caption, int nextLeft)
{
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QString text = caption->text();
    const auto inkRight = [&] {
        return caption->x() + QFontMetrics(font).boundingRect(text).right();
    };
    // Letter spacing applies after every character, the last one included.
    for (int spacing = -1; inkRight() >= nextLeft && spacing >= -4; --spacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    caption->setFont(font);
}
