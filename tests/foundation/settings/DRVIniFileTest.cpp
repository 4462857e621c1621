/*
 * Pins down the settings store: the text TDRVIniFile puts on disk, how values are read back, and
 * what happens with damaged files, values of other programs and failed writes. Many tests write
 * through one store object and then read through another or look at the raw bytes, so the file
 * form is checked along with the interface. Tables of damaged files and awkward texts are shared
 * by several tests, and the format is compared with that of QSettings. The last tests cover the
 * application's store and window placement records. The registry folder is shared by the whole
 * process, so tests that set it also reset it.
 */
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "ScopedAppSettings.h"
#include "settings/SettingsFileFormat.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "settings/WindowPlacement.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <limits>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class DRVIniFileTest : public ::testing::Test
{
protected:
    TTempFolder folder;
    // Initialised from folder, which must therefore stay declared above it. The file does not
    // exist yet, so a store has to start from nothing.
    QString path = folder.filePath(QStringLiteral("store.conf"));
};

// The defaults passed when reading differ from the stored values, so a value that got lost cannot
// pass for one that was read.
TEST_F(DRVIniFileTest, TypedValuesRoundTripAndMissingValuesGiveDefaults)
{
    {
        TDRVIniFile store(path, TDRVIniFile::IniFileMode);
        store.WriteString(QStringLiteral("Vexlor"), QStringLiteral("LastDir"), QStringLiteral("/home/a b/c,d"));
        store.WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWin_Deci"), -12);
        store.WriteBool(QStringLiteral("Dialogs"), QStringLiteral("CloseWinWarn"), false);
        store.WriteBool(QStringLiteral("Dialogs"), QStringLiteral("DesktopNotSaved"), true);
    }
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    EXPECT_EQ(store.ReadString(QStringLiteral("Vexlor"), QStringLiteral("LastDir"), QString()),
              QStringLiteral("/home/a b/c,d"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWin_Deci"), 3), -12);
    EXPECT_FALSE(store.ReadBool(QStringLiteral("Dialogs"), QStringLiteral("CloseWinWarn"), true));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Dialogs"), QStringLiteral("DesktopNotSaved"), false));

    // A default is returned in both cases: for an unknown name in a section that exists, and for a
    // section that does not exist.
    EXPECT_EQ(store.ReadString(QStringLiteral("Vexlor"), QStringLiteral("Nothing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("NoSection"), QStringLiteral("X"), 77), 77);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Dialogs"), QStringLiteral("Missing"), true));
}

// Later readers take the "_Checked" values of dialogs as integers, so a
// Boolean must be stored as the digit, not as "true".
TEST_F(DRVIniFileTest, BooleansAreStoredAsDigitsAndIntegersAsNumbers)
{
    {
        TDRVIniFile store(path, TDRVIniFile::IniFileMode);
        store.WriteBool(QStringLiteral("StatDialog"), QStringLiteral("ChiSq_Checked"), true);
        store.WriteBool(QStringLiteral("StatDialog"), QStringLiteral("Other_Checked"), false);
        store.WriteInteger(QStringLiteral("StatDialog"), QStringLiteral("Count"), 42);
    }
    // Reads the bytes of the file, because ReadBool would also accept the word "true" and so would
    // not show how the value was spelled.
    const QByteArray text = TTempFolder::readFile(path);
    EXPECT_TRUE(text.contains("ChiSq_Checked=1\n")) << text.constData();
    EXPECT_TRUE(text.contains("Other_Checked=0\n")) << text.constData();
    EXPECT_TRUE(text.contains("Count=42\n")) << text.constData();
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // The default is 5, so the 1 can only come from the stored digit.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("StatDialog"), QStringLiteral("ChiSq_Checked"), 5), 1);
}

TEST_F(DRVIniFileTest, ReadIntegerAcceptsNumberTextAndRejectsOtherText)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // Blanks before the number are accepted and blanks after it are not. The two ends of the int
    // range are valid, and 2147483648, one above the upper end, is refused instead of wrapping
    // round.
    const struct {
        const char *text;
        int expected;
        bool valid;
    } cases[] = {
        {"12", 12, true},       {"-7", -7, true},        {"  5", 5, true},
        {"2147483647", 2147483647, true},
        {"-2147483648", int(-2147483648LL), true},       {"x", 0, false},
        {"12 ", 0, false},      {"", 0, false},          {"2147483648", 0, false},
        {"1.5", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        store.WriteString(QStringLiteral("S"), QStringLiteral("V"), QString::fromLatin1(c.text));
        if (c.valid) {
            EXPECT_EQ(store.ReadInteger(QStringLiteral("S"), QStringLiteral("V"), -1), c.expected);
        } else {
            try {
                // A default is passed and still an error is expected: it stands in for a missing
                // value, not for one that cannot be read. An empty text counts as stored, so it
                // raises too.
                store.ReadInteger(QStringLiteral("S"), QStringLiteral("V"), -1);
                ADD_FAILURE() << "no conversion error";
            } catch (const EConvertError &e) {
                // The message quotes the text just as stored, so "12 " appears with its blank
                // inside the quotes.
                EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(c.text)));
            }
        }
    }
}

