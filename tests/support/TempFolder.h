#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder that exists for the life of a test and is removed afterwards.
class TTempFolder
{
public:
    TTempFolder();

    QString path() const { return m_dir.path(); }
    // Absolute path of a file inside the folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a file in the folder and returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
};
