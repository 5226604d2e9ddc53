/*
 * Sets up the process-wide Qt state and turns exceptions that escape event handling into an error
 * box. notify() wraps the delivery of events and passes what it catches to showException(), which
 * picks the text by exception type and waits until the box is closed. The caption comes from the
 * title that setUpProgram() stores, so that call belongs before the first window.
 */
#include "Application.h"

#include "ClerkError.h"
#include "Fonts.h"
#include "QtTranslations.h"
#include "version.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The program keeps no settings, and neither may Qt's own widgets: the
    // file dialog would remember its folders. Their settings go nowhere.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

void Application::setUpProgram()
{
    setTitle(QStringLiteral(MIVO_APP_TITLE));
    setApplicationVersion(QStringLiteral(MIVO_VERSION));
    setDesktopFileName(QStringLiteral(MIVO_APP_ID));
    setWindowIcon(QIcon(QStringLiteral(":/icons/mivo.png")));
    RegisterFontSubstitutions();
    InstallQtTranslations();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
    }
    // The failed event counts as handled, and the event loop goes on.
    return true;
}

void Application::showException(std::exception_ptr error)
{
    QString message = QStringLiteral("Unknown error");
    bool finishedSentence = false;
    try {
        // Rethrowing is the way to sort an exception_ptr by type; an exception of an unlisted type
        // keeps the default text.
        std::rethrow_exception(error);
    } catch (const ClerkError &e) {
        message = e.text();
        finishedSentence = true;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }

    const auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    const QString caption = app ? app->title() : QCoreApplication::applicationName();
    QMessageBox box(QMessageBox::Critical, caption,
                    finishedSentence ? message : messageWithFullStop(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

QString Application::messageWithFullStop(const QString &message)
{
    // "Disk full" gains a stop, while "Failed!" and "Done." stay as they are. The empty check
    // comes first because back() needs a character.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}
