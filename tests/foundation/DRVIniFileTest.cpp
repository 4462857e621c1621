/*
 * Exercises the settings store by writing values through a TDRVIniFile and reading them back
 * through the same object, through another object on the same file, or from the raw bytes on disk.
 * The fixture gives the tests their file path, and an inner block often ends one store's life
 * before the next step looks at the result. Fonts and window placements are checked both as
 * objects and as the comma-separated text they are stored as. Two tests also touch state that
 * outlives a single store: the static registry folder and the application-wide settings object,
 * both of which are put back at the end.
 */
#include "AppSettings.h"
#include "DRVIniFile.h"
#include "ScopedAppSettings.h"
#include "TempFolder.h"
#include "VexExceptions.h"
#include "WindowPlacement.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the path is worked out again every
// time.
class DRVIniFileTest : public ::testing::Test
{
protected:
    TTempFolder folder;
    // Members are initialized in declaration order, so folder must stay above path, whose
    // initializer calls it.
    QString path = folder.filePath(QStringLiteral("store.conf"));
};

TEST_F(DRVIniFileTest, TypedValuesRoundTripAndMissingValuesGiveDefaults)
{
    {
        // The writing store is destroyed at the end of this block, so the reads below cannot lean
        // on anything held in that object.
        TDRVIniFile store(path, TDRVIniFile::IniFileMode);
        // The value holds a space and a comma and must come back as one string, not split into a
        // list.
        store.WriteString(QStringLiteral("Vexlor"), QStringLiteral("LastDir"), QStringLiteral("/home/a b/c,d"));
        store.WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWin_Deci"), -12);
        store.WriteBool(QStringLiteral("Dialogs"), QStringLiteral("CloseWinWarn"), false);
        store.WriteBool(QStringLiteral("Dialogs"), QStringLiteral("DesktopNotSaved"), true);
    }
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // Each default differs from the stored value (3 against -12, true against false), so a read
    // that fell back to its default would fail here.
    EXPECT_EQ(store.ReadString(QStringLiteral("Vexlor"), QStringLiteral("LastDir"), QString()),
              QStringLiteral("/home/a b/c,d"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWin_Deci"), 3), -12);
    EXPECT_FALSE(store.ReadBool(QStringLiteral("Dialogs"), QStringLiteral("CloseWinWarn"), true));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Dialogs"), QStringLiteral("DesktopNotSaved"), false));

    // A missing name and a missing section both give the caller's default, without an exception.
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
        // The store's life ends before the file is read as raw bytes, so the checks see only what
        // has reached the disk.
        TDRVIniFile store(path, TDRVIniFile::IniFileMode);
        store.WriteBool(QStringLiteral("StatDialog"), QStringLiteral("ChiSq_Checked"), true);
        store.WriteBool(QStringLiteral("StatDialog"), QStringLiteral("Other_Checked"), false);
        store.WriteInteger(QStringLiteral("StatDialog"), QStringLiteral("Count"), 42);
    }
    const QByteArray text = TTempFolder::readFile(path);
    // The line end in the pattern pins the whole value: "ChiSq_Checked=10" or "ChiSq_Checked=true"
    // would not match.
    EXPECT_TRUE(text.contains("ChiSq_Checked=1\n")) << text.constData();
    EXPECT_TRUE(text.contains("Other_Checked=0\n")) << text.constData();
    EXPECT_TRUE(text.contains("Count=42\n")) << text.constData();
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // The stored digit reads as the integer 1 and not as the default 5.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("StatDialog"), QStringLiteral("ChiSq_Checked"), 5), 1);
}

TEST_F(DRVIniFileTest, ReadIntegerAcceptsNumberTextAndRejectsOtherText)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // Leading blanks are accepted and trailing ones refused. The limits of a 32-bit int are valid,
    // and 2147483648, one above the upper limit, is an error instead of wrapping. The lower limit
    // is written as a long long because 2147483648 alone does not fit an int.
    const struct {
        const char *text;
        int expected;
        // When this is false, expected is not looked at.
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
        // Every round overwrites the same entry, so a case sees only its own text.
        store.WriteString(QStringLiteral("S"), QStringLiteral("V"), QString::fromLatin1(c.text));
        if (c.valid) {
            // The default -1 is not the expected number of any valid row, so falling back to it
            // would be noticed.
            EXPECT_EQ(store.ReadInteger(QStringLiteral("S"), QStringLiteral("V"), -1), c.expected);
        } else {
            // A value that exists but is no number raises an error even though a default was
            // passed; the default covers only a missing entry. This holds for the stored empty
            // string too.
            try {
                store.ReadInteger(QStringLiteral("S"), QStringLiteral("V"), -1);
                // Records the failure without leaving the loop, so the remaining rows still run.
                ADD_FAILURE() << "no conversion error";
            } catch (const EConvertError &e) {
                // The message quotes the text untrimmed, so "12 " appears with its trailing blank.
                EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(c.text)));
            }
        }
    }
}

