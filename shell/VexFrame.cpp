#include "VexFrame.h"

#include "ProgramInfo.h"

#include <QMdiArea>

TVexFrame::TVexFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setWindowTitle(ProgramInfo::ProductName);
    setCentralWidget(m_mdiArea);
    resize(1024, 720);
}
