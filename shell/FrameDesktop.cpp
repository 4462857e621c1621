#include "FrameDesktop.h"

#include "ProgramInfo.h"
#include "VexFrame.h"
#include "dataset/VexDataSet.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

void TFrameDesktop::CloseAll()
{
    // No desktop file stands behind this frame yet, so nobody has asked about
    // unsaved work: ClosingAll stays off and each window asks its own question.
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow *window : m_frame.mdiArea()->subWindowList())
        windows << window;
    for (const QPointer<QMdiSubWindow> &window : windows)
        if (window)
            window->close();
    UpdateCaption();
}

void TFrameDesktop::UpdateCaption()
{
    QString caption = ProgramInfo::ProductName;
    if (CurrentDataSet && !CurrentDataSet->GetFileName().isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(CurrentDataSet->GetFileName()).fileName();
    m_frame.setWindowTitle(caption);
}
