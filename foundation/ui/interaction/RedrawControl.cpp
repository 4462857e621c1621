#include "interaction/RedrawControl.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> &MdiClient()
{
    static QPointer<QWidget> client;
    return client;
}
} // namespace

void RedrawOff(QWidget *window)
{
    if (window != nullptr)
        window->setUpdatesEnabled(false);
}

void RedrawOn(QWidget *window, bool now)
{
    if (window == nullptr)
        return;
    window->setUpdatesEnabled(true);
    // update() on a widget with children marks only its own area; the children
    // are invalidated explicitly like a redraw of all children would.
    window->update();
    for (QWidget *child : window->findChildren<QWidget *>())
        child->update();
    if (now)
        window->repaint();
}

void SetMDIClientWindow(QWidget *client)
{
    MdiClient() = client;
}

QWidget *MDIClientWindow()
{
    return MdiClient().data();
}

void MDIRedrawOff()
{
    RedrawOff(MdiClient().data());
}

void MDIRedrawOn()
{
    RedrawOn(MdiClient().data(), true);
}
