#pragma once

#include "base/Cents.h"
#include "base/Extended.h"

#include <QString>

#include <optional>
#include <string>

// How amounts and dates are written in the grid and the report, and the
// report's field conversions. Widths count GBK bytes: one per ASCII
// character, two per Chinese character or full-width sign, which is what the
// report's font gives on screen and on paper. A text longer than its field is
// written whole and widens the line.

// The width of a text in GBK bytes.
int GbkWidth(const QString &text);

// "%Ns": right-aligned in `width` positions.
QString PadLeft(const QString &text, int width);
// "%-Ns": left-aligned, filled up with spaces on the right.
QString PadRight(const QString &text, int width);
// The amount right-aligned in `width` positions, as ShownMoneyString and
// CentsString write it.
QString ShownMoneyField(Extended amount, int width);
QString CentsField(Cents amount, int width);

// The system locale's decimal separator, UTF-8: numbers are read and written
// with it where they meet the window.
std::string LocaleDecimalSeparator();

// A number as the clerk typed it, in the window's grammar and with the
// locale's decimal separator; nothing when it is not one.
std::optional<Extended> TypedNumber(const QString &typed);
// The same as a plain value, NaN when it is not a number: the engines' range
// checks refuse it.
Extended TypedNumberOrNaN(const QString &typed);

// The amount as the views show it, with the locale's decimal separator:
// an Extended cent-rounded (ShownMoneyText), cents exactly (CentsText).
QString ShownMoneyString(Extended amount);
QString CentsString(Cents amount);
// The date text: "2026年3月20日".
QString DateString(TDateTime date);
