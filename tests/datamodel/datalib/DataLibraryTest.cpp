#include "datalib/DataLibrary.h"

#include "QStringPrinter.h"
#include "RestrictedChild.h"
#include "TempFolder.h"
#include "UnwrittenPipe.h"

#include "storage/FileStream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

QString Fixture(const char *Name)
{
    return QStringLiteral(VEX_TEST_DATA_DIR "/datalib/") + QLatin1String(Name);
}

// A row as texts, "" for an empty cell.
QStringList Texts(const TLibRow &Row)
{
    QStringList texts;
    for (const TLibValue &v : Row)
        texts << v.DisplayText();
    return texts;
}

QStringList FilesIn(const TTempFolder &Folder)
{
    return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden);
}

TLibRecordSource Constant(const TLibRow &Row)
{
    return [Row](std::int32_t, TLibRow &Record) { Record = Row; };
}

} // namespace

// tests/oracle/datalib_fixtures.py wrote people.dbf with python3-dbf;
// dbfread lists its fields and records in datalib_fixtures.txt.
TEST(DataLibraryTest, DBaseFixtureReadsAsDbfreadListsItWithoutTheDeletedRecord)
{
    const TLibContent c = ReadDataLibraryFile(Fixture("people.dbf"), dftDBase34);
    ASSERT_TRUE(c.IsDatabase);
    ASSERT_EQ(c.Fields.size(), 4u);
    const struct
    {
        const char *Name;
        TLibVarType Type;
        int Width, Decimals;
    } fields[] = {{"NAME", TLibVarType::Text, 8, 0},
                  {"DIR", TLibVarType::Number, 7, 2},
                  {"WHEN", TLibVarType::Date, 8, 0},
                  {"OK", TLibVarType::Text, 1, 0}};
    for (size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(fields[j].Name);
        EXPECT_EQ(c.Fields[j].Name, QLatin1String(fields[j].Name));
        EXPECT_EQ(c.Fields[j].Type, fields[j].Type);
        EXPECT_EQ(c.Fields[j].Width, fields[j].Width);
        EXPECT_EQ(c.Fields[j].Decimals, fields[j].Decimals);
    }
    // dbfread: ['Nord', 0.0, 2024-01-31, True], ['Süd', 180.5, 2024-12-31, False],
    // ['Ost', 90.25, None, True], ['West', 270.0, 2023-02-28, None]; 'Deleted' apart.
    // The logical field holds T, F, T and "?"; booleans read as TRUE and FALSE.
    const std::vector<QStringList> expected = {
        {"Nord", "0.00", "01/31/2024", "TRUE"},
        {QStringLiteral("Süd"), "180.50", "12/31/2024", "FALSE"},
        {"Ost", "90.25", "", "TRUE"},
        {"West", "270.00", "02/28/2023", ""},
    };
    ASSERT_EQ(c.Rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Texts(c.Rows[i]), expected[i]) << "record " << i;
    EXPECT_DOUBLE_EQ(c.Rows[1][1].Number, 180.5);
}

// Every byte a dBase logical field may hold, put into the first record of
// people.dbf; dbfread 2.0.7 (FieldParser.parseL) reads T t Y y as True,
// F f N n as False, and "?" and a blank as None.
TEST(DataLibraryTest, DBaseLogicalFieldsReadAsBooleanWords)
{
    TTempFolder folder;
    const QByteArray dbf = TTempFolder::readFile(Fixture("people.dbf"));
    const int headerSize = quint8(dbf[8]) | quint8(dbf[9]) << 8;
    const int recordSize = quint8(dbf[10]) | quint8(dbf[11]) << 8;
    const int okByte = headerSize + recordSize - 1; // the last field of record 1
    const struct
    {
        char Byte;
        const char *Text;
    } cases[] = {{'T', "TRUE"}, {'t', "TRUE"},   {'Y', "TRUE"}, {'y', "TRUE"}, {'F', "FALSE"},
                 {'f', "FALSE"}, {'N', "FALSE"}, {'n', "FALSE"}, {'?', ""},    {' ', ""}};
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(1, test.Byte));
        QByteArray bytes = dbf;
        bytes[okByte] = test.Byte;
        const TLibContent c = ReadDataLibraryFile(folder.writeFile(QStringLiteral("logical.dbf"), bytes), dftDBase34);
        ASSERT_EQ(c.Rows.size(), 4u);
        EXPECT_EQ(c.Rows[0][3].DisplayText(), QLatin1String(test.Text));
        EXPECT_EQ(c.Rows[0][3].Missing, *test.Text == 0);
    }
}

// people.db by ssconvert from the same table; ssconvert reads it back as
// listed in datalib_fixtures.txt.
TEST(DataLibraryTest, ParadoxFixtureReadsAsGnumericWroteIt)
{
    const TLibContent c = ReadDataLibraryFile(Fixture("people.db"), dftParadox);
    ASSERT_EQ(c.Fields.size(), 3u);
    EXPECT_EQ(c.Fields[0].Name, QStringLiteral("NAME"));
    EXPECT_EQ(c.Fields[0].Type, TLibVarType::Text);
    EXPECT_EQ(c.Fields[1].Type, TLibVarType::Number);
    EXPECT_EQ(c.Fields[2].Type, TLibVarType::Date);
    const std::vector<QStringList> expected = {
        {"Nord", "0", "01/31/2024"},
        {QStringLiteral("Süd"), "180.5", "12/31/2024"},
        {"Ost", "90.25", ""},
        {"West", "270", "02/28/2023"},
    };
    ASSERT_EQ(c.Rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Texts(c.Rows[i]), expected[i]) << "record " << i;
}

