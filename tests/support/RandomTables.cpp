/*
 * Makes random tables as bytes or text, drawing each choice from the caller's generator. Small
 * helpers draw a letter, word, number or line end, and the table functions string these together
 * row by row. The order of the draws is part of the result: adding, removing or moving one changes
 * what a given seed yields from there on. The standard does not fix the algorithm of
 * uniform_int_distribution, so a seed repeats its table only with the same standard library.
 */
#include "RandomTables.h"

namespace RandomTables {

namespace {

// Both bounds are included, and Low must not be above High.
int Pick(TRandom &Random, int Low, int High)
{
    return std::uniform_int_distribution<int>(Low, High)(Random);
}

// The Windows-1252 letters of 80-FF: Š Œ Ž š œ ž Ÿ ƒ ª µ º and À to ÿ but × and ÷.
const QByteArray &HighLetters()
{
    // Built once, at the first call: 11 letters from 80-BF and 62 from C0-FF, 73 in all.
    static const QByteArray letters = [] {
        QByteArray bytes("\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83\xAA\xB5\xBA");
        for (int c = 0xC0; c <= 0xFF; ++c)
            if (c != 0xD7 && c != 0xF7)
                bytes.append(char(c));
        return bytes;
    }();
    return letters;
}

char AsciiLetter(TRandom &Random)
{
    return char(Pick(Random, 0, 1) != 0 ? Pick(Random, 'a', 'z') : Pick(Random, 'A', 'Z'));
}

// 1 to 10 letters, each of 80-FF with HighShare percent.
QByteArray Word8(TRandom &Random, int HighShare)
{
    QByteArray word;
    const int length = Pick(Random, 1, 10);
    for (int i = 0; i < length; ++i) {
        // The draw is 0 to 99, so a share of 0 never gives a high letter and 100 always does.
        if (Pick(Random, 0, 99) < HighShare)
            word.append(HighLetters().at(Pick(Random, 0, int(HighLetters().size()) - 1)));
        else
            word.append(AsciiLetter(Random));
    }
    return word;
}

// One number in five has a minus and half have a fraction. The fraction is written without leading
// zeros, so "12.5" and "12.50" can occur but "12.05" cannot; "-0" can.
QByteArray Number(TRandom &Random)
{
    QByteArray number;
    if (Pick(Random, 0, 4) == 0)
        number.append('-');
    number.append(QByteArray::number(Pick(Random, 0, 3600)));
    if (Pick(Random, 0, 1) != 0)
        number.append('.').append(QByteArray::number(Pick(Random, 1, 99)));
    return number;
}

QByteArray LineEnd(TRandom &Random)
{
    return Pick(Random, 0, 1) != 0 ? QByteArray("\r\n") : QByteArray("\n");
}

// Letters of each script: Cyrillic А to я with Ё and ё, Greek Α to ώ, the
// Arabic letters ء to ي.
QChar ScriptLetter(TRandom &Random, TScript Script)
{
    switch (Script) {
    // The range is one wider at each end than А to я (0410 to 044F); the two extra values stand
    // for Ё and ё, which lie outside it.
    case TScript::Cyrillic: {
        const int c = Pick(Random, 0x040F, 0x0450);
        return QChar(c == 0x040F ? 0x0401 : c == 0x0450 ? 0x0451 : c);
    }
    case TScript::Greek: {
        // U+03A2 is no character: the final sigma stands for it.
        const int c = Pick(Random, 0x0391, 0x03CE);
        return QChar(c == 0x03A2 ? 0x03C2 : c);
    }
    // Values above 063A move up by 6 to skip the gap: 063B becomes 0641 and 0644 becomes 064A, the
    // last letter.
    case TScript::Arabic: {
        // U+063B to U+0640 are no letters of Arabic itself.
        const int c = Pick(Random, 0x0621, 0x0644);
        return QChar(c > 0x063A ? c + 6 : c);
    }
    // Mixed would end up here as ASCII, so WideTable picks a real script before it asks for a
    // word.
    default: return QChar::fromLatin1(AsciiLetter(Random));
    }
}

QString WideWord(TRandom &Random, TScript Script)
{
    QString word;
    const int length = Pick(Random, 1, 12);
    for (int i = 0; i < length; ++i)
        word.append(ScriptLetter(Random, Script));
    return word;
}

} // namespace

QByteArray EightBitTable(TRandom &Random)
{
    const char delimiter = "\t;, "[Pick(Random, 0, 3)];
    const QByteArray end = LineEnd(Random);
    const int columns = Pick(Random, 1, 6);
    const int rows = Pick(Random, 3, 30);
    // One table in four may have a share of high letters up to 100 percent; the others stay at 20
    // or below.
    const int highShare = Pick(Random, 0, 3) == 0 ? Pick(Random, 0, 100) : Pick(Random, 0, 20);
    QList<bool> numbers;
    for (int c = 0; c < columns; ++c)
        numbers.append(Pick(Random, 0, 2) != 0);
    // An ASCII letter first: a file that begins "ÿþ" or "þÿ" is UTF-16 by its mark.
    QByteArray table(1, AsciiLetter(Random));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                table.append(delimiter);
            // Row 0 holds the names, so it gets words even above a number column.
            if (r > 0 && numbers[c]) {
                table.append(Number(Random));
                continue;
            }
            table.append(Word8(Random, highShare));
            // A second word needs a blank before it, which would split the field when the blank is
            // the delimiter.
            if (delimiter != ' ' && Pick(Random, 0, 3) == 0)
                table.append(' ').append(Word8(Random, highShare));
        }
        table.append(end);
    }
    return table;
}

