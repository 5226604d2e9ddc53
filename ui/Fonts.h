#pragma once

#include <QFont>

// The window asks for the fonts of the counter's Windows desktops. Where
// they are missing, as on Linux, the same families resolve to look-alikes:
// "宋体" to a Song-style CJK font whose Chinese characters are exactly twice
// as wide as its ASCII ones, which the report's columns rely on.
void RegisterFontSubstitutions();

// "宋体" at the given pixel height.
QFont SongFont(int pixelSize);
// "MS Sans Serif" at the given pixel height.
QFont SansSerifFont(int pixelSize);