// The worksheets of datalib_fixtures.py; wks2csv shows each as these rows.
TEST(DataLibraryTest, LotusFamilyFixturesReadAsWks2csvShowsThem)
{
    const struct
    {
        const char *File;
        TDataFileType Type;
    } cases[] = {{"sheet.wks", dftLotus12}, {"sheet.wk1", dftLotus12}, {"sheet.wq1", dftQuattro},
                 {"sheet.wrk", dftSymphony}};
    const std::vector<QStringList> expected = {
        {"Name", "Direction", "When"},
        {"Nord", "0", "01/31/2024"},
        {QStringLiteral("Süd"), "180.5", "12/31/2024"},
        {"Ost", "90.25"},
        {"West", "270", "02/28/2023"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        const TLibContent c = ReadDataLibraryFile(Fixture(test.File), test.Type);
        EXPECT_FALSE(c.IsDatabase);
        ASSERT_EQ(c.SheetNames.size(), 1);
        ASSERT_EQ(c.Rows.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(Texts(c.Rows[i]), expected[i]) << "row " << i;
        EXPECT_EQ(c.Rows[1][2].Type, TLibVarType::Date);
    }
}

// lotus_cells.wks (tests/oracle/lotus_fixtures.py): formulas whose cached
// result is 0, dates before 1900-03-01 as the worksheets number them, texts in
// code page 850. The rows are Gnumeric's reading (ssconvert, in
// lotus_fixtures.txt); libwps's wks2csv drops the zeros and reads the dates
// 1900-01-15 and 1900-02-28 a day early.
TEST(DataLibraryTest, LotusFormulaZerosEarlyDatesAndTextsReadAsGnumericReadsThem)
{
    const TLibContent c = ReadDataLibraryFile(Fixture("lotus_cells.wks"), dftLotus12);
    const std::vector<QStringList> expected = {
        {"Formula", "When", "Name"},
        {"0", "07/04/1850", QStringLiteral("Süd")},
        {"5", "12/31/1899", QStringLiteral("Ærø")},
        {"0", "01/01/1900", QStringLiteral("façade")},
        {"", "01/15/1900", QStringLiteral("Øst")},
        {"", "02/28/1900", QStringLiteral("µ ± ²")},
        {"", "03/01/1900", QStringLiteral("Ñandú")},
        {"", "01/31/2024", "plain"},
    };
    ASSERT_EQ(c.Rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Texts(c.Rows[i]), expected[i]) << "row " << i;
    EXPECT_EQ(c.Rows[1][0].Type, TLibVarType::Number);
    EXPECT_EQ(c.Rows[1][0].Number, 0.0);
}

// people.db turned into a table of one record with an alpha field of 1 byte,
// a BCD field of 2 decimals and a short, its bytes set by the published
// layout: BCD is a sign-and-precision byte (0x80 | decimals for positive)
// followed by 32 digit nibbles, the last 2 being decimals; a short is big
// endian with its top bit set for positive values. A sign byte that names
// other decimals than the field's gives no number (and, read under the
// sanitizers, leaks nothing).
TEST(DataLibraryTest, ParadoxBcdAndShortFieldsRead)
{
    TTempFolder folder;
    QByteArray px = TTempFolder::readFile(Fixture("people.db"));
    px.replace(0x06, 4, QByteArray::fromHex("01000000")); // one record
    px.replace(0x78, 6, QByteArray::fromHex("010117020302")); // A1, BCD .2, short
    px.replace(0x804, 2, QByteArray::fromHex("0000")); // one record in block 1
    const struct
    {
        const char *Name;
        char Sign;
        const char *Number;
    } cases[] = {{"TwoDecimals", char(0x82), "12.5"}, {"ThreeDecimalsInAFieldOfTwo", char(0x83), ""}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        const QByteArray record = QByteArray("A") + test.Sign + QByteArray(14, 0) + QByteArray::fromHex("1250") +
                                  QByteArray::fromHex("8007");
        px.replace(0x806, record.size(), record);
        const TLibContent c =
            ReadDataLibraryFile(folder.writeFile(QLatin1String(test.Name) + QStringLiteral(".db"), px), dftParadox);
        ASSERT_EQ(c.Fields.size(), 3u);
        EXPECT_EQ(c.Fields[1].Type, TLibVarType::Number);
        EXPECT_EQ(c.Fields[1].Decimals, 2);
        ASSERT_EQ(c.Rows.size(), 1u);
        EXPECT_EQ(Texts(c.Rows[0]), QStringList({"A", QLatin1String(test.Number), "7"}));
    }
}

TEST(DataLibraryTest, DatesPrintMonthsFromOne)
{
    TLibDate january;
    january.Year = 2024;
    january.Month = 1;
    january.Day = 31;
    EXPECT_EQ(TLibValue::OfDate(january).DisplayText(), QStringLiteral("01/31/2024"));
    TLibDate morning;
    morning.Hour = 6;
    morning.Minute = 30;
    EXPECT_EQ(TLibValue::OfDate(morning, TLibVarType::Time).DisplayText(), QStringLiteral("06:30:00"));
}

TEST(DataLibraryTest, DamagedOrForeignFilesAreRefusedBeforeAllocating)
{
    TTempFolder folder;
    QByteArray dbf = TTempFolder::readFile(Fixture("people.dbf"));
    QByteArray huge = dbf;
    // Record count 0x7FFFFFFF: far more records than the file holds.
    huge[4] = char(0xFF);
    huge[5] = char(0xFF);
    huge[6] = char(0xFF);
    huge[7] = char(0x7F);
    QByteArray noFields = dbf.left(32);
    noFields[8] = 33; // header of 33 bytes: no field descriptor
    noFields[9] = 0;
    noFields[4] = noFields[5] = noFields[6] = noFields[7] = 0;
    noFields.append('\r');
    QByteArray px = TTempFolder::readFile(Fixture("people.db"));
    QByteArray pxRecords = px;
    pxRecords[6] = char(0xFF);
    pxRecords[7] = char(0xFF);
    pxRecords[8] = char(0xFF);
    // The first data block beyond the file, and a block that links to itself:
    // pxlib would seek or loop without end.
    QByteArray pxBlock = px;
    pxBlock[0x0E] = 0x50;
    QByteArray pxLoop = px;
    pxLoop[0x800] = 1;
    QByteArray pxFields = px;
    pxFields[0x21] = char(0xFF);
    pxFields[0x22] = char(0x7F);
    // A key of noise in the data header (as a byte shifted into it by damage
    // leaves): pxlib "decrypts" the block links into noise and follows them
    // for minutes.
    QByteArray pxKey = px;
    pxKey.replace(0x5C, 4, QByteArray::fromHex("010c0100"));
    // The same file as Paradox 3, which has no data header to defer the key to.
    QByteArray pxOldKey = px;
    pxOldKey[0x39] = 3;
    // Table name (261 bytes from 0x8E) and field names without their NUL:
    // pxlib copies the one as a C string and reads the others past the header.
    QByteArray pxTableName = px;
    pxTableName.replace(0x8E, 261, QByteArray(261, 'T'));
    QByteArray pxFieldNames = px;
    pxFieldNames.replace(0x8E + 261, 0x800 - 0x8E - 261, QByteArray(0x800 - 0x8E - 261, 'F'));
    QByteArray pxVersion = px;
    pxVersion[0x39] = 13;
    // A field whose length is not its type's (people.db's fields from 0x78:
    // alpha 8, number 8, date 4), with a record size that takes it: pxlib
    // copies the length into a variable of the type's size.
    const auto pxField = [&px](char Type, char Length, char RecordSize) {
        QByteArray bytes = px;
        bytes[0x00] = RecordSize;
        bytes[0x7A] = Type;
        bytes[0x7B] = Length;
        return bytes;
    };
    const QByteArray pxNumber15 = pxField(0x06, 15, 8 + 15 + 4);
    const QByteArray pxCurrency14 = pxField(0x05, 14, 8 + 14 + 4);
    const QByteArray pxShort8 = pxField(0x03, 8, 20);
    const QByteArray pxLogical8 = pxField(0x09, 8, 20);
    const QByteArray pxBcd33 = pxField(0x17, 33, 8 + 17 + 4);
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        TDataFileType Type;
        bool OpenError;
        const char *Message; // part of the message, or empty
    } cases[] = {
        {"huge.dbf", huge, dftDBase34, false, ""},
        {"nofields.dbf", noFields, dftDBase34, false, "Error reading dictionary"},
        {"short.dbf", dbf.left(20), dftDBase34, true, ""},
        {"records.db", pxRecords, dftParadox, false, "is damaged"},
        {"fields.db", pxFields, dftParadox, false, "is damaged"},
        {"block.db", pxBlock, dftParadox, false, "is damaged"},
        {"loop.db", pxLoop, dftParadox, false, "is damaged"},
        {"key.db", pxKey, dftParadox, false, "is encrypted"},
        {"oldkey.db", pxOldKey, dftParadox, false, "is damaged"},
        {"tablename.db", pxTableName, dftParadox, false, "is damaged"},
        {"fieldnames.db", pxFieldNames, dftParadox, false, "is damaged"},
        {"version.db", pxVersion, dftParadox, true, ""},
        {"number15.db", pxNumber15, dftParadox, false, "is damaged"},
        {"currency14.db", pxCurrency14, dftParadox, false, "is damaged"},
        {"short8.db", pxShort8, dftParadox, false, "is damaged"},
        {"logical8.db", pxLogical8, dftParadox, false, "is damaged"},
        {"bcd33.db", pxBcd33, dftParadox, false, "is damaged"},
        {"text.db", QByteArray(200, 'x'), dftParadox, true, ""},
        {"text.wks", QByteArray("Name,Direction\n1,2\n"), dftLotus12, true, ""},
        {"cut.wks", TTempFolder::readFile(Fixture("sheet.wks")).left(9), dftLotus12, true, ""},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        const QString path = folder.writeFile(QLatin1String(test.Name), test.Bytes);
        try {
            ReadDataLibraryFile(path, test.Type);
            ADD_FAILURE() << "no error";
        } catch (const EDataLibOpenError &) {
            EXPECT_TRUE(test.OpenError);
        } catch (const EDataLibError &e) {
            EXPECT_FALSE(test.OpenError) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(test.Message))) << e.message().toStdString();
        }
    }
}

