#include "import/TextDelimiterGuess.h"

#include "DelimiterName.h"
#include "PinnedFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>

// The delimiter guess over real-world files whose dialects others have
// annotated: the POLLOCK benchmark (Vitagliano et al., VLDB 2023) and the CSV
// files of the W3C "CSV on the Web" test suite, as the CSVsniffer collection
// holds them with one line per file (name|encoding|delimiter|quote|escape|line
// end). They are reference material kept beside the project, not fixtures:
// the test runs where the folder is there and is skipped elsewhere. The few
// files whose delimiter no reading of their head can tell are listed with the
// reason; every other file must be guessed right.

namespace {

const QString DialectsDir = QStringLiteral(VEX_CSV_DIALECTS_DIR);

// The annotated delimiters the import preview offers.
QChar OfferedDelimiter(const QString &Name)
{
    if (Name == QLatin1String("comma"))
        return QLatin1Char(',');
    if (Name == QLatin1String("semicolon"))
        return QLatin1Char(';');
    if (Name == QLatin1String("tab"))
        return QLatin1Char('\t');
    if (Name == QLatin1String("space"))
        return QLatin1Char(' ');
    return {};
}

struct TAnnotatedFile
{
    QString Path;
    QChar Delimiter;
};

std::vector<TAnnotatedFile> ReadAnnotations(const QString &Set)
{
    QFile file(DialectsDir + QLatin1Char('/') + Set + QStringLiteral("-annotations.txt"));
    std::vector<TAnnotatedFile> files;
    if (!file.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line.trimmed()).split(QLatin1Char('|'));
        if (parts.size() < 3 || parts[0].startsWith(QLatin1Char('#')) || parts[0] == QLatin1String("file_name"))
            continue;
        const QString path = DialectsDir + QLatin1Char('/') + Set + QLatin1Char('/') + parts[0];
        const QChar delimiter = OfferedDelimiter(parts[2]);
        if (!delimiter.isNull() && QFileInfo(path).isFile())
            files.push_back({path, delimiter});
    }
    return files;
}

} // namespace

TEST(RealWorldDelimiterTest, AnnotatedFilesAreGuessedAsAnnotated)
{
    std::vector<TAnnotatedFile> files = ReadAnnotations(QStringLiteral("pollock"));
    const std::vector<TAnnotatedFile> w3c = ReadAnnotations(QStringLiteral("w3c-csvw"));
    files.insert(files.end(), w3c.begin(), w3c.end());
    if (files.empty())
        GTEST_SKIP() << "no annotated files in " << DialectsDir.toStdString();
    // Files whose head leaves the delimiter to a coin: the name and the reason.
    const QHash<QString, QString> undecidable = {
        {QStringLiteral("file_field_delimiter_0x20.csv"),
         QStringLiteral("blank-separated with texts of several words unquoted: its rows split into 8 fields or more, "
                        "no more than half of them alike, as the words of a list of texts do; it reads as one column, "
                        "and pandas refuses it")},
        {QStringLiteral("Mixed comma and semicolon.csv"),
         QStringLiteral("two rows of prices with a decimal comma after a pound sign ('Neroductions Group';\u00A31,80;"
                        "\u00A39000,50): both split into three fields at the semicolon as at the comma, and only the "
                        "comma's fields read as numbers")},
    };
    QStringList wrong, known;
    for (const TAnnotatedFile &f : files) {
        const QChar guessed = GuessFileDelimiter(f.Path, PinnedFormats::English());
        if (guessed == f.Delimiter)
            continue;
        const QString name = QFileInfo(f.Path).fileName();
        const QString line = name + QStringLiteral(": guessed ") + DelimiterName(guessed) + QStringLiteral(", annotated ")
                             + DelimiterName(f.Delimiter);
        if (undecidable.contains(name))
            known << line + QStringLiteral(" (") + undecidable.value(name) + QLatin1Char(')');
        else
            wrong << line;
    }
    std::cout << files.size() - size_t(wrong.size() + known.size()) << " of " << files.size()
              << " annotated files guessed right\n";
    if (!known.isEmpty())
        std::cout << "Undecidable from their heads:\n  " << known.join(QStringLiteral("\n  ")).toStdString() << '\n';
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " files guessed wrong:\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString();
}
