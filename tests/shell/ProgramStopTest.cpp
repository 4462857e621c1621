// The end of the program's services, with the real user interface offscreen:
// what they tell the user while they stop.
#include "startup/ProgramStart.h"

#include "TempFolder.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// The settings file cannot be written at the end (its folder's name is taken
// by a file, which stops even a user who may write anywhere): the user is told
// once, in a message box, not only in a line on the error output.
TEST(ProgramStop, SettingsFileThatCannotBeWrittenIsToldOnce)
{
    TTempFolder folder;
    TDRVIniFile::SetRegistryFolder(folder.path());
    QStringList shown;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QStringList texts;
        for (const QLabel *label : modal->findChildren<QLabel *>())
            texts << label->text();
        shown << texts.join(QLatin1Char('|'));
        modal->close();
    });
    closer.start();
    const QString settingsFolder =
        QFileInfo(TDRVIniFile::RegistryKeyFile(SettingsNames::AppSettingsKey)).path();
    {
        TProgramServices services;
        ASSERT_NE(AppSettings(), nullptr);
        AppSettings()->WriteString(SettingsNames::ProductSection, QStringLiteral("LastDir"),
                                   folder.path());
        ASSERT_TRUE(QDir(settingsFolder).removeRecursively());
        folder.writeFile(QFileInfo(settingsFolder).fileName(),
                         "a file where the settings folder was");
    }
    TDRVIniFile::SetRegistryFolder(QString());
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Cannot write the settings file")))
        << shown[0].toStdString();
}
