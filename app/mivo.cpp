#include "Application.h"
#include "Fonts.h"
#include "mivo1.h"
#include "version.h"

#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a long plug-in message when it finds no display; say it in
// one line instead.
bool DisplayAvailable()
{
    const auto isSet = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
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

    Application app(argc, argv);
    app.setTitle(QStringLiteral(MIVO_APP_TITLE));
    app.setApplicationVersion(QStringLiteral(MIVO_VERSION));
    app.setDesktopFileName(QStringLiteral(MIVO_APP_ID));
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/mivo.png")));
    RegisterFontSubstitutions();

    Tfrm_mivo frm_mivo;
    frm_mivo.show();
    return app.exec();
}
