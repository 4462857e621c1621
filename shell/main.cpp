#include "interaction/SettingsSave.h"
#include "printing/QtPrinterService.h"
#include "storage/FileSizeSignal.h"
#include "ProgramInfo.h"
#include "VexFrame.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::ProductName);
    QApplication::setOrganizationName(ProgramInfo::CompanyName);
    QApplication::setApplicationVersion(ProgramInfo::VersionText);
    InstallSystemPrinters();

    TVexFrame frame;
    frame.show();
    const int result = QApplication::exec();
    SaveAppSettings();
    return result;
}
