/*
 * Takes an update from its published text to a file in the user's folder. SplitInfoLines and
 * ParseUpdateInfo extract version, address and notes, and VersionIsLower orders two versions. The
 * name helpers turn the address into a file name and find a free path for it, and PlaceDownload
 * moves the finished temporary file there. A path found free may be taken before the move, so
 * PlaceDownload relies on system calls that fail on an existing target instead of on the earlier
 * test.
 */
#include "update/UpdateInfo.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QStringList SplitInfoLines(const QString &Text)
{
    // CR LF stands first so that it counts as one break; otherwise an empty line would follow each
    // line and shift the third line away from its place.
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
    // Both keys are checked before Info is touched, so a false result leaves it as it was.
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
    // "4", "4.", "4.1" and ".5" match; "4.1.2", "-1" and "1e3" do not, and send VersionIsLower to
    // its text comparison.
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
    // Both have to be numbers: "4.1.2" against "4.2" is compared as text.
    if (ReadVersionNumber(A, a) && ReadVersionNumber(B, b))
        return a < b;
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(A, B) < 0;
}

QString DownloadFileNameOf(const QString &Address)
{
    // Without a "/" the index is -1, so mid starts at 0 and gives the whole address. An address
    // ending in "/" gives an empty name, which IsSafeDownloadName refuses.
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
    // With setup.exe and setup(1).exe.part present, the result is setup(2).exe.
    for (int n = 1; taken(path); ++n)
        path = folder.filePath(NumberedDownloadName(Name, n));
    return path;
}

QString MadeDownloadName(const QString &Name)
{
    constexpr int maxLength = 100;
    QString made;
    // Remembers that characters were dropped; the dash is written only when a kept character
    // follows, so a dropped tail leaves none. "My Setup (2).exe" becomes "My-Setup-2-.exe".
    bool gap = false;
    for (const QChar c : Name) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'.' || u == u'-';
        if (!kept) {
            gap = true;
            continue;
        }
        if (gap && !made.isEmpty())
            made += QLatin1Char('-');
        gap = false;
        made += c;
    }
    while (made.startsWith(QLatin1Char('.')) || made.startsWith(QLatin1Char('-')))
        made.remove(0, 1);
    // Only ASCII is left at this point, so 100 characters are also 100 bytes in the file system.
    made.truncate(maxLength);
    return made.isEmpty() ? QStringLiteral("update") : made;
}

namespace {

// Copies the rest of From into a file it creates itself, readable and writable by the owner only.
// From stays open and belongs to the caller. On failure the new file is removed and Error holds
// the system's reason.
bool CopyToNewFile(int From, const QByteArray &Target, QString &Error)
{
    // O_EXCL: an existing file or link at Target is neither written nor followed.
    const int to = ::open(Target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        // A signal can interrupt the call before any data arrives; that is a reason to repeat it,
        // not a failure.
        const ssize_t got = ::read(From, block.data(), size_t(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // write may take fewer bytes than offered. If it takes 4096 of 1048576, the next round
        // continues at offset 4096.
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(to, block.constData() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put;
        }
        if (!ok)
            break;
    }
    // errno still belongs to the failed read or write here; another system call before this line
    // could overwrite it.
    if (!ok)
        Error = QString::fromLocal8Bit(std::strerror(errno));
    // PlaceDownload deletes the source after this function returns, so the data has to reach the
    // disk first.
    if (ok && ::fsync(to) != 0) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    // Closing can report a late write error. The descriptor is closed in either case, but an
    // earlier message is kept.
    if (::close(to) != 0 && ok) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    // Reached only when this function created Target, so a file that was there before is not
    // deleted.
    if (!ok)
        ::unlink(Target.constData());
    return ok;
}

} // namespace

bool PlaceDownload(const QString &TempPath, const QString &Target, QString &Error)
{
    const QByteArray from = QFile::encodeName(TempPath);
    const QByteArray to = QFile::encodeName(Target);
    bool placed = false;
    // link(2) never replaces Target and never follows a link there.
    if (::link(from.constData(), to.constData()) == 0) {
        // Both names now refer to the same file, and the unlink below removes only the temporary
        // one.
        placed = true;
    } else if (errno == EXDEV || errno == EPERM || errno == EMLINK) {
        // Linking is impossible across file systems, on some file systems altogether, or past the
        // link limit; a copy can still work. An existing Target is not among these cases and fails
        // below.
        const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (in < 0) {
            Error = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            placed = CopyToNewFile(in, to, Error);
            ::close(in);
        }
    } else {
        Error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ::unlink(from.constData());
    if (!placed)
        Error = QStringLiteral("Cannot save the update as %1: %2").arg(Target, Error);
    return placed;
}
