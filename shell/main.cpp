/*
 * Creates the application object, gives it its names and version, and passes the command-line
 * arguments, without the program's own path, to RunProgram, whose result becomes the exit code.
 */
#include "ProgramInfo.h"
#include "interaction/VexApplication.h"
#include "startup/ProgramStart.h"
#include "storage/FileSizeSignal.h"

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    TVexApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::ProductName);
    QApplication::setOrganizationName(ProgramInfo::CompanyName);
    QApplication::setApplicationVersion(ProgramInfo::VersionText);
    return RunProgram(QApplication::arguments().mid(1));
}
