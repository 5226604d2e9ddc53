#include "Application.h"
#include "mivo1.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char *Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Qt aborts with a long plug-in message when it finds no display; say it in
// one line instead.
bool DisplayAvailable()
{
    return Environment("QT_QPA_PLATFORM") || Environment("DISPLAY") ||
           Environment("WAYLAND_DISPLAY");
}

QtMessageHandler QtDefaultHandler = nullptr;

// While the application object connects to the display: a display that is
// named but does not answer makes Qt's platform plug-in fail, and Qt then
// aborts. Its chatter is kept back and the failure ends the program in one
// line, with status 1.
void StartUpMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const char *wayland = Environment("WAYLAND_DISPLAY");
        const char *x11 = Environment("DISPLAY");
        const std::string display = wayland && !x11 ? wayland : x11 ? x11 : "";
        std::fprintf(stderr, "mivo: cannot open the display %s\n",
                     display.empty() ? "(none named)" : display.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (context.category && std::string(context.category).starts_with("qt.qpa"))
        return;
    if (QtDefaultHandler)
        QtDefaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    if (!DisplayAvailable()) {
        std::fputs("mivo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set)\n",
                   stderr);
        return 1;
    }

    QtDefaultHandler = qInstallMessageHandler(StartUpMessages);
    Application app(argc, argv);
    qInstallMessageHandler(QtDefaultHandler);
    app.setUpProgram();

    Tfrm_mivo frm_mivo;
    frm_mivo.show();
    return app.exec();
}