// The read of values whose damage must not stop the program: anything but a
// decimal integer inside the caller's range gives the caller's default.
TEST_F(DRVIniFileTest, BoundedIntegerReadGivesTheDefaultForDamagedValues)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // The default 7 lies inside the range 0 to 20 but is not a stored value, so it marks a
    // fallback. Both limits belong to the range: 0 and 20 are returned, while -1 and 21 give 7.
    // Unlike ReadInteger, this read does not raise an error for bad text.
    const struct {
        const char *text; // nullptr: no value stored
        int low;
        int high;
        int expected;
    } cases[] = {
        {"12", 0, 20, 12},          {" 20", 0, 20, 20},         {"0", 0, 20, 0},
        {nullptr, 0, 20, 7},        {"x", 0, 20, 7},            {"", 0, 20, 7},
        {"12 ", 0, 20, 7},          {"1.5", 0, 20, 7},          {"-1", 0, 20, 7},
        {"21", 0, 20, 7},           {"2000000000", 0, 20, 7},   {"99999999999", 0, 20, 7},
        {"-2147483648", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), int(-2147483648LL)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        // Removes the value of the case before; otherwise the case without a stored value would
        // find it.
        store.DeleteKey(QStringLiteral("S"), QStringLiteral("V"));
        if (c.text)
            store.WriteString(QStringLiteral("S"), QStringLiteral("V"), QString::fromLatin1(c.text));
        EXPECT_EQ(store.ReadBoundedInteger(QStringLiteral("S"), QStringLiteral("V"), 7, c.low, c.high), c.expected);
    }
}

TEST_F(DRVIniFileTest, NamesAreMatchedIgnoringCaseAndKeepTheirStoredSpelling)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Deci"), 4);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("windowsinfo"), QStringLiteral("TNOTEPAD_DECI"), 0), 4);
    // Another spelling must hit the same value and not make a second one. The section and the name
    // keep the spelling of their first write, and the number becomes 5.
    store.WriteInteger(QStringLiteral("WINDOWSINFO"), QStringLiteral("tnotepad_deci"), 5);
    QStringList sections, names;
    store.ReadSections(sections);
    store.ReadSection(QStringLiteral("windowsInfo"), names);
    EXPECT_EQ(sections, QStringList{QStringLiteral("WindowsInfo")});
    EXPECT_EQ(names, QStringList{QStringLiteral("TNotepad_Deci")});
    EXPECT_EQ(store.ReadInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Deci"), 0), 5);
}

TEST_F(DRVIniFileTest, EmptySectionAddressesTheStoreItself)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteInteger(QString(), QStringLiteral("ThemeColor"), 15790320);
    // The same name inside a section is a separate value and must not overwrite the one stored
    // without a section.
    store.WriteString(QStringLiteral("Vexlor"), QStringLiteral("ThemeColor"), QStringLiteral("other"));
    EXPECT_EQ(store.ReadInteger(QString(), QStringLiteral("ThemeColor"), 0), 15790320);
    QStringList names;
    store.ReadSection(QString(), names);
    // Reading the names of the empty section gives the values directly in the store, without those
    // of its sections. ReadSections in turn does not list the store itself as a section.
    EXPECT_EQ(names, QStringList{QStringLiteral("ThemeColor")});
    QStringList sections;
    store.ReadSections(sections);
    EXPECT_EQ(sections, QStringList{QStringLiteral("Vexlor")});
}

TEST_F(DRVIniFileTest, FontValueRoundTripsAllFourParts)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    TDRVFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    font.Color = 255;
    font.Style = fsBold | fsItalic;
    // A font is stored as one text: name, size, colour number and the style set in brackets. The
    // set has a comma of its own, so splitting the text at each comma would cut it in two.
    store.WriteFont(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), font);
    EXPECT_EQ(store.ReadString(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), QString()),
              QStringLiteral("Arial,10,255,[fsBold,fsItalic]"));
    // Starts with another name, so the comparison below would fail if ReadFont did nothing.
    TDRVFont back;
    back.Name = QStringLiteral("Courier");
    store.ReadFont(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), back);
    EXPECT_EQ(back, font);

    // A missing or empty value leaves the font unchanged.
    TDRVFont untouched = back;
    store.ReadFont(QStringLiteral("WindowsInfo"), QStringLiteral("Missing"), untouched);
    store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("Empty"), QString());
    store.ReadFont(QStringLiteral("WindowsInfo"), QStringLiteral("Empty"), untouched);
    EXPECT_EQ(untouched, back);

    // Every style set spells back the same.
    for (int style = 0; style < 16; ++style) {
        SCOPED_TRACE(style);
        // The numbers 0 to 15 are all combinations of four flag bits, the empty set included.
        EXPECT_EQ(FontStyleFromText(FontStyleToText(TFontStyles(style))), style);
    }
}

