/*
 * Checks how TVexLabel stores texts beside two states that have no text, missing and blank, each
 * held as a marker text of its own. Single-case writes come first, then file tokens, numbers,
 * conversion from other variables and the binary stream. Most round trips write one variable and
 * read into a second that starts empty, so nothing left in the first can hide a loss. Cases are
 * numbered from 1, and a write past Count extends it.
 */
#include "VariableTestSupport.h"

#include "variables/VexCalendarKinds.h"
#include "variables/VexLabel.h"

#include "TempFolder.h"
#include "base/MissingMarkers.h"
#include "storage/AnsiTextStream.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Adds no members; it only gives these tests a suite name over the shared VariableTest fixture.
class VexLabelTest : public VariableTest
{
};

TEST_F(VexLabelTest, NewLabelVariable)
{
    TVexLabel l(nullptr, QString(), 2, services());
    EXPECT_EQ(l.GetName(), QStringLiteral("Label"));
    EXPECT_EQ(l.GetVarType(), vtLabel);
    EXPECT_TRUE(l.IsBlank(1));
    EXPECT_TRUE(l.IsBlank(2));
    EXPECT_EQ(l.GetFilterText(), QStringLiteral("0"));
    // Both markers are five characters long and differ only in the last one, so comparing the
    // first four cannot tell missing from blank.
    EXPECT_EQ(TVexLabel::MissingText(), QString(5, QChar(0xFF)));
    EXPECT_EQ(TVexLabel::BlankText(), QString(4, QChar(0xFF)) + QChar(0xFE));
}

TEST_F(VexLabelTest, TextsAreTrimmedAndWritingBeyondCountFillsWithMissing)
{
    TVexLabel l(nullptr, QString(), 0, services());
    l.SetAsString(1, QStringLiteral("first"));
    // Count goes from 1 to 4 in one write. The skipped cases 2 and 3 become missing, not blank.
    l.SetAsString(4, QStringLiteral("  abc "));
    EXPECT_EQ(l.GetCount(), 4);
    EXPECT_EQ(l.GetAsString(4), QStringLiteral("abc"));
    EXPECT_TRUE(l.IsMissing(2));
    EXPECT_TRUE(l.IsMissing(3));
    // An empty text is stored as missing, and the append returns the number of the new case.
    EXPECT_EQ(l.AppendString(QString()), 5);
    EXPECT_TRUE(l.IsMissing(5));
    // Trimming comes before the test for emptiness, so a text of nothing but white space ends up
    // missing too.
    EXPECT_EQ(l.AppendString(QStringLiteral("\t \r\n")), 6);
    EXPECT_TRUE(l.IsMissing(6));
    l.SetBlank(6);
    EXPECT_TRUE(l.IsBlank(6));
    EXPECT_EQ(l.GetCount(), 6);
    // A blank case reads as an empty string; the raw text is what still shows the marker.
    EXPECT_EQ(l.GetAsString(6), QString());
    EXPECT_EQ(l.GetRawText(6), TVexLabel::BlankText());
    EXPECT_EQ(std::get<QString>(l.GetAsVariant(5)), TVexLabel::MissingText());
}

TEST_F(VexLabelTest, FileTextsAreQuoted)
{
    TVexLabel l(nullptr, QString(), 3, services());
    l.SetAsString(1, QStringLiteral("two words"));
    l.SetMissing(2);
    // Case 4 lies past the 3 given at construction, so this write also has to make room.
    l.SetAsString(4, QStringLiteral("."));
    l.SetBlank(3);
    EXPECT_EQ(l.GetFileText(1), QStringLiteral("\"two words\""));
    EXPECT_EQ(l.GetFileText(2), QStringLiteral("."));
    EXPECT_EQ(l.GetFileText(3), QLatin1Char('"') + TVexLabel::BlankText() + QLatin1Char('"'));
    EXPECT_EQ(l.GetFileText(4), QStringLiteral("\".\""));

    TVexLabel r(nullptr, QString(), 0, services());
    r.SetFileText(1, QStringLiteral("."));
    // The caller says whether a token stood in quotes by the setter it picks: the same "." is
    // missing through SetFileText and a label through SetQuotedFileText.
    r.SetQuotedFileText(2, TVexLabel::BlankText());
    r.SetQuotedFileText(3, QStringLiteral("."));
    r.SetFileText(4, QStringLiteral("word"));
    EXPECT_TRUE(r.IsMissing(1));
    EXPECT_TRUE(r.IsBlank(2));
    EXPECT_EQ(r.GetAsString(3), QStringLiteral("."));
    EXPECT_EQ(r.GetAsString(4), QStringLiteral("word"));
    // An unquoted token cannot be empty, so this is a read error and not a missing case.
    EXPECT_THROW(r.SetFileText(5, QString()), EErrorReadingVexFile);
}

