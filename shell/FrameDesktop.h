#pragma once

#include "statusinfo/DesktopInterface.h"

class TVexFrame;

// The frame's stand-in for the desktop object until that is built: it closes
// the frame's document windows and names the open data file in the caption.
class TFrameDesktop : public TDesktopInterface
{
public:
    explicit TFrameDesktop(TVexFrame &Frame) : m_frame(Frame) {}

    // Closes every document window, each asking its own question; a window
    // that refuses stays open.
    void CloseAll() override;
    // "Vexlor", followed by " - " and the data file's name while one is open.
    void UpdateCaption() override;

private:
    TVexFrame &m_frame;
};
