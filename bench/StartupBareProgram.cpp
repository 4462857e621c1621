// The bare side of the start-up benchmark's process timing: a plain Qt
// program that sets up the icon theme as the program does, shows a main
// window with the frame's widgets (BareFrame.h) and, like the program started
// with the first-paint report, writes the marker once the window has painted
// and ends.
#include "startup/FirstPaintReport.h"
#include "startup/ProgramIcons.h"

#include "BareFrame.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallProgramIcons();
    QMainWindow frame;
    BuildBareFrame(frame);
    new TFirstPaintWatch(frame, [] {
        WriteFirstPaintMarker();
        QCoreApplication::exit(0);
    });
    frame.show();
    return QApplication::exec();
}