// tests/oracle/codepage_fixtures.py wrote each table with python3-dbf (the
// code page as the language-driver byte) and pxlib (the code page in the data
// header); dbfread and ssconvert read them as listed in codepage_fixtures.txt.
TEST(DataLibraryTest, TextsReadInTheCodePageTheHeaderNames)
{
    const struct
    {
        const char *Page;
        QStringList Texts;
    } cases[] = {
        // codepage_fixtures.txt: dbfread 2.0.7 and ssconvert 1.12.55 of cpNNNN.dbf and cpNNNN.db.
        {"cp437", {QStringLiteral("Müller Zürich"), QStringLiteral("Ça va, ½ ± ²")}},
        {"cp850", {QStringLiteral("Ærø Ñandú"), QStringLiteral("façade Øst")}},
        {"cp852", {QStringLiteral("Łódź Kraków"), QStringLiteral("Příliš žluťoučký")}},
        {"cp866", {QStringLiteral("Привет"), QStringLiteral("Ёлка в лесу")}},
        {"cp1251", {QStringLiteral("Привет мир"), QStringLiteral("Україна Ђ")}},
        {"cp1252", {QStringLiteral("€ 5 – “Œuvre”"), QStringLiteral("Süd‰")}},
    };
    for (const auto &test : cases) {
        for (const auto &[extension, type] : {std::pair{".dbf", dftDBase34}, std::pair{".db", dftParadox}}) {
            const std::string name = std::string("codepages/") + test.Page + extension;
            SCOPED_TRACE(name);
            const TLibContent c = ReadDataLibraryFile(Fixture(name.c_str()), type);
            ASSERT_EQ(c.Rows.size(), 2u);
            EXPECT_EQ(c.Fields[0].Name, QStringLiteral("NAME"));
            EXPECT_EQ(Texts(c.Rows[0]) + Texts(c.Rows[1]), test.Texts);
            EXPECT_TRUE(c.Warnings.isEmpty()) << c.Warnings.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A byte the named code page leaves undefined reads as U+FFFD, and the file
// gives one warning however many such bytes it holds; a file that names no
// code page is read as Windows-1252 (UTF-8 where a text is well-formed
// multi-byte UTF-8), one that names a code page without a table here as
// Windows-1252 with a warning.
TEST(DataLibraryTest, BytesTheCodePageLacksReadAsReplacementCharactersWithOneWarning)
{
    TTempFolder folder;
    // The fixtures' records: dBase after a header of 65 bytes, each a deletion
    // byte and 30 characters; Paradox after the block's 6 bytes of links in
    // the first block, which follows the header of 0x800 bytes.
    const auto setText = [](QByteArray Bytes, int First, int RecordSize, const QByteArray &Lead) {
        for (int record = 0; record < 2; ++record)
            Bytes.replace(First + record * RecordSize, Lead.size(), Lead);
        return Bytes;
    };
    const QByteArray dbf1251 = TTempFolder::readFile(Fixture("codepages/cp1251.dbf"));
    const QByteArray px1251 = TTempFolder::readFile(Fixture("codepages/cp1251.db"));
    QByteArray dbfNone = TTempFolder::readFile(Fixture("codepages/cp437.dbf"));
    dbfNone[29] = 0;
    QByteArray dbfJapanese = TTempFolder::readFile(Fixture("codepages/cp1252.dbf"));
    dbfJapanese[29] = 0x13; // Shift-JIS (dbfread's table: cp932)
    QByteArray pxNone = TTempFolder::readFile(Fixture("codepages/cp1252.db"));
    pxNone.replace(0x6A, 2, QByteArray(2, '\0'));
    // 0x98 is the one byte code page 1251 leaves undefined (Python's cp1251 codec).
    // %1 the code page, %2 the file.
    const QString undefined = QStringLiteral("Some texts of the file \"%2\" hold bytes that code page %1 does not "
                                             "define; they were read as \"\uFFFD\".");
    const QString unreadable = QStringLiteral("The file \"%1\" names code page 932, which cannot be read here; its "
                                              "texts were read as Windows-1252.");
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        TDataFileType Type;
        QStringList Texts;
        QString Warning; // %1 the file
    } cases[] = {
        {"undefined.dbf", setText(dbf1251, 66, 31, "\x98"), dftDBase34,
         {QStringLiteral("\uFFFDривет мир"), QStringLiteral("\uFFFDкраїна Ђ")}, undefined.arg(1251)},
        {"undefined.db", setText(px1251, 0x806, 30, "\x98"), dftParadox,
         {QStringLiteral("\uFFFDривет мир"), QStringLiteral("\uFFFDкраїна Ђ")}, undefined.arg(1251)},
        // cp437.dbf naming no code page: its bytes in Windows-1252, where 0x81
        // is undefined ('Ça va, ½ ± ²'.encode('cp437').decode('cp1252')).
        {"none.dbf", dbfNone, dftDBase34,
         {QStringLiteral("M\uFFFDller Z\uFFFDrich"), QStringLiteral("€a va, « ñ ý")}, undefined.arg(1252)},
        // Well-formed multi-byte UTF-8 without a named code page is UTF-8.
        {"utf8.dbf", setText(dbfNone, 66, 31, QByteArray("S\xC3\xBC" "d") + QByteArray(26, ' ')), dftDBase34,
         {QStringLiteral("Süd"), QStringLiteral("Süd")}, {}},
        {"none.db", pxNone, dftParadox, {QStringLiteral("€ 5 – “Œuvre”"), QStringLiteral("Süd‰")}, {}},
        {"japanese.dbf", dbfJapanese, dftDBase34, {QStringLiteral("€ 5 – “Œuvre”"), QStringLiteral("Süd‰")},
         unreadable},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        const QString path = folder.writeFile(QLatin1String(test.Name), test.Bytes);
        const TLibContent c = ReadDataLibraryFile(path, test.Type);
        ASSERT_EQ(c.Rows.size(), 2u);
        EXPECT_EQ(Texts(c.Rows[0]) + Texts(c.Rows[1]), test.Texts);
        EXPECT_EQ(c.Warnings, test.Warning.isEmpty() ? QStringList() : QStringList{test.Warning.arg(path)});
        QStringList streamed;
        ReadDataLibraryRecords(
            path, test.Type, [](const std::vector<TLibField> &, std::int32_t) {}, [](const TLibRow &) {}, &streamed);
        EXPECT_EQ(streamed, c.Warnings);
    }
}

// A named pipe would block the reader, a device feed it without end: the
// database and worksheet readers refuse both, and a folder, with the words
// the workbook and text imports use.
TEST(DataLibraryTest, PipesDevicesAndFoldersAreRefusedAsNoRegularFile)
{
    TTempFolder folder;
    const struct
    {
        const char *Extension;
        TDataFileType Type;
    } formats[] = {{".dbf", dftDBase34}, {".db", dftParadox}, {".wks", dftLotus12}};
    for (const auto &format : formats) {
        const QString pipePath = folder.filePath(QStringLiteral("pipe") + QLatin1String(format.Extension));
        TUnwrittenPipe pipe(pipePath);
        ASSERT_TRUE(pipe.Made());
        for (const QString &path : {pipePath, QStringLiteral("/dev/null"), folder.path()}) {
            SCOPED_TRACE((path + QLatin1String(format.Extension)).toStdString());
            QString expected;
            try {
                ::close(OpenRegularFile(path, O_RDONLY));
                ADD_FAILURE() << "opened";
            } catch (const EFOpenError &e) {
                expected = e.message();
            }
            try {
                ReadDataLibraryFile(path, format.Type);
                ADD_FAILURE() << "read";
            } catch (const EDataLibOpenError &e) {
                EXPECT_EQ(e.message(), expected);
            }
        }
        EXPECT_FALSE(pipe.ReaderWasReleased());
    }
}

// The header is checked and the table read through one open file: a table
// or a named pipe another user puts at the name right after the check is not
// what is read, nor is a table beside it whose name differs in the extension.
TEST(DataLibraryTest, TheTableReadIsTheTableChecked)
{
    TTempFolder folder;
    const std::vector<TLibField> fields = {{QStringLiteral("Dir"), TLibVarType::Number, 6, 1, {}},
                                           {QStringLiteral("Site"), TLibVarType::Text, 8, 0, {}}};
    const auto write = [&](const QString &Name, TDataFileType Type, const QString &Site) {
        const QString path = folder.filePath(Name);
        WriteDataLibraryFile(path, Type, fields, 1,
                             Constant({TLibValue::OfNumber(45), TLibValue::OfText(Site)}));
        return path;
    };
    enum class TSwap { None, Table, Pipe };
    const struct
    {
        const char *File;
        TDataFileType Type;
        TSwap Swap;         // put at the name after the check
        const char *Beside; // lies beside File
    } cases[] = {
        {"swapped.dbf", dftDBase34, TSwap::Table, nullptr},
        {"swapped.db", dftParadox, TSwap::Table, nullptr},
        {"piped.dbf", dftDBase34, TSwap::Pipe, nullptr},
        {"piped.db", dftParadox, TSwap::Pipe, nullptr},
        {"upper.DBF", dftDBase34, TSwap::None, "upper.dbf"},
        {"survey.dat", dftDBase34, TSwap::None, "survey.dbf"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        const QString path = write(QLatin1String(test.File), test.Type, QStringLiteral("checked"));
        if (test.Beside)
            write(QLatin1String(test.Beside), test.Type, QStringLiteral("beside"));
        const QString other = write(QStringLiteral("other") + QLatin1String(test.File), test.Type,
                                    QStringLiteral("swapped"));
        std::optional<TUnwrittenPipe> pipe;
        int swaps = 0;
        DataLibReaderTest::SetCheckedHook([&](const QString &FileName) {
            if (test.Swap == TSwap::None || FileName != path || swaps++ > 0)
                return;
            if (test.Swap == TSwap::Table) {
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
            } else {
                ASSERT_TRUE(QFile::remove(path));
                pipe.emplace(path);
                ASSERT_TRUE(pipe->Made());
            }
        });
        try {
            const TLibContent c = ReadDataLibraryFile(path, test.Type);
            ASSERT_EQ(c.Rows.size(), 1u);
            EXPECT_EQ(Texts(c.Rows[0])[1].toStdString(), "checked");
        } catch (const EDataLibError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        DataLibReaderTest::SetCheckedHook({});
        EXPECT_EQ(swaps, test.Swap == TSwap::None ? 0 : 1);
        if (pipe) {
            EXPECT_FALSE(pipe->ReaderWasReleased());
        }
        // The name now holds the other table, read as it is.
        if (test.Swap == TSwap::Table) {
            EXPECT_EQ(Texts(ReadDataLibraryFile(path, test.Type).Rows.at(0))[1].toStdString(), "swapped");
        }
    }
}

// What is checked is what is read: a table its owner rewrites in place (the
// same file, so one open file does not stop it) right after the check is
// read as it was checked, whether the new bytes hold other values or a field
// longer than its type (which pxlib would copy into a variable of the
// type's size). Each read runs in a child, so that a crash is a failure.
TEST(DataLibraryTest, ATableRewrittenInPlaceAfterItsCheckIsReadAsChecked)
{
    TTempFolder folder;
    const std::vector<TLibField> fields = {{QStringLiteral("Dir"), TLibVarType::Number, 6, 1, {}},
                                           {QStringLiteral("Site"), TLibVarType::Text, 8, 0, {}}};
    const auto tableOf = [&](const QString &Name, TDataFileType Type, const QString &Site) {
        const QString path = folder.filePath(Name);
        WriteDataLibraryFile(path, Type, fields, 1, Constant({TLibValue::OfNumber(45), TLibValue::OfText(Site)}));
        return TTempFolder::readFile(path);
    };
    // The first field (Dir) made longer in the header, the record with it:
    // dBase's field list starts at 32 (length at 16, record size at 10);
    // Paradox's at 0x78 from version 5 on, else 0x58 (length at 1, record
    // size at 0).
    const auto longerDir = [](QByteArray Bytes, TDataFileType Type) {
        if (Type == dftDBase34) {
            Bytes[32 + 16] = char(quint8(Bytes[32 + 16]) + 7);
            Bytes[10] = char(quint8(Bytes[10]) + 7);
        } else {
            const int fieldList = quint8(Bytes[0x39]) >= 5 ? 0x78 : 0x58;
            Bytes[fieldList + 1] = char(quint8(Bytes[fieldList + 1]) + 7);
            Bytes[0] = char(quint8(Bytes[0]) + 7);
        }
        return Bytes;
    };
    for (const TDataFileType type : {dftDBase34, dftParadox}) {
        const QString extension = type == dftDBase34 ? QStringLiteral(".dbf") : QStringLiteral(".db");
        const QByteArray checked = tableOf(QStringLiteral("checked") + extension, type, QStringLiteral("checked"));
        const QByteArray other = tableOf(QStringLiteral("other") + extension, type, QStringLiteral("rewrite"));
        const struct
        {
            const char *Name;
            QByteArray Rewrite;
        } cases[] = {{"other values", other}, {"a longer field", longerDir(other, type)}};
        for (const auto &test : cases) {
            SCOPED_TRACE(std::string(test.Name) + extension.toStdString());
            const QString path = folder.writeFile(QStringLiteral("table") + extension, checked);
            const QString outcome = RunInChild(TChildLimits{}, [&] {
                struct stat before {}, after {};
                ::stat(QFile::encodeName(path).constData(), &before);
                QString rewritten = QStringLiteral("not rewritten");
                DataLibReaderTest::SetCheckedHook([&](const QString &) {
                    QFile file(path);
                    if (file.open(QIODevice::ReadWrite) && file.write(test.Rewrite) == test.Rewrite.size() &&
                        file.resize(test.Rewrite.size()) && file.flush())
                        rewritten = QStringLiteral("rewritten");
                });
                QString read;
                try {
                    const TLibContent c = ReadDataLibraryFile(path, type);
                    for (const TLibRow &row : c.Rows)
                        read += Texts(row).join(QLatin1Char('|')) + QLatin1Char(';');
                } catch (const EDataLibError &e) {
                    read = e.message();
                }
                ::stat(QFile::encodeName(path).constData(), &after);
                const bool inPlace = before.st_ino == after.st_ino && before.st_dev == after.st_dev;
                return rewritten + (inPlace ? QStringLiteral(" in place: ") : QStringLiteral(" elsewhere: ")) + read;
            });
            // The writer's dBase field of 1 decimal keeps "45.0"; Paradox holds a double.
            EXPECT_EQ(outcome.toStdString(), (type == dftDBase34 ? "rewritten in place: 45.0|checked;"
                                                                 : "rewritten in place: 45|checked;"));
            EXPECT_EQ(TTempFolder::readFile(path), test.Rewrite);
        }
    }
}

TEST(DataLibraryTest, FieldNamesAreCutAndMadeUnique)
{
    const struct
    {
        QStringList Names;
        int Length;
        QStringList Expected;
    } cases[] = {
        {{"Wind direction at dawn", "Wind direction at dusk"}, 10, {"Wind direc", "Wind dir_2"}},
        {{"A", "a", ""}, 10, {"A", "a_2", "F3"}},
        {{"Wind direction at dawn"}, 25, {"Wind direction at dawn"}},
    };
    for (const auto &test : cases)
        EXPECT_EQ(FieldNamesFor(test.Names, test.Length), test.Expected);
}

// Every limit refused before anything is written: no file is left, and an
// old file of that name stays as it was.
TEST(DataLibraryTest, FormatLimitsAreRefusedLeavingTheOldFile)
{
    TTempFolder folder;
    const TLibField number{QStringLiteral("Dir"), TLibVarType::Number, 7, 3, {}};
    const TLibField text{QStringLiteral("Site"), TLibVarType::Text, 250, 0, {}};
    const TLibRow one = {TLibValue::OfNumber(1)};
    const struct
    {
        const char *Name;
        TDataFileType Type;
        std::vector<TLibField> Fields;
        std::int32_t Records;
        TLibRow Row;
    } cases[] = {
        {"2049 rows in a .wks", dftLotus12, {number}, 2048, one},
        {"2049 rows in a Symphony .wks", dftSymphony, {number}, 2048, one},
        {"8193 rows in a .wq1", dftQuattro, {number}, 8192, one},
        {"257 columns", dftLotus12, std::vector<TLibField>(257, number), 1, TLibRow(257, TLibValue::OfNumber(1))},
        {"129 dBase fields", dftDBase34, std::vector<TLibField>(129, number), 1, TLibRow(129, TLibValue())},
        {"256 Paradox fields", dftParadox, std::vector<TLibField>(256, number), 1, TLibRow(256, TLibValue())},
        {"241-character label", dftLotus12, {text}, 1, {TLibValue::OfText(QString(241, QLatin1Char('x')))}},
        {"value wider than its dBase field", dftDBase34, {number}, 1, {TLibValue::OfNumber(123456.5)}},
        {"text wider than its Paradox field", dftParadox, {{QStringLiteral("S"), TLibVarType::Text, 2, 0, {}}}, 1,
         {TLibValue::OfText(QStringLiteral("abc"))}},
    };
    const QString target = folder.writeFile(QStringLiteral("old.dat"), "old content");
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        try {
            WriteDataLibraryFile(target, test.Type, test.Fields, test.Records, Constant(test.Row));
            ADD_FAILURE() << "written";
        } catch (const EDataLibError &e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1String("Nothing was exported."))) << e.message().toStdString();
        }
        EXPECT_EQ(TTempFolder::readFile(target), QByteArray("old content"));
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("old.dat")});
    }
}

