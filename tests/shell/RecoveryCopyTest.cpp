#include "startup/RecoveryCopy.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TRecoveryCopy sampleCopy(const QString &Folder)
{
    TRecoveryCopy copy;
    copy.Folder = Folder;
    copy.DataFile = QStringLiteral("/home/ann/Caf\u00e9 birds.vex");
    copy.DesktopFile = QStringLiteral("/home/ann/work=1;[x].vdk");
    copy.DataModified = true;
    copy.NotesModified = true;
    copy.Written = QDateTime(QDate(2026, 12, 17), QTime(15, 4, 5, 678));
    return copy;
}

} // namespace

// The manifest gives back what was written, names with characters that the
// INI format quotes included, and only while a copy it names is there.
TEST(RecoveryCopy, ManifestNamesTheWorkWhileACopyIsThere)
{
    TTempFolder folder;
    const QString where = folder.filePath(QStringLiteral("Recovery"));
    PrepareRecoveryFolder(where);
    const TRecoveryCopy written = sampleCopy(where);
    const struct
    {
        const char *name;
        bool data;
        bool desktop;
        bool found;
    } cases[] = {
        {"no copy", false, false, false},
        {"data copy only", true, false, true},
        {"desktop copy only", false, true, true},
        {"both copies", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrepareRecoveryFolder(where);
        if (c.data)
            folder.writeFile(QStringLiteral("Recovery/data.vex"), "data");
        if (c.desktop)
            folder.writeFile(QStringLiteral("Recovery/desktop.vdk"), "desktop");
        WriteRecoveryManifest(written);
        const std::optional<TRecoveryCopy> read = ReadRecoveryCopy(where);
        ASSERT_EQ(read.has_value(), c.found);
        if (!read)
            continue;
        EXPECT_EQ(read->Folder, where);
        EXPECT_EQ(read->DataFile, written.DataFile);
        EXPECT_EQ(read->DesktopFile, written.DesktopFile);
        EXPECT_TRUE(read->DataModified);
        EXPECT_TRUE(read->NotesModified);
        EXPECT_EQ(read->Written, written.Written);
        EXPECT_EQ(read->HasDataCopy(), c.data);
        EXPECT_EQ(read->HasDesktopCopy(), c.desktop);
    }
}

// Copies without a manifest are unfinished (the stop ended while they were
// written) and offer nothing; a new copy replaces an old one whole; a copy
// is discarded with its folder; the folder is its owner's only.
TEST(RecoveryCopy, UnfinishedCopiesOfferNothingAndDiscardTakesTheFolder)
{
    TTempFolder folder;
    const QString where = folder.filePath(QStringLiteral("Recovery"));
    EXPECT_FALSE(ReadRecoveryCopy(where).has_value());
    PrepareRecoveryFolder(where);
    EXPECT_EQ(QFileInfo(where).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    folder.writeFile(QStringLiteral("Recovery/data.vex"), "data");
    EXPECT_FALSE(ReadRecoveryCopy(where).has_value());

    WriteRecoveryManifest(sampleCopy(where));
    ASSERT_TRUE(ReadRecoveryCopy(where).has_value());
    PrepareRecoveryFolder(where);
    EXPECT_TRUE(QDir(where).isEmpty());
    EXPECT_FALSE(ReadRecoveryCopy(where).has_value());

    folder.writeFile(QStringLiteral("Recovery/desktop.vdk"), "desktop");
    WriteRecoveryManifest(sampleCopy(where));
    DiscardRecoveryCopy(where);
    EXPECT_FALSE(QFileInfo::exists(where));
    EXPECT_FALSE(ReadRecoveryCopy(where).has_value());
}

// A link in place of a copy is no copy: the restore would read another file.
TEST(RecoveryCopy, LinksInPlaceOfTheCopiesAreNoCopies)
{
    TTempFolder folder;
    const QString where = folder.filePath(QStringLiteral("Recovery"));
    PrepareRecoveryFolder(where);
    const QString elsewhere = folder.writeFile(QStringLiteral("elsewhere.vex"), "data");
    ASSERT_TRUE(QFile::link(elsewhere, QDir(where).filePath(QStringLiteral("data.vex"))));
    WriteRecoveryManifest(sampleCopy(where));
    EXPECT_FALSE(ReadRecoveryCopy(where).has_value());
    DiscardRecoveryCopy(where);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}
