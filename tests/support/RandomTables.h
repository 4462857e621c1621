#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <random>
#include <string>

// Seeded generators of small random tables for the property tests of the
// text import's encoding guess: 8-bit tables with stray NUL bytes, 8-bit
// records that each end in a NUL byte, NUL-separated values, and tables of
// several scripts to be written in UTF-16 or UTF-32. Each case is made from
// its own seed, which a failing test reports with HexStart of its bytes.
namespace RandomTables {

using TRandom = std::mt19937;

// A Windows-1252 table: a names row of words over 2 to 29 rows of numbers
// ("-12.5") and words, in 1 to 6 columns; words of ASCII letters and the
// letters of 80-FF (some tables mostly those); tab, ";", "," or blank
// between the fields (a blank inside the words otherwise); LF or CR LF line
// ends. It never begins with a byte-order mark.
QByteArray EightBitTable(TRandom &Random);

// Bytes with 1 to 10 NUL bytes put in at random places.
QByteArray WithStrayNuls(QByteArray Bytes, TRandom &Random);

// 3 to 300 8-bit records of Length bytes each, every one ending in a NUL
// byte after its line end ("45\n\0") or before it ("45\0\r\n"), the bytes
// before them digits, letters and delimiters (the same in every record or
// not). Length must leave room for the line end and the NUL.
QByteArray NulEndedRecords(TRandom &Random, int Length, bool CrLf, bool NulBeforeLineEnd);

// An 8-bit table whose fields are separated by NUL bytes, each record ending
// in one more or not, LF or CR LF line ends.
QByteArray NulSeparatedValues(TRandom &Random);

enum class TScript { Ascii, Cyrillic, Greek, Arabic, Mixed };

// A table of texts and numbers for wide text: a names row of words over 2 to
// 29 rows; 1 to 6 columns, each of numbers ("-12.5", ASCII digits) or of
// texts of one or two words of the script (of any of the four for Mixed);
// tab, ";" or "," between the fields; LF or CR LF line ends.
struct TWideTable
{
    QString Text;
    QChar Delimiter;
    // Each row's fields.
    QList<QStringList> Rows;
    // Whether each column below the names holds numbers.
    QList<bool> NumberColumns;
};

TWideTable WideTable(TRandom &Random, TScript Script);

const char *ScriptName(TScript Script);
const char *EncodingName(QStringConverter::Encoding Encoding);

// The first bytes in hex, for the report of a failing case.
std::string HexStart(const QByteArray &Bytes, qsizetype Count = 64);

} // namespace RandomTables
