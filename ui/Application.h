#pragma once

#include <QApplication>
#include <QString>

// The application object. Its title is the caption of the box that reports
// an error no handler caught; the program then carries on in its event loop.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows an error's message the way uncaught errors are shown: error icon,
    // "OK", the application title as caption, and a full stop appended when
    // the message's last character sorts after ".".
    void showException(const QString &message);

    static QString messageWithFullStop(const QString &message);

private:
    QString m_title;
};
