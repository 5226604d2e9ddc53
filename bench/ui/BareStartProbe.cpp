// A bare Qt Widgets window of the same size, ended once painted: the
// yardstick for StartProbe. Built twice: empty, and with one label of
// Chinese text in the window's font, which adds what any window showing
// Chinese pays at start (the font database and a CJK font).
#include "QuitAfterFirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(889, 453);
#ifdef MIVO_PROBE_CHINESE_LABEL
    // The family the window's "宋体" resolves to here.
    QFont song(QStringLiteral("AR PL UMing CN"));
    song.setPixelSize(16);
    auto *label = new QLabel(QStringLiteral("本金："), &window);
    label->setFont(song);
#endif
    const QuitAfterFirstPaint quit(&window);
    window.show();
    return app.exec();
}