TEST(DataLibraryTest, ValueTooWideNamesVariableAndCase)
{
    TTempFolder folder;
    const TLibField f{QStringLiteral("DIR"), TLibVarType::Number, 7, 3, QStringLiteral("Direction")};
    try {
        WriteDataLibraryFile(folder.filePath(QStringLiteral("x.dbf")), dftDBase34, {f}, 3,
                             [](std::int32_t i, TLibRow &r) { r[0] = TLibValue::OfNumber(i == 2 ? 1000.5 : 1); });
        ADD_FAILURE() << "written";
    } catch (const EDataLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Case 3 of variable \"Direction\" does not fit its field of 7 "
                                              "characters in the dBase file. Nothing was exported."));
    }
    EXPECT_TRUE(FilesIn(folder).isEmpty());
}

// Each writer's file read back by our reader: names, types and values.
TEST(DataLibraryTest, WrittenFilesReadBack)
{
    TTempFolder folder;
    TLibDate day;
    day.Year = 2024;
    day.Month = 12;
    day.Day = 31;
    TLibDate time;
    time.Hour = 6;
    time.Minute = 30;
    const std::vector<TLibField> fields = {{QStringLiteral("Dir"), TLibVarType::Number, 7, 3, {}},
                                           {QStringLiteral("Day"), TLibVarType::Date, 8, 0, {}},
                                           {QStringLiteral("Clock"), TLibVarType::Time, 8, 0, {}},
                                           {QStringLiteral("Site"), TLibVarType::Text, 4, 0, {}}};
    const TLibRow row = {TLibValue::OfNumber(360), TLibValue::OfDate(day),
                         TLibValue::OfDate(time, TLibVarType::Time), TLibValue::OfText(QStringLiteral("Süd"))};
    const TLibRow missing(4, TLibValue());
    const auto source = [&](std::int32_t i, TLibRow &r) { r = i == 0 ? row : missing; };
    const struct
    {
        const char *File;
        TDataFileType Type;
        const char *Time; // dBase keeps a time as text
    } cases[] = {{"a.wks", dftLotus12, "06:30:00"},  {"a.wq1", dftQuattro, "06:30:00"},
                 {"s.wks", dftSymphony, "06:30:00"}, {"a.dbf", dftDBase34, "06:30:00"},
                 {"a.db", dftParadox, "06:30:00"}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        const QString path = folder.filePath(QLatin1String(test.File));
        WriteDataLibraryFile(path, test.Type, fields, 2, source);
        const TLibContent c = ReadDataLibraryFile(path, test.Type);
        std::vector<TLibRow> rows = c.Rows;
        if (!c.IsDatabase) {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(Texts(rows[0]), (QStringList{"Dir", "Day", "Clock", "Site"}));
            rows.erase(rows.begin());
        } else {
            ASSERT_EQ(c.Fields.size(), 4u);
            EXPECT_EQ(c.Fields[1].Name, QStringLiteral("Day"));
        }
        ASSERT_GE(rows.size(), 1u);
        const QStringList texts = Texts(rows[0]);
        ASSERT_EQ(texts.size(), 4);
        EXPECT_EQ(rows[0][0].Number, 360.0);
        EXPECT_EQ(texts[1], QStringLiteral("12/31/2024"));
        EXPECT_EQ(texts[2], QLatin1String(test.Time));
        EXPECT_EQ(texts[3], QStringLiteral("Süd"));
        // The second record is all missing: a database keeps it, a sheet has no row.
        if (c.IsDatabase) {
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(Texts(rows[1]), (QStringList{"", "", "", ""}));
        }
    }
}

