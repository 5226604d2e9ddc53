// Starts the program's window and ends as soon as it is shown: timed from
// outside (tools/bench.sh) against BareStartProbe, a plain Qt window.
#include "Application.h"
#include "Fonts.h"
#include "mivo1.h"
#include "version.h"

#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    app.setTitle(QStringLiteral(MIVO_APP_TITLE));
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/mivo.png")));
    RegisterFontSubstitutions();
    Tfrm_mivo frm_mivo;
    frm_mivo.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
