#include "update/UpdateInfo.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

QStringList SplitInfoLines(const QString &Text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = Text.split(lineBreak);
    // A final line break ends the last line rather than opening an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool ParseUpdateInfo(const QStringList &Lines, TUpdateInfo &Info)
{
    if (Lines.size() < 3)
        return false;
    const QString &versionLine = Lines.at(0);
    const QString &downloadLine = Lines.at(2);
    if (!versionLine.startsWith(UpdateInfoKeys::NewVer, Qt::CaseSensitive)
        || !downloadLine.startsWith(UpdateInfoKeys::Download, Qt::CaseSensitive))
        return false;
    Info.NewVersion = versionLine.mid(UpdateInfoKeys::NewVer.size()).remove(QLatin1Char(' '));
    Info.DownloadAddress = downloadLine.mid(UpdateInfoKeys::Download.size());
    Info.ReleaseNotes = Lines.mid(3);
    return true;
}

namespace {

// A version written as a plain decimal number with "." (no sign, no exponent).
bool ReadVersionNumber(const QString &Text, double &Value)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d*)?$|^\\.\\d+$"));
    if (!number.match(Text).hasMatch())
        return false;
    bool ok = false;
    Value = QLocale::c().toDouble(Text, &ok);
    return ok;
}

} // namespace

bool VersionIsLower(const QString &A, const QString &B)
{
    double a = 0;
    double b = 0;
    if (ReadVersionNumber(A, a) && ReadVersionNumber(B, b))
        return a < b;
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(A, B) < 0;
}

QString DownloadFileNameOf(const QString &Address)
{
    return Address.mid(Address.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsSafeDownloadName(const QString &Name)
{
    if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String(".."))
        return false;
    for (const QChar c : Name) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

QString NumberedDownloadName(const QString &Name, int N)
{
    const QString number = QStringLiteral("(%1)").arg(N);
    const int dot = Name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not a suffix.
    if (dot <= 0)
        return Name + number;
    return Name.left(dot) + number + Name.mid(dot);
}

QString UniqueDownloadPath(const QString &Folder, const QString &Name)
{
    const QDir folder(Folder);
    const auto taken = [](const QString &path) {
        return QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part"));
    };
    QString path = folder.filePath(Name);
    for (int n = 1; taken(path); ++n)
        path = folder.filePath(NumberedDownloadName(Name, n));
    return path;
}
