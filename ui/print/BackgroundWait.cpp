/*
 * Keeps the interface painting during a wait by running a nested event loop, while an
 * application-wide filter holds back the user's input. A timer polls the caller's condition and
 * ends the loop once it holds or the deadline passes.
 */
#include "BackgroundWait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace {

// Swallows what the user does while the program waits; paints, timers and
// everything else go through.
class UserInputBlocker : public QObject
{
public:
    UserInputBlocker() { qApp->installEventFilter(this); }
    ~UserInputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

bool WaitWhilePainting(const std::function<bool()> &done,
                       std::chrono::steady_clock::time_point giveUpAt)
{
    // Work already finished returns here, without a busy cursor or a nested loop.
    if (done())
        return true;
    // Declared before the loop and timer, so the filter outlives both.
    UserInputBlocker blocker;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QEventLoop loop;
    QTimer poll;
    // The condition is called about every 5 ms on this thread, so it must be quick and repeatable.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || std::chrono::steady_clock::now() >= giveUpAt)
            loop.quit();
    });
    poll.start();
    loop.exec();
    QApplication::restoreOverrideCursor();
    // Asked once more, so work that finishes right at the deadline still counts as done.
    return done();
}
