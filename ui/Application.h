#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

// The application object. Its title is the caption of the box that reports
// an error no handler caught; the program then carries on in its event loop.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // Everything the program sets up before its window: the title, version
    // and desktop identity, the window icon, the fonts and Qt's Chinese
    // texts. The entry point, the tests and the start-up probe share it.
    void setUpProgram();

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The last line of defence: an error escaping any event handler.
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs a click handler and reports what it throws the same way, before
    // the error can unwind through Qt's own event delivery.
    template <typename Handler> static void runReportingErrors(Handler &&handler)
    {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            showException(std::current_exception());
        }
    }

    // Error icon, "OK", the application title as caption, and the message
    // with a full stop appended when its last character sorts after ".". A
    // ClerkError's text is a finished Chinese sentence and shown as it is.
    static void showException(std::exception_ptr error);

    static QString messageWithFullStop(const QString &message);

private:
    QString m_title;
};