TEST_F(DRVIniFileTest, NamesAreMatchedIgnoringCaseAndKeepTheirStoredSpelling)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Deci"), 4);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("windowsinfo"), QStringLiteral("TNOTEPAD_DECI"), 0), 4);
    // Writing with another spelling changes the existing entry from 4 to 5. It adds no second
    // entry and does not rename the first, which the one-item lists below show.
    store.WriteInteger(QStringLiteral("WINDOWSINFO"), QStringLiteral("tnotepad_deci"), 5);
    QStringList sections, names;
    store.ReadSections(sections);
    store.ReadSection(QStringLiteral("windowsInfo"), names);
    EXPECT_EQ(sections, QStringList{QStringLiteral("WindowsInfo")});
    EXPECT_EQ(names, QStringList{QStringLiteral("TNotepad_Deci")});
    EXPECT_EQ(store.ReadInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Deci"), 0), 5);
}

// An entry without a section lives beside the sections: the same name inside a section is a
// separate value, and the section list shows no blank item for it.
TEST_F(DRVIniFileTest, EmptySectionAddressesTheStoreItself)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteInteger(QString(), QStringLiteral("ThemeColor"), 15790320);
    store.WriteString(QStringLiteral("Vexlor"), QStringLiteral("ThemeColor"), QStringLiteral("other"));
    EXPECT_EQ(store.ReadInteger(QString(), QStringLiteral("ThemeColor"), 0), 15790320);
    QStringList names;
    store.ReadSection(QString(), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("ThemeColor")});
    QStringList sections;
    store.ReadSections(sections);
    EXPECT_EQ(sections, QStringList{QStringLiteral("Vexlor")});
}

TEST_F(DRVIniFileTest, FontValueRoundTripsAllFourParts)
{
    // The text form is name, size, color and a bracketed style list. That list has commas of its
    // own, so "Arial,10,255,[fsBold,fsItalic]" cannot be read by simply splitting at every comma.
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    TDRVFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    font.Color = 255;
    font.Style = fsBold | fsItalic;
    store.WriteFont(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), font);
    EXPECT_EQ(store.ReadString(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), QString()),
              QStringLiteral("Arial,10,255,[fsBold,fsItalic]"));
    TDRVFont back;
    // Starts with another name, so equality with font proves that the read replaced it.
    back.Name = QStringLiteral("Courier");
    store.ReadFont(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), back);
    EXPECT_EQ(back, font);

    // A missing or empty value leaves the font unchanged.
    TDRVFont untouched = back;
    store.ReadFont(QStringLiteral("WindowsInfo"), QStringLiteral("Missing"), untouched);
    store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("Empty"), QString());
    // ReadInteger raises an error on a stored empty string, whereas ReadFont treats it like a
    // missing entry.
    store.ReadFont(QStringLiteral("WindowsInfo"), QStringLiteral("Empty"), untouched);
    EXPECT_EQ(untouched, back);

    // Every style set spells back the same.
    for (int style = 0; style < 16; ++style) {
        // The values 0 to 15 are all combinations of four bits, including the empty set.
        SCOPED_TRACE(style);
        EXPECT_EQ(FontStyleFromText(FontStyleToText(TFontStyles(style))), style);
    }
}

TEST_F(DRVIniFileTest, MalformedFontValuesRaiseConversionErrorAndLeaveTheFont)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    // The four texts have, in turn, too few parts, a size that is no number, a color that is no
    // number and an unknown style name.
    for (const char *text : {"Arial,10", "Arial,ten,0,[]", "Arial,10,red,[]", "Arial,10,0,[fsHeavy]"}) {
        SCOPED_TRACE(text);
        store.WriteString(QStringLiteral("F"), QStringLiteral("V"), QString::fromLatin1(text));
        TDRVFont font;
        const TDRVFont before = font;
        EXPECT_THROW(store.ReadFont(QStringLiteral("F"), QStringLiteral("V"), font), EConvertError);
        // Reading is all or nothing: the valid name "Arial" must not reach the font when a later
        // part fails.
        EXPECT_EQ(font, before);
    }
}

