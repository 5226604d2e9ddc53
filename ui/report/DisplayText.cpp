/*
 * Formats amounts and dates for display, parses typed numbers, and pads text to fixed columns.
 * Amounts are written with the system locale's decimal separator and then padded by GBK width, not
 * character count, so Chinese text and digits line up. Typed numbers are parsed with that same
 * separator.
 */
#include "DisplayText.h"

#include "base/CentRound.h"
#include "base/NumberText.h"
#include "base/OleDate.h"

#include <QLocale>

#include <QStringEncoder>
#include <limits>

#include <algorithm>
#include <limits>

int GbkWidth(const QString &text)
{
    // Most fields are ASCII: one byte a character, no codec needed.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return static_cast<int>(text.size());

    // Opening a codec costs far more than encoding a field: keep one.
    static thread_local QStringEncoder gbk("GBK");
    // The encoder keeps state between calls, hence one per thread.
    if (gbk.isValid())
        return static_cast<int>(QByteArray(gbk.encode(text)).size());
    // Without a GBK codec, count what GBK would: two bytes beyond ASCII.
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? 1 : 2;
    return width;
}

QString PadLeft(const QString &text, int width)
{
    // PadLeft("合计", 6) measures 4 and adds two spaces; the clamp at 0 adds none when the text
    // already fills or exceeds the field.
    return QString(std::max(0, width - GbkWidth(text)), QLatin1Char(' ')) + text;
}

QString PadRight(const QString &text, int width)
{
    return text + QString(std::max(0, width - GbkWidth(text)), QLatin1Char(' '));
}

std::string LocaleDecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}

QString ShownMoneyString(Extended amount)
{
    return QString::fromStdString(ShownMoneyText(amount, LocaleDecimalSeparator()));
}

QString CentsString(Cents amount)
{
    return QString::fromStdString(CentsText(amount, LocaleDecimalSeparator()));
}

QString ShownMoneyField(Extended amount, int width)
{
    return PadLeft(ShownMoneyString(amount), width);
}

QString CentsField(Cents amount, int width)
{
    return PadLeft(CentsString(amount), width);
}

QString DateString(TDateTime date)
{
    return QString::fromStdString(DateText(date));
}

std::optional<Extended> TypedNumber(const QString &typed)
{
    return TextToExtended(typed.toStdString(), LocaleDecimalSeparator());
}

Extended TypedNumberOrNaN(const QString &typed)
{
    // NaN fails every ordered comparison, so a range check refuses it only when written to demand
    // a value inside the range.
    return TypedNumber(typed).value_or(std::numeric_limits<Extended>::quiet_NaN());
}
