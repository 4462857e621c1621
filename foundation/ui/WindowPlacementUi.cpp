#include "WindowPlacementUi.h"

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
    const int width = Placement.Right - Placement.Left;
    const int height = Placement.Bottom - Placement.Top;
    if (width > 0 && height > 0)
        Form->setGeometry(Placement.Left, Placement.Top, width, height);
    Qt::WindowStates state = Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (Placement.ShowCmd == SW_SHOWMAXIMIZED)
        state |= Qt::WindowMaximized;
    else if (Placement.ShowCmd == SW_SHOWMINIMIZED)
        state |= Qt::WindowMinimized;
    Form->setWindowState(state);
}