TEST_F(DRVIniFileTest, MalformedFontValuesRaiseConversionErrorAndLeaveTheFont)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // One fault per text: too few parts, a size that is no number, a colour that is no number, and
    // an unknown style name.
    for (const char *text : {"Arial,10", "Arial,ten,0,[]", "Arial,10,red,[]", "Arial,10,0,[fsHeavy]"}) {
        SCOPED_TRACE(text);
        store.WriteString(QStringLiteral("F"), QStringLiteral("V"), QString::fromLatin1(text));
        TDRVFont font;
        const TDRVFont before = font;
        EXPECT_THROW(store.ReadFont(QStringLiteral("F"), QStringLiteral("V"), font), EConvertError);
        // In the last text the name, size and colour are all good and just the style fails. The
        // font must be unchanged even then, so nothing may be assigned before the whole text has
        // been read.
        EXPECT_EQ(font, before);
    }
}

TEST_F(DRVIniFileTest, ReadSectionValuesSetsNameValueLinesWithoutClearing)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteString(QStringLiteral("S"), QStringLiteral("Alpha"), QStringLiteral("one"));
    store.WriteInteger(QStringLiteral("S"), QStringLiteral("Beta"), 2);
    store.WriteString(QStringLiteral("S"), QStringLiteral("Gamma"), QString());
    // The list is merged and not replaced. "BETA=old" becomes "Beta=2" in its place, "gamma=gone"
    // goes because the stored value is empty, "Alpha=one" is added at the end, and "keep=me" stays
    // as it has no counterpart in the section.
    QStringList list{QStringLiteral("keep=me"), QStringLiteral("BETA=old"), QStringLiteral("gamma=gone")};
    store.ReadSectionValues(QStringLiteral("S"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("keep=me"), QStringLiteral("Beta=2"), QStringLiteral("Alpha=one")}));
}

// Two store objects on one path must share their values without an UpdateFile in between, and an
// erase through one is seen by the other as well. This is what lets several parts of a program
// open the same settings side by side.
TEST_F(DRVIniFileTest, StoresOnTheSameFileSeeEachOthersWritesAtOnce)
{
    TDRVIniFile first(path, TDRVIniFile::IniFileMode);
    TDRVIniFile second(path, TDRVIniFile::IniFileMode);
    first.WriteInteger(QStringLiteral("RecentFiles"), QStringLiteral("Num"), 3);
    EXPECT_EQ(second.ReadInteger(QStringLiteral("recentfiles"), QStringLiteral("num"), 0), 3);
    second.EraseSection(QStringLiteral("RECENTFILES"));
    EXPECT_FALSE(first.SectionExists(QStringLiteral("RecentFiles")));
    EXPECT_EQ(first.ReadInteger(QStringLiteral("RecentFiles"), QStringLiteral("Num"), 0), 0);
}

TEST_F(DRVIniFileTest, DeleteKeyAndEraseSection)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("A\\Sub"), QStringLiteral("Y"), QStringLiteral("2"));
    store.WriteString(QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("3"));
    // Levels of a section may be parted by a slash or a backslash, and case does not matter on any
    // level.
    EXPECT_EQ(store.ReadString(QStringLiteral("a/sub"), QStringLiteral("y"), QString()), QStringLiteral("2"));
    store.DeleteKey(QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_FALSE(store.ValueExists(QStringLiteral("A"), QStringLiteral("X")));
    // Deleting the value X leaves the section below A alone; erasing A afterwards takes that
    // section with it, but not B.
    EXPECT_TRUE(store.ValueExists(QStringLiteral("A\\Sub"), QStringLiteral("Y")));
    store.EraseSection(QStringLiteral("a"));
    EXPECT_FALSE(store.ValueExists(QStringLiteral("A\\Sub"), QStringLiteral("Y")));
    EXPECT_TRUE(store.ValueExists(QStringLiteral("B"), QStringLiteral("Z")));
    // With an empty name the erase covers the whole store, so section B goes too.
    store.EraseSection(QString());
    EXPECT_FALSE(store.SectionExists(QString()));
}

