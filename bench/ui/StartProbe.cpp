// Starts the program's window and ends as soon as it has painted itself:
// timed from outside (start_bench) against BareStartProbe, a plain Qt window.
#include "Application.h"
#include "QuitAfterFirstPaint.h"
#include "mivo1.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    app.setUpProgram();
    Tfrm_mivo frm_mivo;
    const QuitAfterFirstPaint quit(&frm_mivo, argc, argv);
    frm_mivo.show();
    return app.exec();
}
