// Entry of every test program: a private home and configuration folder, the
// offscreen platform, then one QApplication for the whole run.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

void UsePrivateHome(const QString &home)
{
    const QByteArray h = QDir(home).absolutePath().toLocal8Bit();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
}

// A temporary folder of this test process's own: tests that run at the same
// time (ctest -j) never see each other's temporary files. Sticky and open to
// all, as /tmp is, so that a child that gives up the superuser's rights can
// still make its own folder there.
bool UsePrivateTempFolder(const QString &folder)
{
    if (::chmod(QFile::encodeName(folder).constData(), 01777) != 0)
        return false;
    qputenv("TMPDIR", QFile::encodeName(folder));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Tests never draw on a real screen, and never touch the user's settings
    // even when started by hand outside CTest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vex-test-home-XXXXXX"));
    if (!home.isValid())
        return EXIT_FAILURE;
    UsePrivateHome(home.path());
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/vex-test-tmp-XXXXXX"));
    if (!temp.isValid() || !UsePrivateTempFolder(temp.path()))
        return EXIT_FAILURE;
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlor"));
    QApplication::setOrganizationName(QStringLiteral("Dravikon"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