TEST_F(DRVIniFileTest, RegistryKeyPathsMapToOneFilePerProduct)
{
    TDRVIniFile::SetRegistryFolder(folder.path());
    {
        TDRVIniFile store(QStringLiteral("Software\\Dravikon\\Vexlor"), TDRVIniFile::RegistryMode);
        EXPECT_EQ(store.GetFileName(), QStringLiteral("Software\\Dravikon\\Vexlor"));
        // The leading "Software" is dropped, the second part of the key becomes a folder and the
        // third the name of the file.
        EXPECT_EQ(store.BackingFile(), folder.filePath(QStringLiteral("Dravikon/Vexlor.conf")));
        store.WriteInteger(QStringLiteral("Toolbar"), QStringLiteral("Saved"), 1);
        // A longer key does not get a file of its own. Its remaining part becomes the beginning of
        // the section name in the same file, so the store opened on the shorter key can read the
        // value under "DefaultToolbar\\TopDock".
        TDRVIniFile sub(QStringLiteral("Software\\Dravikon\\Vexlor\\DefaultToolbar"), TDRVIniFile::RegistryMode);
        sub.WriteString(QStringLiteral("TopDock"), QStringLiteral("Row"), QStringLiteral("r"));
        EXPECT_EQ(store.ReadString(QStringLiteral("DefaultToolbar\\TopDock"), QStringLiteral("Row"), QString()),
                  QStringLiteral("r"));
        store.UpdateFile();
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Dravikon/Vexlor.conf"))));
    EXPECT_TRUE(TDRVIniFile::DeleteRegistryKey(QStringLiteral("Software\\Dravikon\\Vexlor")));
    TDRVIniFile fresh(QStringLiteral("Software\\Dravikon\\Vexlor"), TDRVIniFile::RegistryMode);
    // A store opened after the deletion must start empty, so the default 0 comes back and not the
    // stored 1.
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("Toolbar"), QStringLiteral("Saved"), 0), 0);
    TDRVIniFile::SetRegistryFolder(QString());
}

// Registry-mode stores below a test folder for the life of the object.
class TScopedRegistryFolder
{
public:
    explicit TScopedRegistryFolder(const QString &folder) { TDRVIniFile::SetRegistryFolder(folder); }
    // Runs on a failed assertion too, so later tests do not work in a folder that has been
    // removed.
    ~TScopedRegistryFolder() { TDRVIniFile::SetRegistryFolder(QString()); }
    // Copying is ruled out because the destructor of a copy would reset the shared folder while
    // the first object still relies on it.
    TScopedRegistryFolder(const TScopedRegistryFolder &) = delete;
    TScopedRegistryFolder &operator=(const TScopedRegistryFolder &) = delete;
};

// Settings files damaged by hand or by a crash, each with the value x=1 in
// section S that must still be read.
const struct
{
    // Used for the failure trace and, in one test, as the name of the file.
    const char *name;
    // A byte array with its length, since one of the texts holds a null character and would end
    // there as a plain C string.
    QByteArray text;
} DamagedFiles[] = {
    {"garbage lines", "garbage before any section\n[S]\nx=1\nmore garbage\n"},
    {"stray bracket", "[S]\nx=1\n[\ny=2\n"},
    {"unclosed section", "[S\nx=1\n"},
    {"binary junk", QByteArray("\xff\xfe\x00\x01junk\n[S]\nx=1\n\x80\x81\n", 20)},
    {"nameless value", "=orphan\n[S]\nx=1\n"},
};

TEST_F(DRVIniFileTest, DamagedFileStillTakesWritesWithoutError)
{
    for (const auto &damaged : DamagedFiles) {
        SCOPED_TRACE(damaged.name);
        const QString file = folder.writeFile(QString::fromLatin1(damaged.name), damaged.text);
        TDRVIniFile store(file, TDRVIniFile::IniFileMode);
        EXPECT_EQ(store.ReadInteger(QStringLiteral("S"), QStringLiteral("x"), 0), 1);
        // The damaged text must neither hide the good value nor stop a new one from being added to
        // the same section. Both are looked for in the bytes that UpdateFile wrote.
        store.WriteString(QStringLiteral("S"), QStringLiteral("New"), QStringLiteral("value"));
        EXPECT_NO_THROW(store.UpdateFile());
        const QByteArray written = TTempFolder::readFile(file);
        EXPECT_TRUE(written.contains("New=value\n")) << written.constData();
        EXPECT_TRUE(written.contains("x=1\n")) << written.constData();
    }
}