// A field name's letters outside Windows-1252 are written as "?", with one
// warning naming every variable that lost some, as the worksheet writers do.
TEST(DataLibraryTest, NamesOutsideTheCodePageAreWrittenAsQuestionMarksWithOneWarning)
{
    TTempFolder folder;
    const std::vector<TLibField> fields = {
        {QStringLiteral("Ω1"), TLibVarType::Number, 7, 2, QStringLiteral("Ω1 angle")},
        {QStringLiteral("Süd"), TLibVarType::Number, 7, 2, {}},
        {QStringLiteral("Δ"), TLibVarType::Number, 7, 2, {}}};
    const TLibRow row = {TLibValue::OfNumber(1), TLibValue::OfNumber(2), TLibValue::OfNumber(3)};
    const struct
    {
        const char *File;
        TDataFileType Type;
        const char *Format;
    } cases[] = {{"names.dbf", dftDBase34, "dBase file"}, {"names.db", dftParadox, "Paradox table"}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        const QString path = folder.filePath(QLatin1String(test.File));
        QStringList warnings;
        WriteDataLibraryFile(path, test.Type, fields, 1, Constant(row), &warnings);
        EXPECT_EQ(warnings, QStringList{QStringLiteral("The names of variables \"Ω1 angle\", \"Δ\" hold characters "
                                                       "that a %1 in code page Windows-1252 cannot hold; they were "
                                                       "written as \"?\".")
                                            .arg(QLatin1String(test.Format))});
        const TLibContent c = ReadDataLibraryFile(path, test.Type);
        ASSERT_EQ(c.Fields.size(), 3u);
        EXPECT_EQ(c.Fields[0].Name, QStringLiteral("?1"));
        EXPECT_EQ(c.Fields[1].Name, QStringLiteral("Süd"));
        EXPECT_EQ(c.Fields[2].Name, QStringLiteral("?"));
    }
}

