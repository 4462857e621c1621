#include "settings/WindowPlacementUi.h"

#include <QRect>
#include <QWidget>

TWindowPlacement GetFormPlacement(const QWidget *Form)
{
    TWindowPlacement p;
    p.Length = TWindowPlacement::ValidLength;
    const Qt::WindowStates state = Form->windowState();
    if (state & Qt::WindowMinimized)
        p.ShowCmd = SW_SHOWMINIMIZED;
    else if (state & Qt::WindowMaximized)
        p.ShowCmd = SW_SHOWMAXIMIZED;
    else
        p.ShowCmd = SW_SHOWNORMAL;
    // A window never shown has no normal geometry yet; its geometry is it.
    QRect normal = Form->normalGeometry();
    if (!normal.isValid())
        normal = Form->geometry();
    p.Left = normal.left();
    p.Top = normal.top();
    p.Right = normal.left() + normal.width();
    p.Bottom = normal.top() + normal.height();
    p.MinX = p.MinY = p.MaxX = p.MaxY = -1;
    return p;
}

void SetFormPlacement(QWidget *Form, const TWindowPlacement &Placement)
{
    if (Placement.Length == 0)
        return;
    // The record comes from a settings value or a desktop file: the size is
    // taken in 64 bits and a rectangle no window can have is not applied.
    const qint64 width = qint64(Placement.Right) - Placement.Left;
    const qint64 height = qint64(Placement.Bottom) - Placement.Top;
    if (width > 0 && height > 0 && width <= QWIDGETSIZE_MAX && height <= QWIDGETSIZE_MAX)
        Form->setGeometry(Placement.Left, Placement.Top, int(width), int(height));
    Qt::WindowStates state = Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (Placement.ShowCmd == SW_SHOWMAXIMIZED)
        state |= Qt::WindowMaximized;
    else if (Placement.ShowCmd == SW_SHOWMINIMIZED)
        state |= Qt::WindowMinimized;
    Form->setWindowState(state);
}