TEST_F(DRVIniFileTest, ReadSectionValuesSetsNameValueLinesWithoutClearing)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteString(QStringLiteral("S"), QStringLiteral("Alpha"), QStringLiteral("one"));
    store.WriteInteger(QStringLiteral("S"), QStringLiteral("Beta"), 2);
    store.WriteString(QStringLiteral("S"), QStringLiteral("Gamma"), QString());
    // Each start line meets a different rule. "keep=me" has no counterpart in the section and
    // stays. "BETA=old" is replaced in place by "Beta=2", with the stored spelling. "gamma=gone"
    // is removed because the stored Gamma is empty. Alpha is not in the list yet, so it is
    // appended last.
    QStringList list{QStringLiteral("keep=me"), QStringLiteral("BETA=old"), QStringLiteral("gamma=gone")};
    store.ReadSectionValues(QStringLiteral("S"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("keep=me"), QStringLiteral("Beta=2"), QStringLiteral("Alpha=one")}));
}

TEST_F(DRVIniFileTest, StoresOnTheSameFileSeeEachOthersWritesAtOnce)
{
    // Both stores stay open throughout, with no flush or reopening between a write and the other
    // store's read.
    TDRVIniFile first(path, TDRVIniFile::IniFileMode);
    TDRVIniFile second(path, TDRVIniFile::IniFileMode);
    first.WriteInteger(QStringLiteral("RecentFiles"), QStringLiteral("Num"), 3);
    EXPECT_EQ(second.ReadInteger(QStringLiteral("recentfiles"), QStringLiteral("num"), 0), 3);
    second.EraseSection(QStringLiteral("RECENTFILES"));
    EXPECT_FALSE(first.SectionExists(QStringLiteral("RecentFiles")));
    // The default 0 must come back, not the 3 that this store wrote itself.
    EXPECT_EQ(first.ReadInteger(QStringLiteral("RecentFiles"), QStringLiteral("Num"), 0), 0);
}