// A write that fails (a file-size limit in a child process: the write gets
// EFBIG as on a full disk) is reported as a full disk, not blamed on the
// data, and the old file stays as it was with nothing beside it.
TEST(DataLibraryTest, WriteFailureSaysTheDiskIsFullAndKeepsTheOldFile)
{
    const std::vector<TLibField> fields = {{QStringLiteral("Dir"), TLibVarType::Number, 7, 3, {}},
                                           {QStringLiteral("Site"), TLibVarType::Text, 24, 0, {}}};
    const TLibRow row = {TLibValue::OfNumber(123.5), TLibValue::OfText(QStringLiteral("Somewhere in the north"))};
    // Worksheets hold fewer rows, still well beyond the limit.
    const struct
    {
        const char *File;
        TDataFileType Type;
        std::int32_t Records;
    } cases[] = {{"old.dbf", dftDBase34, 5000}, {"old.db", dftParadox, 5000}, {"old.wks", dftLotus12, 2000},
                 {"old.wq1", dftQuattro, 2000}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        TTempFolder folder;
        const QString target = folder.writeFile(QLatin1String(test.File), "old content");
        TChildLimits limits;
        limits.FileSizeBytes = 16384;
        const QString outcome = RunInChild(limits, [&] {
            return OutcomeOf([&] { WriteDataLibraryFile(target, test.Type, fields, test.Records, Constant(row)); });
        });
        EXPECT_TRUE(outcome.contains(QLatin1String("The disk is full."))) << outcome.toStdString();
        EXPECT_TRUE(outcome.endsWith(QLatin1String("Nothing was exported."))) << outcome.toStdString();
        EXPECT_EQ(TTempFolder::readFile(target), QByteArray("old content"));
        EXPECT_EQ(FilesIn(folder), QStringList{QLatin1String(test.File)});
    }
}

