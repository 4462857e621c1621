/*
 * Checks how desktop files are written, read, recognised by name and locked. A desktop starts with
 * a fixed 26-byte header and ends with the window names, each behind a 32-bit length, and an
 * 8-byte date. The format tests work in memory through QBuffer, writing with the program's own
 * routines and then reading back or damaging single bytes. The preview and lock tests use real
 * files in a temporary folder, with Python and flock as independent judges, so an error shared by
 * the program's reader and writer still shows.
 */
#include "desktop/DesktopFile.h"
#include "desktop/DesktopLock.h"

#include "ExternalTool.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Also supplies the valid starting bytes that other tests damage, so those tests follow any change
// in the header's defaults.
QByteArray headerBytes(const TDesktopHeader &Header)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteDesktopHeader(buffer, Header);
    return buffer.data();
}

// VEX_TEST_ORACLE_DIR must be a string literal set by the build, since it is joined to the file
// name at compile time.
QString oracleScript()
{
    return QStringLiteral(VEX_TEST_ORACLE_DIR "/desktop_file.py");
}

// util-linux flock(1): true when an exclusive lock is granted at once.
bool outsideExclusiveLockGranted(const QString &Path)
{
    // With -n flock fails at once instead of waiting for the holder, and otherwise runs /bin/true,
    // so exit code 0 means the lock was granted. Path should exist already, because flock creates
    // a missing file.
    const TToolResult result = RunExternalTool(QStringLiteral("/usr/bin/flock"),
                                               {QStringLiteral("-n"), QStringLiteral("-x"), Path,
                                                QStringLiteral("/bin/true")});
    EXPECT_TRUE(result.Started);
    return result.ExitCode == 0;
}

} // namespace

// Expected bytes from Python: struct.pack('<13sBBHBHBBHH', b'\x0cVEX2 Desktop', ...).
TEST(DesktopFile, HeaderHasTheByteLayoutOfTheFormat)
{
    struct Case
    {
        const char *name;
        TDesktopHeader header;
        const char *hex;
    };
    TDesktopHeader all;
    all.ResultsSaved = true;
    all.ResultsPages = 3;
    all.GraphsSaved = true;
    all.GraphPagesLess1 = 2;
    all.EditorSaved = true;
    all.NotepadSaved = true;
    // Counted after the flags are set, as the count follows from them: the status window plus four
    // saved windows gives 5. The header below with only results and notepad gives 3.
    all.WindowCount = all.CountedWindows();
    TDesktopHeader manyPages;
    manyPages.ResultsSaved = true;
    manyPages.ResultsPages = 300;
    manyPages.NotepadSaved = true;
    manyPages.WindowCount = manyPages.CountedWindows();
    // After the 13-byte start, numbers are little-endian: 300 pages is 0x012c, stored as 2c 01,
    // which also shows that the page count takes two bytes. The last four bytes are the window
    // count and the format version, 7.
    const Case cases[] = {
        {"status window only", TDesktopHeader(), "0c56455832204465736b746f7001000000000000000001000700"},
        {"every window", all, "0c56455832204465736b746f7001010300010200010105000700"},
        {"300 results pages", manyPages, "0c56455832204465736b746f7001012c01000000000103000700"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = headerBytes(c.header);
        EXPECT_EQ(bytes.size(), DesktopFile::HeaderBytes);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex));
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TDesktopHeader read;
        ASSERT_TRUE(ReadDesktopHeader(buffer, read));
        // Comparing the rewritten bytes covers every stored field without needing a comparison
        // operator on the header.
        EXPECT_EQ(headerBytes(read), bytes);
    }
    EXPECT_EQ(all.ProgressTotal(), 5 + 3 + 2 - 1);
}

TEST(DesktopFile, OtherFilesAreNotDesktops)
{
    const QByteArray valid = headerBytes(TDesktopHeader());
    QByteArray otherName = valid;
    // Byte 0 is the length and the name starts at byte 1, so this replaces the space in "VEX2
    // Desktop" and leaves the length right.
    otherName[5] = 'X';
    QByteArray longerLength = valid;
    // The name takes 12 bytes; here the text stays right and only its length is wrong.
    longerLength[0] = 13;
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut short", valid.left(25)},
        {"another 13-byte start", otherName},
        {"length byte 13", longerLength},
        {"a data file's start", QByteArray("\x07Vex2Dat", 8) + QByteArray(30, '\0')},
    };
    // All of these give a false return and no exception, unlike a bad flag behind a valid start.
    // The 25-byte case is one byte short of a header; the data file case is 38 bytes long, so its
    // start, not its size, must rule it out.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        TDesktopHeader header;
        EXPECT_FALSE(ReadDesktopHeader(buffer, header));
    }
}

TEST(DesktopFile, FlagBytesOtherThanZeroOrOneAreCorrupt)
{
    // Offsets of the five one-byte flags: status, results, graphs, editor and notepad. The gaps
    // after 14 and 17 are the two-byte page counts.
    for (int offset : {13, 14, 17, 20, 21}) {
        SCOPED_TRACE(offset);
        QByteArray bytes = headerBytes(TDesktopHeader());
        bytes[offset] = 2;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TDesktopHeader header;
        EXPECT_THROW(ReadDesktopHeader(buffer, header), EVexDataCorrupt);
    }
}

