// A bare Qt Widgets window of the same size, ended once painted: the
// yardstick for StartProbe. Built twice: empty, and with the window's fonts
// (the same families, substitutions and sizes: the sans window font, 宋体 at
// 16 px on a label of Chinese text and at 21 px on the "%"), which adds what
// any window showing that text pays at start: the font database and the
// CJK font's faces.
#include "QuitAfterFirstPaint.h"

#ifdef MIVO_PROBE_CHINESE_LABEL
#include "Fonts.h"
#endif

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(889, 453);
#ifdef MIVO_PROBE_CHINESE_LABEL
    RegisterFontSubstitutions();
    window.setFont(SansSerifFont(11));
    auto *label = new QLabel(QStringLiteral("本金："), &window);
    label->setFont(SongFont(16));
    label->setGeometry(16, 28, 80, 16);
    auto *percent = new QLabel(QStringLiteral("%"), &window);
    percent->setFont(SongFont(21));
    percent->setGeometry(149, 56, 11, 21);
#endif
    const QuitAfterFirstPaint quit(&window, argc, argv);
    window.show();
    return app.exec();
}
