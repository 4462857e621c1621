#include "workbook/WorkbookReader.h"

#include "workbook/BiffReader.h"
#include "workbook/CompoundFileReader.h"
#include "workbook/WorkbookRefusals.h"
#include "workbook/XlsxReader.h"

#include "storage/FileStream.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace {

std::function<void(const QString &)> &OpenHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

const QString TooLargeForMemory = QStringLiteral("The workbook is too large for the memory available.");

TCellBook ReadCompoundFile(const char *Data, qint64 Size, const TWorkbookProgress &Progress)
{
    const TCompoundFileReader file(Data, Size);
    // Excel 2007 workbooks saved with a password are compound files holding
    // the encrypted package.
    if (file.HasStream(QStringLiteral("EncryptionInfo")) || file.HasStream(QStringLiteral("EncryptedPackage")))
        WorkbookRefusals::PasswordProtected();
    if (file.HasStream(QStringLiteral("Workbook")))
        return ReadBiff8Workbook(file.ReadStream(QStringLiteral("Workbook")), Progress);
    if (file.HasStream(QStringLiteral("Book")))
        WorkbookRefusals::BeforeExcel97();
    throw EWorkbookReadError(QStringLiteral("The file is not an Excel workbook."));
}

} // namespace

namespace WorkbookReaderTest {

void SetOpenHook(std::function<void(const QString &FileName)> Hook)
{
    OpenHook() = std::move(Hook);
}

} // namespace WorkbookReaderTest

TCellBook ReadWorkbookBytes(const char *Data, qint64 Size, const TWorkbookProgress &Progress)
{
    try {
        if (Size >= 8 && std::memcmp(Data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0)
            return ReadCompoundFile(Data, Size, Progress);
        if (Size >= 4 && std::memcmp(Data, "PK\x03\x04", 4) == 0)
            return ReadXlsxWorkbook(Data, Size, {}, Progress);
    } catch (const EWorkbookReadError &) {
        throw;
    } catch (const EVexDataCorrupt &e) {
        throw EWorkbookReadError(e.message());
    } catch (const ERangeError &e) {
        // The cell store's own bounds (texts, cells).
        throw EWorkbookReadError(e.message());
    } catch (const std::bad_alloc &) {
        throw EWorkbookReadError(TooLargeForMemory);
    }
    throw EWorkbookReadError(QStringLiteral("The file is not an Excel 97 or Excel 2007 workbook."));
}

TCellBook ReadWorkbookFile(const QString &FileName, const TWorkbookProgress &Progress)
{
    if (OpenHook())
        OpenHook()(FileName);
    const QString name = QFileInfo(FileName).fileName();
    int fd = -1;
    try {
        fd = OpenRegularFile(FileName, O_RDONLY);
    } catch (const EFOpenError &e) {
        // A named pipe would block the read for ever and a device feed it
        // without end: neither is retried from a copy.
        if (e.code() == EINVAL || e.code() == EISDIR)
            throw EWorkbookReadError(e.message());
        throw EWorkbookOpenError(e.message(), e.code());
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EWorkbookOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()), 0);
    }
    try {
        // Read whole rather than mapped: another program may rewrite the file
        // meanwhile, and a mapping would then fault instead of failing.
        QByteArray all;
        try {
            all = file.readAll();
        } catch (const std::bad_alloc &) {
            throw EWorkbookReadError(TooLargeForMemory);
        }
        if (file.error() != QFileDevice::NoError)
            throw EWorkbookOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(name, file.errorString()), 0);
        return ReadWorkbookBytes(all.constData(), all.size(), Progress);
    } catch (const EWorkbookReadError &e) {
        throw EWorkbookReadError(
            QStringLiteral("Cannot read the workbook \"%1\". %2").arg(name, e.message()));
    }
}
