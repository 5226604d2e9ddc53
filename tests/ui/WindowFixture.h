#pragma once

#include "ModalBoxWatcher.h"
#include "mivo1.h"

#include <memory>

// The program's window, shown and active, with a watcher that answers its
// message boxes. open() in a test's init(), close() in its cleanup(): a box
// the test did not expect fails it there.
struct WindowFixture
{
    std::unique_ptr<ModalBoxWatcher> boxes;
    std::unique_ptr<Tfrm_mivo> window;

    void open();
    void close();
};
