#pragma once

#include <QString>

#include <exception>
#include <utility>

// How an error no handler caught is shown: error icon, "OK", the program's
// title as caption, and the message with a full stop appended when its last
// character sorts after "." (a ClerkError's Chinese text is shown as it is).
// Every window's click handlers report through it,
// so that an error never unwinds through Qt's own event delivery.
namespace ErrorReporting {

// The caption of the box; the application sets its title here.
void setCaption(const QString &caption);
QString caption();

void showException(std::exception_ptr error);

QString messageWithFullStop(const QString &message);

// Runs a click handler and reports what it throws.
template <typename Handler> void run(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        showException(std::current_exception());
    }
}

} // namespace ErrorReporting
