/*
 * Runs each event delivery inside RunCommand; an event whose delivery an exception cuts short
 * counts as not handled.
 */
#include "interaction/VexApplication.h"

#include "interaction/CommandGuard.h"

TVexApplication::TVexApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TVexApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    RunCommand([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
