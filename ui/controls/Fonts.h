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

class QLabel;

// Keeps a caption's ink clear of the control that begins at `nextLeft` in
// the same parent. A caption's box may run under that control, as "贷款期数："
// does under the period box: with the Song font the full-width colon's ink
// sits on the left of its cell and stays in view, with WenQuanYi it is
// centred and would be hidden. Where that happens the caption's letters move
// just far enough closer together; its box and text stay as they are.
void KeepCaptionInView(QLabel *caption, int nextLeft);