// A label that is a single full stop is written as a quoted "." and must
// read back as that text; missing is the unquoted ".". The other tokens read
// back as they were written.
TEST_F(VexLabelTest, AQuotedFullStopIsALabelAndAnUnquotedOneIsMissing)
{
    TVexLabel l(nullptr, QString(), 6, services());
    // The empty text in case 2 turns missing and gives the only unquoted token. In case 4 the
    // inner double quote would end the token early, so it is written as an apostrophe and comes
    // back as '. instead of the original text.
    const QStringList texts = {QStringLiteral("."), QString(), QStringLiteral("two words"), QStringLiteral("\"."),
                               QStringLiteral("..")};
    for (qsizetype k = 0; k < texts.size(); ++k)
        l.SetAsString(std::int32_t(k + 1), texts[k]);
    l.SetBlank(6);
    TTempFolder folder;
    const QString path = folder.filePath(QStringLiteral("labels.txt"));
    {
        // The block ends the writer's life before the file is read back.
        TAnsiTextStream out(path, fmCreate);
        QStringList line;
        for (std::int32_t i = 1; i <= 6; ++i)
            line << l.GetFileText(i);
        out.WriteLine(line.join(QLatin1Char(' ')));
        out.Commit();
    }
    // The blank marker takes one byte per character, FF four times and then FE, inside quotes like
    // an ordinary label.
    EXPECT_EQ(TTempFolder::readFile(path),
              QByteArray("\".\" . \"two words\" \"'.\" \"..\" \"\xff\xff\xff\xff\xfe\"\r\n"));

    TVexLabel r(nullptr, QString(), 0, services());
    TAnsiTextStream in(path, fmOpenRead);
    for (std::int32_t i = 1; i <= 6; ++i) {
        QString token;
        bool quoted = false;
        in.ReadToken(token, quoted);
        // Both full stops arrive as the same token text, so the quoted flag alone separates case 1
        // from case 2.
        if (quoted)
            r.SetQuotedFileText(i, token);
        else
            r.SetFileText(i, token);
    }
    ASSERT_EQ(r.GetCount(), 6);
    EXPECT_EQ(r.GetAsString(1), QStringLiteral("."));
    EXPECT_TRUE(r.IsMissing(2));
    EXPECT_EQ(r.GetAsString(3), QStringLiteral("two words"));
    EXPECT_EQ(r.GetAsString(4), QStringLiteral("'."));
    EXPECT_EQ(r.GetAsString(5), QStringLiteral(".."));
    EXPECT_TRUE(r.IsBlank(6));
}

TEST_F(VexLabelTest, NumbersInTexts)
{
    // A text with a fraction has no integer value: "1.5" gives NonNumericInt, it is not rounded.
    // "1,5" is a number only where the comma is the decimal separator.
    const struct
    {
        const char *fixture;
        const char *text;
        double asFloat;
        std::int32_t asInteger;
    } cases[] = {
        {"English", "12", 12, 12},         {"English", "1.5", 1.5, NonNumericInt},
        {"English", "abc", NonNumericValue, NonNumericInt}, {"English", "1,5", NonNumericValue, NonNumericInt},
        {"CommaDecimal", "1,5", 1.5, NonNumericInt},        {"CommaDecimal", "-7", -7, -7},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        for (const auto &c : cases) {
            // Rows are matched to a format by name. A format without rows still runs the writing
            // checks after this loop.
            if (QLatin1String(c.fixture) != QLatin1String(fixture.name))
                continue;
            SCOPED_TRACE(std::string(fixture.name) + " " + c.text);
            TVexLabel l(nullptr, QString(), 0, pinnedHere.get());
            l.SetAsString(1, QString::fromLatin1(c.text));
            EXPECT_EQ(l.GetAsFloat(1), c.asFloat);
            EXPECT_EQ(l.GetAsInteger(1), c.asInteger);
        }
        TVexLabel l(nullptr, QString(), 2, pinnedHere.get());
        l.SetAsFloat(1, 2.5);
        l.SetAsInteger(2, -3);
        // The expected text is built from the format's own separator, so 2.5 must read "2,5" under
        // a decimal comma.
        EXPECT_EQ(l.GetAsString(1), QStringLiteral("2") + fixture.settings.DecimalSeparator + QStringLiteral("5"));
        EXPECT_EQ(l.GetAsString(2), QStringLiteral("-3"));
    }
    TVexLabel l(nullptr, QString(), 2, services());
    l.SetMissing(1);
    l.SetBlank(2);
    // As floats missing and blank keep separate markers; as integers both collapse into
    // NonNumericInt, so an integer read cannot tell them apart.
    EXPECT_EQ(l.GetAsFloat(1), MissingValue);
    EXPECT_EQ(l.GetAsFloat(2), BlankValue);
    EXPECT_EQ(l.GetAsInteger(1), NonNumericInt);
    EXPECT_EQ(l.GetAsInteger(2), NonNumericInt);
}