TEST_F(DRVIniFileTest, ClearingThePreferencesRemovesADamagedFile)
{
    TScopedRegistryFolder registry(folder.path());
    const QString key = SettingsNames::AppSettingsKey;
    const QString file = TDRVIniFile::RegistryKeyFile(key);
    // The file lies one level below the test folder, and that level has to exist before the
    // damaged text is written there.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    for (const auto &damaged : DamagedFiles) {
        // Each damaged file is deleted twice, without and with a store open on it, because an open
        // store could bring the file back when it closes.
        for (const bool storeOpen : {false, true}) {
            SCOPED_TRACE(std::string(damaged.name) + (storeOpen ? ", store open" : ", no store open"));
            folder.writeFile(QStringLiteral("Dravikon/Vexlor.conf"), damaged.text);
            {
                // The application's store may be open, with a write not yet on disk.
                std::unique_ptr<TDRVIniFile> open;
                if (storeOpen) {
                    open = std::make_unique<TDRVIniFile>(key, TDRVIniFile::RegistryMode);
                    open->WriteInteger(QStringLiteral("Vexlor"), QStringLiteral("Pending"), 1);
                }
                EXPECT_TRUE(TDRVIniFile::DeleteRegistryKey(key));
                EXPECT_FALSE(QFile::exists(file));
                if (open) {
                    // The open store must lose its values in memory at once, and the pending write
                    // with them. It is destroyed at the end of this block, before the file is
                    // looked for again.
                    EXPECT_FALSE(open->ValueExists(QStringLiteral("S"), QStringLiteral("x")));
                }
            }
            // A store that was open went without writing its values back.
            EXPECT_FALSE(QFile::exists(file));
            // Clearing again finds nothing to delete.
            EXPECT_FALSE(TDRVIniFile::DeleteRegistryKey(key));
        }
    }
}

// Values in QVariant forms that another program may leave in the file; the
// store cannot use them but must not destroy them either.
TEST_F(DRVIniFileTest, ForeignValuesSurviveAWriteOfAnotherKey)
{
    using namespace std::string_literals;
    // Pairs the text in the file with the one a read returns. The texts are std::string with a
    // known length, because some hold null characters and would be cut short otherwise.
    const struct
    {
        const char *raw;
        std::string text; // what ReadString gives
    } cases[] = {
        {R"x(@Variant(\0\0\0\x7f\0\0\0\aMyType\0\0\0\x1))x", "@Variant(\0\0\0\x7f\0\0\0\aMyType\0\0\0\x1)"s},
        {R"x(@ByteArray(\xff raw))x", "@ByteArray(\xff raw)"s},
        {"@Rect(1 2 3 4)", "@Rect(1 2 3 4)"s},
        {"@Invalid()", "@Invalid()"s},
        {"@Foo(bar)", "@Foo(bar)"s},
        {R"x("@Variant(a, b)")x", "@Variant(a, b)"s},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        // The counter gives each case a file of its own, so no store meets the values of an
        // earlier case.
        const QString file = folder.writeFile(QStringLiteral("foreign-%1.conf").arg(++n),
                                              QByteArray("[S]\nv=") + c.raw + "\n");
        TDRVIniFile store(file, TDRVIniFile::IniFileMode);
        // Writing some other value forces the whole file to be written again. The foreign value
        // has to come out of that with the same bytes it had before.
        store.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("1"));
        store.UpdateFile();
        const QByteArray written = TTempFolder::readFile(file);
        EXPECT_TRUE(written.contains(QByteArray("v=") + c.raw + "\n")) << written.constData();
        EXPECT_EQ(store.ReadString(QStringLiteral("S"), QStringLiteral("v"), QString()),
                  QString::fromLatin1(c.text.data(), qsizetype(c.text.size())));
    }
}

// Awkward texts and names that must come back exactly.
struct TTextCase
{
    // Levels are parted by a backslash; an empty text means the store itself, without a section.
    QString section;
    QString name;
    QString value;
};

