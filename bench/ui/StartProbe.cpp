// Starts the program's window and ends as soon as it has painted itself: timed from
// outside (tools/bench.sh) against BareStartProbe, a plain Qt window.
#include "Application.h"
#include "Fonts.h"
#include "QuitAfterFirstPaint.h"
#include "mivo1.h"
#include "version.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    app.setTitle(QStringLiteral(MIVO_APP_TITLE));
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/mivo.png")));
    RegisterFontSubstitutions();
    Tfrm_mivo frm_mivo;
    const QuitAfterFirstPaint quit(&frm_mivo);
    frm_mivo.show();
    return app.exec();
}
