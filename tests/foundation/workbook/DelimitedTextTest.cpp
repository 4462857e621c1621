/*
 * Checks the quoting of delimited text in two ways over one table of fields. The first test
 * compares each written field with its exact expected form; the second writes all fields as comma
 * and as tab text and expects Python's csv module to return the originals.
 */
#include "workbook/DelimitedText.h"

#include "TempFolder.h"
#include "WorkbookReaders.h"

#include <gtest/gtest.h>

namespace {

struct TFieldCase
{
    const char *Name;
    QString Field;
    QChar Separator;
    QString Written;
};

const TFieldCase kFields[] = {
    {"PlainTextStaysBare", "abc 1.5", ',', "abc 1.5"},
    {"EmptyStaysBare", "", ',', ""},
    {"SeparatorIsQuoted", "a,b", ',', "\"a,b\""},
    {"QuoteIsDoubled", "say \"hi\"", ',', "\"say \"\"hi\"\"\""},
    {"LineBreaksAreQuoted", "a\r\nb", ',', "\"a\r\nb\""},
    {"CommaInTabTextStaysBare", "a,b", '\t', "a,b"},
    {"TabInTabTextIsQuoted", "a\tb", '\t', "\"a\tb\""},
};

class DelimitedFields : public testing::TestWithParam<TFieldCase>
{
};

} // namespace

TEST_P(DelimitedFields, QuotedOnlyWhereNeeded)
{
    QString line;
    DelimitedText::AppendField(line, GetParam().Field, GetParam().Separator);
    EXPECT_EQ(line, GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedFields, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<TFieldCase> &p) { return p.param.Name; });

TEST(DelimitedTextFile, EveryFieldReadBackByPythonCsv)
{
    TTempFolder folder;
    for (const char *dialect : {"csv", "tab"}) {
        SCOPED_TRACE(dialect);
        const QChar sep = QLatin1String(dialect) == QLatin1String("csv") ? QLatin1Char(',') : QLatin1Char('\t');
        QString text;
        for (const TFieldCase &c : kFields) {
            // The case's own separator is ignored here, so "a,b" is also written as tab text and
            // the field with a tab as comma text.
            DelimitedText::AppendField(text, c.Field, sep);
            text += sep;
            // A known second field shows that the first ended in the right place: a quote left
            // open would swallow it.
            DelimitedText::AppendField(text, QStringLiteral("end"), sep);
            text += DelimitedText::LineEnd;
        }
        const QString file = folder.writeFile(QStringLiteral("t.txt"), text.toUtf8());
        const TTable read = ReadDelimitedWithPython(file, QStringLiteral("utf-8"), QLatin1String(dialect));
        // The quoted line break must stay inside its record; if it split the row, eight rows would
        // come back instead of seven.
        ASSERT_EQ(read.size(), std::size(kFields));
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], (QStringList{kFields[i].Field, QStringLiteral("end")})) << kFields[i].Name;
    }
}