// Builds the shared list of cases: four sections, each with 24 values under plain names and 9
// awkward names, so 4 * 33 = 132 cases. The numbered names V0 to V23 do not clash with the awkward
// ones, so no case overwrites another.
QList<TTextCase> AwkwardTexts()
{
    const QString sections[] = {QString(), QStringLiteral("S"), QStringLiteral("General"),
                                QStringLiteral("Sub\\Deeper")};
    const QString names[] = {QStringLiteral("Plain"), QStringLiteral("With Space"), QStringLiteral("per%cent"),
                             QStringLiteral("Ümlaut"), QStringLiteral("a.b-c_d"), QStringLiteral("[br]"),
                             QStringLiteral("semi;colon"), QStringLiteral("#hash"), QStringLiteral("eq=ual")};
    const QString values[] = {
        QStringLiteral("plain"), QString(), QStringLiteral(" leading"), QStringLiteral("trailing "),
        QStringLiteral("a,b"), QStringLiteral("x;y"), QStringLiteral("k=v"), QStringLiteral("quote\"in"),
        QStringLiteral("back\\slash"), QStringLiteral("line\nbreak\r"), QStringLiteral("tab\there"),
        QString(QChar(0)) + QStringLiteral("7"), QString(QChar(1)) + QStringLiteral("A"),
        QStringLiteral("@at"), QStringLiteral("@@twice"), QStringLiteral("@Variant(x)"),
        QStringLiteral("Café"), QStringLiteral("中文"), QStringLiteral("😀"), QStringLiteral("/home/a b/c,d"),
        QStringLiteral("[not a section]"), QStringLiteral(";not a comment"), QStringLiteral("#hash"),
        QStringLiteral("Arial,10,255,[fsBold,fsItalic]")};
    // Every value under a plain name and every name with some value, in
    // every section.
    QList<TTextCase> cases;
    const qsizetype valueCount = std::size(values);
    for (const QString &section : sections) {
        for (qsizetype i = 0; i < valueCount; ++i)
            cases.append({section, QStringLiteral("V%1").arg(i), values[i]});
        // Steps through the values so that each name gets a different one: name 0 takes value 3,
        // name 1 value 8, and name 8 value 43 % 24 = 19.
        for (qsizetype j = 0; j < qsizetype(std::size(names)); ++j)
            cases.append({section, names[j], values[(j * 5 + 3) % valueCount]});
    }
    return cases;
}

QString QtKey(const TTextCase &c)
{
    // Builds the key as QSettings spells it, with slashes between levels: section "Sub\\Deeper"
    // and name V0 give "Sub/Deeper/V0". Without a section the bare name is used, as a leading
    // slash would not belong to the key.
    QString section = c.section;
    section.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return section.isEmpty() ? c.name : section + QLatin1Char('/') + c.name;
}

// The file stays readable by QSettings' own INI format, the form earlier
// versions wrote, in both directions.
TEST_F(DRVIniFileTest, TextValuesReadTheSameAsWithQtsOwnIniFormat)
{
    const QList<TTextCase> cases = AwkwardTexts();
    {
        TDRVIniFile store(path, TDRVIniFile::IniFileMode);
        for (const TTextCase &c : cases)
            store.WriteString(c.section, c.name, c.value);
        store.UpdateFile();
    }
    // Copies under new names, so that each reader parses the bytes itself.
    const QByteArray ours = TTempFolder::readFile(path);
    QSettings qtReader(folder.writeFile(QStringLiteral("ours-copy.conf"), ours), QSettings::IniFormat);
    const QString qtFile = folder.filePath(QStringLiteral("qt.conf"));
    {
        // The block ends the writer before the file is copied, since QSettings may hold its
        // changes back until it is synchronised or destroyed.
        QSettings qtWriter(qtFile, QSettings::IniFormat);
        for (const TTextCase &c : cases)
            qtWriter.setValue(QtKey(c), c.value);
    }
    TDRVIniFile fromQt(folder.writeFile(QStringLiteral("qt-copy.conf"), TTempFolder::readFile(qtFile)),
                       TDRVIniFile::IniFileMode);
    // QSettings reports a file it cannot parse through its status, so this is checked before the
    // single values are compared.
    ASSERT_EQ(qtReader.status(), QSettings::NoError);
    for (const TTextCase &c : cases) {
        SCOPED_TRACE((c.section + QLatin1Char('|') + c.name + QLatin1Char('|') + c.value).toStdString());
        EXPECT_EQ(qtReader.value(QtKey(c)).toString(), c.value);
        // The default "missing" keeps an absent value apart from a stored empty text, which is one
        // of the cases.
        EXPECT_EQ(fromQt.ReadString(c.section, c.name, QStringLiteral("missing")), c.value);
    }
}

TEST(SettingsFileFormat, ParsingWhatWasWrittenGivesTheSameValues)
{
    // Leaves out the store and its file, so a difference here comes from the two format functions
    // alone.
    QSettings::SettingsMap values;
    for (const TTextCase &c : AwkwardTexts())
        values.insert(QtKey(c), c.value);
    // Texts with no UTF-8 form, and values kept as they were read.
    values.insert(QStringLiteral("S/lone"), QString(QChar(0xD800)) + QStringLiteral("a"));
    // The key holds half of a surrogate pair as well, so names need the same care as values when
    // they are turned into bytes.
    values.insert(QStringLiteral("S/lone") + QChar(0xDC00), QString(QChar(0xDFFF)));
    values.insert(QStringLiteral("S/foreign"),
                  QVariant::fromValue(TForeignSettingsValue{"@Rect(1 2 3 4)", QStringLiteral("@Rect(1 2 3 4)")}));
    const QSettings::SettingsMap back = ParseSettingsText(SettingsMapToText(values));
    // Comparing the key lists first also catches entries that the parser adds; the loop below
    // looks up just those that were written.
    EXPECT_EQ(back.keys(), values.keys());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(back.value(it.key()), it.value());
    }
}