// The window order holds the names of the saved windows; the reader takes
// names up to the last eight bytes, so the date is found whatever number of
// windows the restore made.
TEST(DesktopFile, WindowOrderIsReadUpToTheDataFileDate)
{
    const double date = 45650.5; // 2024-12-25 12:00
    const QStringList orders[] = {
        {},
        {QStringLiteral("TStatusWin")},
        {QStringLiteral("TStatusWin"), QStringLiteral("TGraphicsWin"), QStringLiteral("TNotepad")},
    };
    for (const QStringList &order : orders) {
        SCOPED_TRACE(order.join(QLatin1Char(',')).toStdString());
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        WriteDesktopTail(buffer, order, date);
        buffer.seek(0);
        // Starts with a leftover entry, so the empty order passes only if the reader clears the
        // list first.
        QStringList read{QStringLiteral("stale")};
        double readDate = 0;
        ReadDesktopTail(buffer, read, readDate);
        EXPECT_EQ(read, order);
        EXPECT_EQ(readDate, date); // exact: the 8 bytes written are read back
        EXPECT_TRUE(buffer.atEnd());
    }
}

TEST(DesktopFile, BrokenWindowOrderIsCorrupt)
{
    // The inner block closes the buffer before its array is copied into the cases. The result is 4
    // + 4 + 8 = 16 bytes, and a name of 6 would swallow the first two bytes of the date.
    QByteArray intoDate;
    {
        QBuffer b(&intoDate);
        b.open(QIODevice::WriteOnly);
        WriteStreamInt32(b, 6); // a name of 6 bytes where 4 remain before the date
        WriteStreamBytes(b, "abcd", 4);
        WriteStreamDouble(b, 1.0);
    }
    QByteArray negative;
    {
        QBuffer b(&negative);
        b.open(QIODevice::WriteOnly);
        WriteStreamInt32(b, -1);
        WriteStreamDouble(b, 1.0);
    }
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"name runs into the date", intoDate},
        {"negative length", negative},
        {"date cut short", QByteArray(5, '\0')},
        {"nothing", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        QStringList names;
        double date = 0;
        // EXPECT_THROW also accepts a type derived from EVexError, so the cases need not all fail
        // with the same exception.
        EXPECT_THROW(ReadDesktopTail(buffer, names, date), EVexError);
    }
}

// The four characters include the dot, so ".vdkx" is cut to ".vdk" and accepted, while ".vd" is
// too short to match. Only the last dot of the file name counts: neither a folder called x.vdk nor
// "archive.vdk.bak" makes a desktop.
TEST(DesktopFile, DesktopExtensionIsTheLowerCasedFirstFourCharacters)
{
    const struct
    {
        const char *path;
        bool desktop;
    } cases[] = {
        {"/home/ann/work.vdk", true},
        {"/home/ann/WORK.VDK", true},
        {"/home/ann/work.vdkx", true},
        {"/home/ann/work.vd", false},
        {"/home/ann/work.vex", false},
        {"/home/ann/vdk", false},
        {"/home/ann/x.vdk/work.vex", false},
        {"/home/ann/archive.vdk.bak", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsDesktopFileName(QString::fromLatin1(c.path)), c.desktop);
    }
}

// The preview reads a desktop written by Python's struct module, finds a
// data file moved beside it, and refuses what is not a regular file.
TEST(DesktopFile, PreviewReadsTheDataPathOfAnOutsideDesktop)
{
    TTempFolder folder;
    const QString data = folder.writeFile(QStringLiteral("birds.vex"), QByteArray("data"));
    const QString desktop = folder.filePath(QStringLiteral("work.vdk"));
    const TToolResult written =
        RunExternalTool(QStringLiteral("/usr/bin/python3"), {oracleScript(), QStringLiteral("write"), desktop, data});
    ASSERT_EQ(written.ExitCode, 0) << written.Err.constData();
    QString path;
    ASSERT_TRUE(ReadDesktopDataFile(desktop, path));
    EXPECT_EQ(path, data);

    // Stored as a folder that is gone: found beside the desktop.
    const QString moved = folder.filePath(QStringLiteral("moved.vdk"));
    // The stored folder does not exist, so only the name birds.vex can lead to the file, which
    // lies in the same folder as moved.vdk.
    ASSERT_EQ(RunExternalTool(QStringLiteral("/usr/bin/python3"),
                              {oracleScript(), QStringLiteral("write"), moved, QStringLiteral("/gone/away/birds.vex")})
                  .ExitCode,
              0);
    ASSERT_TRUE(ReadDesktopDataFile(moved, path));
    EXPECT_EQ(path, data);

    // Opening a pipe for reading normally blocks until a writer comes, so a reader that lost its
    // check for regular files would hang here instead of failing.
    const QString fifo = folder.filePath(QStringLiteral("pipe.vdk"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ReadDesktopDataFile(fifo, path));
    EXPECT_FALSE(ReadDesktopDataFile(folder.path(), path));
    EXPECT_FALSE(ReadDesktopDataFile(folder.filePath(QStringLiteral("missing.vdk")), path));
    EXPECT_FALSE(ReadDesktopDataFile(data, path));
}

// The lock is tested from a separate process, as another program would meet it. Unlock returns
// true only when it released something, hence false on the second call.
TEST(DesktopFileLock, OutsideWritersAreRefusedWhileLocked)
{
    TTempFolder folder;
    const QString desktop = folder.writeFile(QStringLiteral("work.vdk"), headerBytes(TDesktopHeader()));
    TDesktopFileLock lock;
    ASSERT_TRUE(lock.Lock(desktop));
    EXPECT_TRUE(lock.Locked());
    EXPECT_FALSE(outsideExclusiveLockGranted(desktop));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.Unlock());
    EXPECT_TRUE(outsideExclusiveLockGranted(desktop));

    // The same lock object is reused after its release; a refused Lock must leave it unlocked,
    // both for a pipe and for a missing file.
    const QString fifo = folder.filePath(QStringLiteral("pipe.vdk"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(lock.Lock(fifo));
    EXPECT_FALSE(lock.Lock(folder.filePath(QStringLiteral("missing.vdk"))));
    EXPECT_FALSE(lock.Locked());
}
