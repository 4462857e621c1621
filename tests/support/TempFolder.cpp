/*
 * Makes a uniquely named folder and handles whole files in it; a folder or output file that cannot
 * be made fails the test without stopping it.
 */
#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TTempFolder::TTempFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/vex-test-XXXXXX"))
{
    EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary folder";
}

QString TTempFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray TTempFolder::readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file looks like an empty one to the caller.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
