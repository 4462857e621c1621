#include "FrameDesktop.h"

#include "ProgramInfo.h"
#include "VexFrame.h"
#include "dataset/VexDataSet.h"
#include "interaction/StatusCtrls.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

void TFrameDesktop::CloseAll()
{
    const bool wasClosing = StatusCtrls && StatusCtrls->ClosingAll;
    if (StatusCtrls)
        StatusCtrls->ClosingAll = true;
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow *window : m_frame.mdiArea()->subWindowList())
        windows << window;
    for (const QPointer<QMdiSubWindow> &window : windows)
        if (window)
            window->close();
    if (StatusCtrls)
        StatusCtrls->ClosingAll = wasClosing;
    UpdateCaption();
}

void TFrameDesktop::UpdateCaption()
{
    QString caption = ProgramInfo::ProductName;
    if (CurrentDataSet && !CurrentDataSet->GetFileName().isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(CurrentDataSet->GetFileName()).fileName();
    m_frame.setWindowTitle(caption);
}