// A writer killed while it writes (beyond a file-size limit, under the
// default action of SIGXFSZ) leaves the old file as it was and nothing
// beside it: the new file has no name until it is complete.
TEST(DataLibraryTest, KilledWriterLeavesNothingBesideTheOldFile)
{
    const std::vector<TLibField> fields = {{QStringLiteral("Dir"), TLibVarType::Number, 7, 3, {}},
                                           {QStringLiteral("Site"), TLibVarType::Text, 24, 0, {}}};
    const TLibRow row = {TLibValue::OfNumber(123.5), TLibValue::OfText(QStringLiteral("Somewhere in the north"))};
    const struct
    {
        const char *File;
        TDataFileType Type;
        std::int32_t Records;
    } cases[] = {{"old.dbf", dftDBase34, 5000}, {"old.db", dftParadox, 5000}, {"old.wks", dftLotus12, 2000}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        TTempFolder folder;
        const QString target = folder.writeFile(QLatin1String(test.File), "old content");
        TChildLimits limits;
        limits.FileSizeBytes = 16384;
        limits.ProgramSignals = false;
        const QString outcome = RunInChild(limits, [&] {
            return OutcomeOf([&] { WriteDataLibraryFile(target, test.Type, fields, test.Records, Constant(row)); });
        });
        EXPECT_EQ(outcome, QStringLiteral("<killed by signal 25>"));
        EXPECT_EQ(TTempFolder::readFile(target), QByteArray("old content"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QLatin1String(test.File)});
    }
}

