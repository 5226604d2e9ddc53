#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstring>

// Ends the application once the watched window has painted itself: a start
// counts until the window is on screen, text and all. Given "--idle-memory"
// as the program's first argument, it waits a quarter of a second with the
// window up and idle, prints the resident size in kB, and ends then.
class QuitAfterFirstPaint : public QObject
{
public:
    QuitAfterFirstPaint(QObject *window, int argc, char *argv[])
        : m_reportMemory(argc > 1 && std::strcmp(argv[1], "--idle-memory") == 0)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            if (m_reportMemory)
                QTimer::singleShot(250, QCoreApplication::instance(), [] {
                    std::printf("%ld\n", ResidentKb());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            else
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    static long ResidentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }

    bool m_reportMemory;
    bool m_painted = false;
};