TEST_F(DRVIniFileTest, DeleteKeyAndEraseSection)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    store.WriteString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1"));
    // The backslash makes Sub a section nested in A; the read below shows that a forward slash
    // reaches the same place.
    store.WriteString(QStringLiteral("A\\Sub"), QStringLiteral("Y"), QStringLiteral("2"));
    store.WriteString(QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("3"));
    EXPECT_EQ(store.ReadString(QStringLiteral("a/sub"), QStringLiteral("y"), QString()), QStringLiteral("2"));
    // Deleting a key removes that one value and leaves the nested section alone.
    store.DeleteKey(QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_FALSE(store.ValueExists(QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_TRUE(store.ValueExists(QStringLiteral("A\\Sub"), QStringLiteral("Y")));
    // Erasing a section takes its nested sections with it but not its neighbor B.
    store.EraseSection(QStringLiteral("a"));
    EXPECT_FALSE(store.ValueExists(QStringLiteral("A\\Sub"), QStringLiteral("Y")));
    EXPECT_TRUE(store.ValueExists(QStringLiteral("B"), QStringLiteral("Z")));
    // The empty name stands for the store itself.
    store.EraseSection(QString());
    EXPECT_FALSE(store.SectionExists(QString()));
}

TEST_F(DRVIniFileTest, RegistryKeyPathsMapToOneFilePerProduct)
{
    // Must come before the first registry-mode store, whose backing file is placed under this
    // folder.
    TDRVIniFile::SetRegistryFolder(folder.path());
    {
        TDRVIniFile store(QStringLiteral("Software\\Dravikon\\Vexlor"), TDRVIniFile::RegistryMode);
        EXPECT_EQ(store.GetFileName(), QStringLiteral("Software\\Dravikon\\Vexlor"));
        // The leading "Software" is dropped; the next name becomes a folder and the one after it
        // the file.
        EXPECT_EQ(store.BackingFile(), folder.filePath(QStringLiteral("Dravikon/Vexlor.conf")));
        store.WriteInteger(QStringLiteral("Toolbar"), QStringLiteral("Saved"), 1);
        // A deeper key path shares the same backing file, and its extra part acts as a section
        // prefix. TopDock in this store is therefore DefaultToolbar\TopDock in the outer one.
        TDRVIniFile sub(QStringLiteral("Software\\Dravikon\\Vexlor\\DefaultToolbar"), TDRVIniFile::RegistryMode);
        sub.WriteString(QStringLiteral("TopDock"), QStringLiteral("Row"), QStringLiteral("r"));
        EXPECT_EQ(store.ReadString(QStringLiteral("DefaultToolbar\\TopDock"), QStringLiteral("Row"), QString()),
                  QStringLiteral("r"));
        // Asks for the write to disk before the test looks for the file itself.
        store.UpdateFile();
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Dravikon/Vexlor.conf"))));
    EXPECT_TRUE(TDRVIniFile::DeleteRegistryKey(QStringLiteral("Software\\Dravikon\\Vexlor")));
    TDRVIniFile fresh(QStringLiteral("Software\\Dravikon\\Vexlor"), TDRVIniFile::RegistryMode);
    // After the key is deleted, a new store on the same path finds nothing and gives the default.
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("Toolbar"), QStringLiteral("Saved"), 0), 0);
    // The folder is static and would otherwise still name this test's temporary folder in later
    // tests. The EXPECT checks above do not return on failure, so this line is still reached after
    // one fails.
    TDRVIniFile::SetRegistryFolder(QString());
}

TEST(AppSettingsTest, ScopedStoreIsInstalledAndThePreviousOneRestored)
{
    TDRVIniFile *before = AppSettings();
    {
        TScopedAppSettings scoped;
        // ASSERT leaves the test on a null pointer, which the next line would dereference.
        ASSERT_NE(AppSettings(), nullptr);
        EXPECT_EQ(AppSettings()->GetFileName(), scoped.filePath());
        AppSettings()->WriteBool(SettingsNames::DialogsSection, QStringLiteral("TypeConvMissing"), false);
        // The global pointer and the scoped object must reach the same data; the default true
        // shows that the false was really stored.
        EXPECT_FALSE(scoped.store().ReadBool(SettingsNames::DialogsSection, QStringLiteral("typeconvmissing"), true));
    }
    EXPECT_EQ(AppSettings(), before);
}

TEST_F(DRVIniFileTest, WindowPlacementRoundTripsAsValueAndAsStreamBlock)
{
    TDRVIniFile store(path, TDRVIniFile::IniFileMode);
    TWindowPlacement p;
    // The eleven values all differ, so two swapped fields would show in the text below.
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
    EXPECT_EQ(store.ReadString(QStringLiteral("WindowsInfo"), QStringLiteral("TVexFrame"), QString()),
              QStringLiteral("44,2,3,-1,-2,-8,-31,10,20,810,620"));
    TWindowPlacement back;
    LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("TVexFrame"));
    EXPECT_EQ(back, p);

    // The stored length is ignored; a valid record always has length 44.
    store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("Odd"), QStringLiteral("x,2,3,-1,-2,-8,-31,10,20,810,620"));
    LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("Odd"));
    EXPECT_EQ(back, p);

    // A missing entry resets the record to its default state, unlike ReadFont, which leaves its
    // target as it was.
    LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("Missing"));
    EXPECT_EQ(back, TWindowPlacement());

    // Four fields instead of eleven are an error and not a partly filled record.
    store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("Short"), QStringLiteral("44,1,2,3"));
    EXPECT_THROW(LoadWindowPlacement(&store, QStringLiteral("WindowsInfo"), back, QStringLiteral("Short")),
                 EConvertError);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteWindowPlacement(p, &buffer);
    // The stream block takes 40 bytes, four fewer than the Length value of 44, and is still enough
    // to rebuild p.
    EXPECT_EQ(buffer.size(), 40);
    // Writing leaves the position at the end, where a read would find no data.
    buffer.seek(0);
    TWindowPlacement fromStream;
    ReadWindowPlacement(&buffer, fromStream);
    EXPECT_EQ(fromStream, p);
    // A null device is accepted and resets the record.
    ReadWindowPlacement(nullptr, fromStream);
    EXPECT_EQ(fromStream, TWindowPlacement());
}

} // namespace