QByteArray WithStrayNuls(QByteArray Bytes, TRandom &Random)
{
    const int count = Pick(Random, 1, 10);
    // The size is read again for each insertion, and a position equal to it appends, so NULs can
    // land at the very start, at the end or side by side.
    for (int i = 0; i < count; ++i)
        Bytes.insert(Pick(Random, 0, int(Bytes.size())), '\0');
    return Bytes;
}

QByteArray NulEndedRecords(TRandom &Random, int Length, bool CrLf, bool NulBeforeLineEnd)
{
    const QByteArray end = CrLf ? QByteArray("\r\n") : QByteArray("\n");
    // What remains after the line end and the NUL: a Length of 10 with CR LF leaves 7 bytes.
    const int fields = Length - int(end.size()) - 1;
    static const char chars[] = "0123456789,;\t .ABCxyz\xE9\xFC\xDF";
    const auto field = [&] {
        QByteArray bytes;
        // sizeof counts the literal's closing NUL, so the last real character is at sizeof - 2.
        // Going one further would put NULs inside the records.
        for (int i = 0; i < fields; ++i)
            bytes.append(chars[Pick(Random, 0, int(sizeof chars) - 2)]);
        return bytes;
    };
    const bool same = Pick(Random, 0, 1) != 0;
    const QByteArray first = field();
    const int count = Pick(Random, 3, 300);
    QByteArray records;
    for (int k = 0; k < count; ++k) {
        // When the records are to differ, the first still uses the bytes already drawn, and the
        // later ones draw their own.
        records.append(same || k == 0 ? first : field());
        records.append(NulBeforeLineEnd ? QByteArray(1, '\0') + end : end + QByteArray(1, '\0'));
    }
    return records;
}

QByteArray NulSeparatedValues(TRandom &Random)
{
    const QByteArray end = LineEnd(Random);
    const int columns = Pick(Random, 2, 6);
    const int rows = Pick(Random, 3, 30);
    const bool nulEnded = Pick(Random, 0, 1) != 0;
    QByteArray table;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                table.append('\0');
            // Below the names each cell chooses for itself, a word one time in three, so a column
            // can mix words and numbers.
            table.append(r == 0 || Pick(Random, 0, 2) == 0 ? Word8(Random, Pick(Random, 0, 10)) : Number(Random));
        }
        if (nulEnded)
            table.append('\0');
        table.append(end);
    }
    // The first word may begin with the high letters ÿþ or þÿ, which read as a UTF-16 mark;
    // changing one byte is enough to break it.
    if (table.startsWith("\xFF\xFE") || table.startsWith("\xFE\xFF"))
        table[0] = 'x';
    return table;
}

TWideTable WideTable(TRandom &Random, TScript Script)
{
    TWideTable table;
    table.Delimiter = QLatin1Char("\t;,"[Pick(Random, 0, 2)]);
    const QString end = QString::fromLatin1(LineEnd(Random));
    const int columns = Pick(Random, 1, 6);
    const int rows = Pick(Random, 3, 30);
    for (int c = 0; c < columns; ++c)
        table.NumberColumns.append(Pick(Random, 0, 2) == 0);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            if (r > 0 && table.NumberColumns[c]) {
                row.append(QString::fromLatin1(Number(Random)));
                continue;
            }
            // Called once for each word, so a Mixed field can join two scripts while each word
            // keeps to one. The cast needs the four real scripts to stay at values 0 to 3, before
            // Mixed.
            const auto script = [&] {
                return Script == TScript::Mixed ? TScript(Pick(Random, 0, 3)) : Script;
            };
            QString text = WideWord(Random, script());
            if (Pick(Random, 0, 2) == 0)
                text += QLatin1Char(' ') + WideWord(Random, script());
            row.append(text);
        }
        // Text and Rows come from the same fields, so Rows is the expected result of splitting
        // Text. No quoting is needed, as no field contains a tab, semicolon, comma or line end.
        table.Text += row.join(table.Delimiter) + end;
        table.Rows.append(row);
    }
    return table;
}

const char *ScriptName(TScript Script)
{
    switch (Script) {
    case TScript::Ascii: return "ASCII";
    case TScript::Cyrillic: return "Cyrillic";
    case TScript::Greek: return "Greek";
    case TScript::Arabic: return "Arabic";
    case TScript::Mixed: return "mixed";
    }
    return "?";
}

const char *EncodingName(QStringConverter::Encoding Encoding)
{
    switch (Encoding) {
    case QStringConverter::Utf16LE: return "UTF-16LE";
    case QStringConverter::Utf16BE: return "UTF-16BE";
    case QStringConverter::Utf32LE: return "UTF-32LE";
    case QStringConverter::Utf32BE: return "UTF-32BE";
    default: return "other";
    }
}

std::string HexStart(const QByteArray &Bytes, qsizetype Count)
{
    // FF FE 41 with a Count of 2 gives "ff fe ...".
    return Bytes.left(Count).toHex(' ').toStdString() + (Bytes.size() > Count ? " ..." : "");
}

} // namespace RandomTables
