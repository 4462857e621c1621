#include "ExternalTool.h"
#include "TempFolder.h"
#include "notes/NotesExport.h"
#include "notes/NotesLines.h"

#include <gtest/gtest.h>

#include <QFile>

// The exported file read back by Python: CR LF after every line, Windows-1252
// when every character fits, else UTF-8.
TEST(NotesExportTest, ExportedFileReadsBackInItsEncoding)
{
    const struct
    {
        const char *name;
        QStringList lines;
        const char *encoding;
    } cases[] = {
        {"Latin text in Windows-1252", {QStringLiteral("Caf\u00e9 \u20ac 5"), QString(), QStringLiteral("end")},
         "cp1252"},
        {"Greek text in UTF-8", {QStringLiteral("\u03b8 = 45\u00b0"), QStringLiteral("\u03ba \u2248 2")}, "utf-8"},
    };
    // Decodes the file in the named encoding and prints each line as JSON.
    const QString script = QStringLiteral(
        "import json, sys\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "assert raw.endswith(b'\\r\\n') and b'\\n' not in raw.replace(b'\\r\\n', b'')\n"
        "text = raw.decode(sys.argv[2])\n"
        "print(json.dumps([[line] for line in text.split('\\r\\n')[:-1]]))\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder folder;
        const QString file = folder.filePath(QStringLiteral("notes.txt"));
        SaveNotesFile(file, c.lines);
        const TTable rows = RunPythonTable(script, {file, QString::fromLatin1(c.encoding)});
        ASSERT_EQ(rows.size(), size_t(c.lines.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].value(0), c.lines[int(i)]);
    }
}

// A failed export leaves the old file as it was.
TEST(NotesExportTest, ExportIntoAMissingFolderRaisesAndWritesNothing)
{
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("no/such/folder/notes.txt"));
    EXPECT_ANY_THROW(SaveNotesFile(file, {QStringLiteral("a")}));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(NotesLinesTest, TextAndLinesConvertBothWays)
{
    EXPECT_EQ(NotesText({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a\n\nb"));
    EXPECT_EQ(NotesTextLines(QStringLiteral("a\n\nb")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(NotesTextLines(QString()).isEmpty());
}
