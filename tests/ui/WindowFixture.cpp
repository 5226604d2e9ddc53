/*
 * Creates the watcher before the window and takes both down again.
 */
#include "WindowFixture.h"

#include <QTest>

void WindowFixture::open()
{
    boxes = std::make_unique<ModalBoxWatcher>();
    window = std::make_unique<Tfrm_mivo>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void WindowFixture::close()
{
    // Read before the watcher is destroyed; compared last, so that a failure still frees both.
    const int unexpected = boxes ? boxes->unexpectedCount() : 0;
    window.reset();
    boxes.reset();
    QCOMPARE(unexpected, 0);
}