// The markers stand for a missing or blank case, not for the text of a number.
TEST_F(VexLabelTest, MarkersStoredAsNumbersAreMissingOrBlank)
{
    TVexLabel l(nullptr, QString(), 0, services());
    l.SetAsFloat(1, MissingValue);
    // The integer marker widened to double counts as missing as well, not as a large number.
    l.SetAsFloat(2, double(MissingInt));
    l.SetAsFloat(3, BlankValue);
    // The 4 is the value, not a case number; it lands in case 4 because three cases precede it.
    l.AppendFloat(4);
    EXPECT_TRUE(l.IsMissing(1));
    EXPECT_TRUE(l.IsMissing(2));
    EXPECT_TRUE(l.IsBlank(3));
    EXPECT_EQ(l.GetAsString(4), QStringLiteral("4"));
    EXPECT_EQ(l.GetCount(), 4);
}

TEST_F(VexLabelTest, ConversionsTakeTheSourcesTexts)
{
    // Six cases are reserved but only four written, which lets the checks below tell capacity from
    // Count. Day numbers start at Monday, so 3 is Wednesday and 5 is Friday.
    TVexDOW days(nullptr, QStringLiteral("Day"), 6, services());
    days.SetAsInteger(1, 3);
    days.SetMissing(2);
    days.SetAsInteger(4, 5);
    days.SetBlank(3);
    TVexLabel l(nullptr, QString(), 0, services());
    l.Assign(days);
    EXPECT_EQ(l.GetCapacity(), 6);
    EXPECT_EQ(l.GetCount(), 4);
    EXPECT_EQ(l.GetAsString(1), QStringLiteral("Wednesday"));
    // Missing and blank cases have no text: both become missing.
    EXPECT_TRUE(l.IsMissing(2));
    EXPECT_TRUE(l.IsMissing(3));
    EXPECT_EQ(l.GetAsString(4), QStringLiteral("Friday"));
    // Case 5 is within capacity but past Count, and such a case reads as blank.
    EXPECT_TRUE(l.IsBlank(5));
    EXPECT_EQ(l.GetName(), QStringLiteral("Day"));

    TVexLabel copy(nullptr, QString(), 0, services());
    // From label to label the marker itself is carried over, so blank survives here although it
    // became missing on the way from the weekdays.
    l.SetBlank(3);
    copy.Assign(l);
    EXPECT_TRUE(copy.IsBlank(3));
    EXPECT_EQ(copy.GetAsString(4), QStringLiteral("Friday"));
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexLabelTest, StreamKeepsTheMarkers)
{
    TVexLabel l(nullptr, QStringLiteral("Notes"), 4, services());
    l.SetAsString(1, QString::fromUtf8("caf\u00e9"));
    l.SetMissing(2);
    l.SetAsString(3, QStringLiteral("x"));
    // Overwrites "x", so the stream must carry the marker and not the earlier text.
    l.SetBlank(3);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        l.SaveToStream(buffer);
    }
    TVexLabel w(nullptr, QString(), 0, services());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    w.LoadFromStream(buffer);
    EXPECT_EQ(w.GetCount(), 3);
    EXPECT_EQ(w.GetAsString(1), QString::fromUtf8("caf\u00e9"));
    EXPECT_TRUE(w.IsMissing(2));
    EXPECT_TRUE(w.IsBlank(3));
    // Case 4 was never written: it is not counted after loading and reads as blank.
    EXPECT_TRUE(w.IsBlank(4));
}

} // namespace
