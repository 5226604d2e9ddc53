#include "Application.h"

#include "Fonts.h"
#include "QtTranslations.h"
#include "version.h"

#include <QIcon>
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
    return true;
}