TEST(SettingsFileFormat, HandEditedTextIsReadLeniently)
{
    // Two section names are special: "[general]" means the store itself, while "[%General]" is a
    // real section of that name. A lone backslash at the end of a value is dropped, and "\\x"
    // without digits gives an empty text instead of an error.
    const struct
    {
        const char *line;
        const char *key;
        QString value;
    } cases[] = {
        // 8-bit text that is not UTF-8 is Windows-1252.
        {"[S]\nName=Caf\xe9", "S/Name", QStringLiteral("Café")},
        {"[S]\nName=\xe2\x80\x9cq\xe2\x80\x9d", "S/Name", QStringLiteral("“q”")},
        // Blanks around names and values go; a ";" inside a value stays.
        {"[ S ]\n  Name  =  a b ;c  ", "S/Name", QStringLiteral("a b ;c")},
        {"[general]\nName=root", "Name", QStringLiteral("root")},
        {"[%General]\nName=real", "General/Name", QStringLiteral("real")},
        {"[S]\r\nName=crlf\r\n", "S/Name", QStringLiteral("crlf")},
        {"[S]\nSub\\Name=deep", "S/Sub/Name", QStringLiteral("deep")},
        {"[S]\nName=a\\", "S/Name", QStringLiteral("a")},
        {"[S]\nName=\\x", "S/Name", QString()},
        // QSettings' form of a text holding a null character.
        {"[S]\nName=@String(\\0x)", "S/Name", QString(QChar(0)) + QStringLiteral("x")},
        {"; comment\n# comment\n[S]\nName=1", "S/Name", QStringLiteral("1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QSettings::SettingsMap map = ParseSettingsText(QByteArray(c.line));
        // The fallback "missing" makes a key that was not found differ from the empty text
        // expected in one of the cases.
        EXPECT_EQ(map.value(QString::fromLatin1(c.key), QStringLiteral("missing")), QVariant(c.value));
    }
}

TEST_F(DRVIniFileTest, ReadBoolTakesNumbersAndBooleanWordsAndFallsBackOtherwise)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    enum Expected { False, True, Default };
    // Any whole number other than 0 is true, so -3 counts. Words match whatever their case and
    // with blanks around them, but just as a whole: "truely" is not taken for "true".
    const struct
    {
        const char *text;
        Expected expected;
    } cases[] = {
        {"1", True},        {"0", False},    {"-3", True},    {" 2", True},      {"true", True},
        {"TRUE", True},     {" yes ", True}, {"On", True},    {"false", False},  {"No", False},
        {"off", False},     {"", Default},   {"maybe", Default}, {"1.5", Default}, {"truely", Default},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        store.WriteString(QStringLiteral("Dialogs"), QStringLiteral("Flag"), QString::fromLatin1(c.text));
        for (const bool defaultValue : {false, true}) {
            // Each text is read with both defaults. Where Default is expected the result must
            // follow the default given, and in the other cases it must be the same both times.
            const bool expected = c.expected == Default ? defaultValue : c.expected == True;
            EXPECT_EQ(store.ReadBool(QStringLiteral("Dialogs"), QStringLiteral("Flag"), defaultValue), expected);
        }
    }
}

// Write failures without relying on file permissions (the tests run as root).
TEST_F(DRVIniFileTest, UpdateFileReportsAWriteThatFails)
{
    // The settings folder is a regular file: nothing can be created in it.
    folder.writeFile(QStringLiteral("blocker"), "x");
    const QString file = folder.filePath(QStringLiteral("blocker/Vexlor.conf"));
    TDRVIniFile store(file, TDRVIniFile::IniFileMode);
    // Neither opening the store nor writing a value touches the disk in a way that fails; the
    // error comes up in UpdateFile.
    store.WriteInteger(QStringLiteral("S"), QStringLiteral("x"), 1);
    try {
        store.UpdateFile();
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot write the settings file %1").arg(file));
    }
    // The value stays in memory and is written once the file can be.
    QFile::remove(folder.filePath(QStringLiteral("blocker")));
    // With the blocking file gone, the folder of that name does not exist either, so UpdateFile
    // has to create it before it writes the value still held in memory.
    EXPECT_NO_THROW(store.UpdateFile());
    EXPECT_TRUE(TTempFolder::readFile(file).contains("x=1\n"));
}

TEST_F(DRVIniFileTest, UpdateFileReportsAFullDiskAfterADamagedRead)
{
    // In the fast style the child is forked from the running test and goes straight on to the
    // statement, so it works on the very file made below. The other style would run the test from
    // its beginning again, with a new folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString file = folder.writeFile(QStringLiteral("damaged.conf"), "garbage\n[S\nx=1\n");
    // The child may write no file longer than 64 bytes, as on a full disk;
    // its exit code tells whether UpdateFile raised.
    const auto writeLongValue = [&file] {
        TDRVIniFile store(file, TDRVIniFile::IniFileMode);
        // The signal for exceeding the file size limit ends a process by default. Ignored, it lets
        // the write fail with an error code that UpdateFile can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Set after the store was opened, so reading is not affected. The value of 200 characters
        // alone goes beyond the 64 bytes allowed.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        store.WriteString(QStringLiteral("S"), QStringLiteral("Long"), QString(200, QLatin1Char('v')));
        try {
            store.UpdateFile();
        } catch (const EInOutError &) {
            // Leaves without running destructors, so the store gets no second chance to write.
            // Code 3 stands for the expected error and 0 for an UpdateFile that returned as if all
            // was well.
            std::_Exit(3);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(writeLongValue(), ::testing::ExitedWithCode(3), "");
    // The failed write must leave the old content whole, so the file may not be emptied before the
    // new text is known to fit.
    EXPECT_EQ(TTempFolder::readFile(file), QByteArray("garbage\n[S\nx=1\n"));
}

TEST(AppSettingsTest, ScopedStoreIsInstalledAndThePreviousOneRestored)
{
    // May well be null when no store is installed; the last check compares the pointer with
    // whatever was there.
    TDRVIniFile *before = AppSettings();
    {
        TScopedAppSettings scoped;
        ASSERT_NE(AppSettings(), nullptr);
        EXPECT_EQ(AppSettings()->GetFileName(), scoped.filePath());
        AppSettings()->WriteBool(SettingsNames::DialogsSection, QStringLiteral("TypeConvMissing"), false);
        // The value is written through the global pointer and read through the scoped object,
        // which shows that both are the same store. The default is true, so false can only come
        // from the write.
        EXPECT_FALSE(scoped.store().ReadBool(SettingsNames::DialogsSection, QStringLiteral("typeconvmissing"), true));
    }
    EXPECT_EQ(AppSettings(), before);
}

TEST_F(DRVIniFileTest, WindowPlacementRoundTripsAsValueAndAsStreamBlock)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    TWindowPlacement p;
    // Each field gets a value of its own, negative ones among them, so that two fields exchanged
    // while writing or reading would show up.
    p.Length = 44;
    p.Flags = 2;
    p.ShowCmd = SW_SHOWMAXIMIZED;
    p.MinX = -1;
    p.MinY = -2;
    p.MaxX = -8;
    p.MaxY = -31;
    p.Left = 10;
    p.Top = 20;
    p.Right = 810;
    p.Bottom = 620;
    SaveWindowPlacement(p, &store, QStringLiteral("WindowsInfo"), QStringLiteral("TVexFrame"));
    // The text form has eleven numbers in a fixed order: length, flags, show state, the minimised
    // and maximised positions, then left, top, right and bottom.
    EXPECT_EQ(store.ReadString(QStringLiteral("WindowsInfo"), QStringLiteral("TVexFrame"), QString()),
              QStringLiteral("44,2,3,-1,-2,-8,-31,10,20,810,620"));
    TWindowPlacement back;
    LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("TVexFrame"));
    EXPECT_EQ(back, p);

    // The stored length is ignored; a valid record always has length 44.
    store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("Odd"), QStringLiteral("x,2,3,-1,-2,-8,-31,10,20,810,620"));
    LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("Odd"));
    EXPECT_EQ(back, p);

    LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("Missing"));
    // The record still held p from the read before. A missing value must reset it, so a caller
    // does not carry on with an old position.
    EXPECT_EQ(back, TWindowPlacement());

    // Four numbers where eleven are needed: an incomplete record raises an error instead of being
    // filled up with defaults.
    store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("Short"), QStringLiteral("44,1,2,3"));
    EXPECT_THROW(LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("Short")),
                 EConvertError);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteWindowPlacement(p, &buffer);
    // The stream form takes 40 bytes, ten numbers of four bytes, against eleven numbers in the
    // text form. The record read back still equals p, length included.
    EXPECT_EQ(buffer.size(), 40);
    // Writing left the position at the end of the buffer, so it has to go back before the block
    // can be read.
    buffer.seek(0);
    TWindowPlacement fromStream;
    ReadWindowPlacement(&buffer, fromStream);
    EXPECT_EQ(fromStream, p);
    // Without a stream the result is the default record, the same as for a missing value in a
    // store.
    ReadWindowPlacement(nullptr, fromStream);
    EXPECT_EQ(fromStream, TWindowPlacement());
}

} // namespace
