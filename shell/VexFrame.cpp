/*
 * Builds the main window around an MDI area and installs the desktop object for the document
 * windows; m_desktop must exist before the scope that receives its pointer.
 */
#include "VexFrame.h"

#include "FrameDesktop.h"
#include "ProgramInfo.h"
#include "dialogs/DataGroupedPrompts.h"

#include <QMdiArea>

TVexFrame::TVexFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setWindowTitle(ProgramInfo::ProductName);
    setCentralWidget(m_mdiArea);
    resize(1024, 720);
    m_desktop = std::make_unique<TFrameDesktop>(*this);
    m_desktopScope = std::make_unique<TDesktopScope>(m_desktop.get());
    m_groupedPrompts = std::make_unique<TDataGroupedPrompts>();
}

TVexFrame::~TVexFrame() = default;
