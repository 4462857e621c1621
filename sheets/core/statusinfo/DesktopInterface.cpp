#include "statusinfo/DesktopInterface.h"

namespace {

TDesktopInterface *g_desktop = nullptr;

} // namespace

TDesktopInterface::~TDesktopInterface() = default;

TDesktopInterface *CurrentDesktop()
{
    return g_desktop;
}

TDesktopInterface *SetCurrentDesktop(TDesktopInterface *Desktop)
{
    TDesktopInterface *previous = g_desktop;
    g_desktop = Desktop;
    return previous;
}
