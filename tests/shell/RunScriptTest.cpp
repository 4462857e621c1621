// scripts/run (and the scripts/setup it calls) in a copy of the scripts
// folder, with stand-ins for dpkg-query, apt-get, sudo, cmake and the built
// program that write what they are asked into a log: which steps a start takes
// on a new machine and on one where everything is built.
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString SourceDir = QStringLiteral(VEX_SOURCE_DIR);

// Each stand-in logs its name and arguments, one call a line.
const QByteArray LogCall = "echo \"$(basename \"$0\") $*\" >> \"$VEX_TEST_LOG\"\n";

// dpkg-query answers "installed" for every package but those in
// $VEX_TEST_MISSING, and nothing for those (as for a package it does not know).
const QByteArray DpkgQuery = "#!/bin/bash\n" + LogCall +
                             "fmt=\"$2\"; shift 2\n"
                             "for p in \"$@\"; do\n"
                             "  [[ \" $VEX_TEST_MISSING \" == *\" $p \"* ]] && continue\n"
                             "  if [[ $fmt == *Status-Abbrev* ]]; then echo \"ii  $p\"; else printf 'install ok installed'; fi\n"
                             "done\n";
// cmake: configuring writes the files a configured Ninja folder holds.
const QByteArray CMake = "#!/bin/bash\n" + LogCall +
                         "if [[ $1 == -S ]]; then\n"
                         "  mkdir -p \"$4\"\n"
                         "  printf 'CMAKE_BUILD_TYPE:STRING=Release\\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\\n' \"$2\" > \"$4/CMakeCache.txt\"\n"
                         "  touch \"$4/build.ninja\"\n"
                         "fi\n";
const QByteArray Passthrough = "#!/bin/bash\n" + LogCall + "exec \"$@\"\n";
const QByteArray Logger = "#!/bin/bash\n" + LogCall;

class RunScript : public ::testing::Test
{
protected:
    RunScript()
    {
        QDir(root.path()).mkpath(QStringLiteral("scripts"));
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        for (const char *name : {"run", "setup", "packages.txt"})
            QFile::copy(SourceDir + QStringLiteral("/scripts/") + QLatin1String(name),
                        root.filePath(QStringLiteral("scripts/") + QLatin1String(name)));
        Tool(QStringLiteral("bin/dpkg-query"), DpkgQuery);
        Tool(QStringLiteral("bin/cmake"), CMake);
        Tool(QStringLiteral("bin/sudo"), Passthrough);
        Tool(QStringLiteral("bin/apt-get"), Logger);
        // The built program; cmake --build (a stand-in) never makes it.
        QDir(root.path()).mkpath(QStringLiteral("build/release/shell"));
        Tool(QStringLiteral("build/release/shell/vexlor"), Logger);
    }

    void Tool(const QString &Name, const QByteArray &Text)
    {
        const QString path = root.writeFile(Name, Text);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The build folder as a configure of Home for BuildType leaves it.
    void Configured(const QString &Home, const QByteArray &BuildType)
    {
        root.writeFile(QStringLiteral("build/release/CMakeCache.txt"),
                       "CMAKE_BUILD_TYPE:STRING=" + BuildType + "\nCMAKE_HOME_DIRECTORY:INTERNAL=" + Home.toUtf8() + "\n");
        root.writeFile(QStringLiteral("build/release/build.ninja"), "");
    }

    // The calls of one run of scripts/run with Arguments, the first word of
    // each line the program called.
    QStringList Run(const QStringList &Arguments, const QString &Missing = {})
    {
        QFile::remove(root.filePath(QStringLiteral("log")));
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), root.filePath(QStringLiteral("bin")) + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("VEX_TEST_LOG"), root.filePath(QStringLiteral("log")));
        env.insert(QStringLiteral("VEX_TEST_MISSING"), Missing);
        bash.setProcessEnvironment(env);
        bash.start(QStringLiteral("bash"), QStringList{root.filePath(QStringLiteral("scripts/run"))} + Arguments);
        EXPECT_TRUE(bash.waitForFinished(60000));
        EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        QStringList calls =
            QString::fromUtf8(TTempFolder::readFile(root.filePath(QStringLiteral("log")))).split(u'\n', Qt::SkipEmptyParts);
        // The folders are the sandbox's, whatever its name.
        calls.replaceInStrings(root.path(), QStringLiteral("<root>"));
        return calls;
    }

    // The programs called, in order, one word each.
    static QString Programs(const QStringList &Calls)
    {
        QStringList out;
        for (const QString &c : Calls)
            out.append(c.section(u' ', 0, 0));
        return out.join(u' ');
    }

    TTempFolder root;
};

TEST_F(RunScript, ANewMachineInstallsConfiguresBuildsAndStarts)
{
    const QStringList calls = Run({QStringLiteral("data.vex")}, QStringLiteral("libminizip-dev"));
    EXPECT_TRUE(calls.contains(QStringLiteral("apt-get install -y --no-install-recommends libminizip-dev")))
        << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls.filter(QRegularExpression(QStringLiteral("^cmake -S <root> -B <root>/build/release -G Ninja "
                                                               "-DCMAKE_BUILD_TYPE=Release ")))
                    .size() == 1)
        << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("cmake --build <root>/build/release --target vexlor")));
    EXPECT_EQ(calls.back(), QStringLiteral("vexlor data.vex"));
}

// When everything is built, a start costs one package query and ninja's own
// look at what changed (ninja runs CMake again itself when a CMake file
// changed); a build folder configured for another checkout or build type is
// configured again.
TEST_F(RunScript, ABuiltProgramStartsWithoutInstallingOrConfiguring)
{
    const struct
    {
        const char *Name;
        QString Home;
        QByteArray BuildType;
        const char *Programs;
    } cases[] = {
        {"configured here", root.path(), "Release", "dpkg-query cmake vexlor"},
        {"configured for another checkout", QStringLiteral("/elsewhere"), "Release", "dpkg-query cmake cmake vexlor"},
        {"configured as a debug build", root.path(), "Debug", "dpkg-query cmake cmake vexlor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Configured(c.Home, c.BuildType);
        const QStringList calls = Run({QStringLiteral("-x"), QStringLiteral("a b.vdk")});
        EXPECT_EQ(Programs(calls), QLatin1String(c.Programs)) << calls.join(u'\n').toStdString();
        EXPECT_EQ(calls.filter(QStringLiteral("cmake --build <root>/build/release --target vexlor")).size(), 1);
        EXPECT_EQ(calls.back(), QStringLiteral("vexlor -x a b.vdk"));
    }
}

} // namespace
