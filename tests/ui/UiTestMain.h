#pragma once

#include "Application.h"
#include "version.h"

#include <QTest>

// Runs a Qt Test class inside the program's own application object, so that
// its error handler and fonts are those of the program.
#define MIVO_UI_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Application app(argc, argv);                                                               \
        app.setUpProgram();                                                                        \
        app.setQuitOnLastWindowClosed(false);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