// A dBase number field takes the decimals its values need (15 significant
// digits at most), from the field's own decimals up to what its width
// allows; a value that still loses digits gives one warning per variable.
TEST(DataLibraryTest, DBaseNumbersGetTheDecimalsTheirValuesNeed)
{
    const struct
    {
        const char *Name;
        int Width, Decimals;
        std::vector<double> Values;
        int FieldDecimals;
        std::vector<double> Read; // what comes back
        bool Warned;
    } cases[] = {
        // The values written, all of whose digits fit.
        {"long decimals", 14, 3, {3.14159, 1e-7, -2.5}, 7, {3.14159, 1e-7, -2.5}, false},
        {"fewer decimals than the field's", 7, 3, {0.5, 45}, 3, {0.5, 45}, false},
        // 359.12345 has room for 3 decimals in 7 characters: %.3f gives 359.123.
        {"too wide for its digits", 7, 3, {359.12345, 1.25}, 3, {359.123, 1.25}, true},
        // 1/3 to 15 significant digits needs 15 decimals, 12 fit: %.12f gives 0.333333333333.
        {"more digits than the width", 14, 3, {1.0 / 3}, 12, {0.333333333333}, true},
    };
    TTempFolder folder;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        const TLibField field{QStringLiteral("DIR"), TLibVarType::Number, test.Width, test.Decimals,
                              QStringLiteral("Direction")};
        const QString path = folder.filePath(QStringLiteral("numbers.dbf"));
        QStringList warnings;
        WriteDataLibraryFile(
            path, dftDBase34, {field}, std::int32_t(test.Values.size()),
            [&](std::int32_t i, TLibRow &r) { r[0] = TLibValue::OfNumber(test.Values[size_t(i)]); }, &warnings);
        const TLibContent c = ReadDataLibraryFile(path, dftDBase34);
        ASSERT_EQ(c.Fields.size(), 1u);
        EXPECT_EQ(c.Fields[0].Width, test.Width);
        EXPECT_EQ(c.Fields[0].Decimals, test.FieldDecimals);
        ASSERT_EQ(c.Rows.size(), test.Read.size());
        for (size_t i = 0; i < test.Read.size(); ++i)
            EXPECT_EQ(c.Rows[i][0].Number, test.Read[i]) << "record " << i;
        if (test.Warned)
            EXPECT_EQ(warnings, QStringList{QStringLiteral(
                                    "Some values of variable \"Direction\" have more decimals than its dBase field of "
                                    "%1 characters can hold; they were rounded to %2 decimals.")
                                                .arg(test.Width)
                                                .arg(test.FieldDecimals)});
        else
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }
}

// A missing value is written as dBase's empty value, the field's blanks
// (dBase shows asterisks for a number too wide for its field, and Gnumeric
// and other readers read them as 0); a missing date as "00000000", which
// Gnumeric and dbfread read as empty and blanks not in Gnumeric.
TEST(DataLibraryTest, DBaseMissingValuesAreBlanks)
{
    TTempFolder folder;
    const std::vector<TLibField> fields = {{QStringLiteral("Dir"), TLibVarType::Number, 7, 3, {}},
                                           {QStringLiteral("Day"), TLibVarType::Date, 8, 0, {}},
                                           {QStringLiteral("Site"), TLibVarType::Text, 4, 0, {}}};
    const QString path = folder.filePath(QStringLiteral("missing.dbf"));
    WriteDataLibraryFile(path, dftDBase34, fields, 1, Constant(TLibRow(3, TLibValue())));
    const QByteArray bytes = TTempFolder::readFile(path);
    const int headerSize = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    // The deletion flag, then the fields in order.
    EXPECT_EQ(bytes.mid(headerSize, 1 + 7 + 8 + 4), QByteArray(" ") + QByteArray(7, ' ') + "00000000" + "    ");
    const TLibContent c = ReadDataLibraryFile(path, dftDBase34);
    ASSERT_EQ(c.Rows.size(), 1u);
    for (const TLibValue &v : c.Rows[0])
        EXPECT_TRUE(v.Missing);
}
