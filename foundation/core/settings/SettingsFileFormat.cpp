/*
 * Turns the bytes of a settings file into a QSettings map and back, through two device functions
 * registered as a custom format. Parsing goes line by line: a header sets the section for the
 * values below it, and names and values are unescaped by different rules. Writing groups the keys
 * by their first path part and applies the matching escapes, so a change to an escape on one side
 * needs the same change on the other. Values in an unknown typed form bypass the escaping and
 * travel as raw bytes.
 */
#include "settings/SettingsFileFormat.h"

#include "text/Text8Codec.h"

#include <QIODevice>
#include <QMap>
#include <QStringList>

namespace {

// Section name under which the file keeps the values of the store itself; a
// real section of that name is written with a leading "%".
constexpr char GeneralSection[] = "General";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Line breaks are not blanks here; the parser has already split on them. Blanks inside a quoted
// value survive, because the quotes still surround them at this point.
QByteArray TrimBlanks(QByteArray bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && IsBlank(bytes[begin]))
        ++begin;
    while (end > begin && IsBlank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The range test must come before the narrowing: U+0141 cut to 8 bits would be 0x41 and pass for
// the digit "A".
bool IsHexDigit(char16_t c)
{
    return c < 0x80 && HexValue(char(c)) >= 0;
}

// Hex digits of bytes[from, from + count) as a number, or -1.
int HexNumber(const QByteArray &bytes, qsizetype from, int count)
{
    // An escape cut off by the end of the text is no number, and the caller then keeps its "%" as
    // plain text.
    if (from + count > bytes.size())
        return -1;
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const int digit = HexValue(bytes[from + k]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Text between escapes is 8-bit text of the file.
void Flush(QByteArray &run, QString &result)
{
    if (run.isEmpty())
        return;
    // The run is decoded as a whole, since the bytes of a multi-byte character must reach the
    // decoder together.
    result += Text8::Decode(run);
    run.clear();
}

// "a//b/" -> "a/b": the form QSettings gives keys.
QString NormalizedPath(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Names: "\" separates the parts, "%XX" and "%UXXXX" are characters.
QString UnescapeName(const QByteArray &bytes)
{
    QString result;
    QByteArray run;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\\') {
            // Pending bytes go out before the separator, or the characters would change their
            // order.
            Flush(run, result);
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%') {
            // The wide form is tried first. When neither form has its digits, as in "100%", the
            // "%" falls through and stays an ordinary character.
            const int wide = i + 1 < bytes.size() && bytes[i + 1] == 'U' ? HexNumber(bytes, i + 2, 4) : -1;
            const int narrow = wide < 0 ? HexNumber(bytes, i + 1, 2) : -1;
            if (wide >= 0 || narrow >= 0) {
                Flush(run, result);
                result += QChar(char16_t(wide >= 0 ? wide : narrow));
                // "%U0416" takes six bytes and "%20" three.
                i += wide >= 0 ? 6 : 3;
                continue;
            }
        }
        run += c;
        ++i;
    }
    Flush(run, result);
    return result;
}

// Writes a name in the form UnescapeName reads: "Ж/a b" becomes "%U0416\a%20b". A character beyond
// 16 bits goes out as two "%U" escapes, one for each surrogate, which join again on reading. Since
// "=", "]" and blanks are escaped too, the parser can split at the first "=" or "]" and trim
// freely.
void AppendEscapedName(QByteArray &out, const QString &name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        if (u == u'/') {
            out += '\\';
        } else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
                   || u == u'-' || u == u'.') {
            out += char(u);
        } else if (u <= 0xFF) {
            out += '%';
            out += Hex[u >> 4];
            out += Hex[u & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += Hex[(u >> shift) & 0xF];
        }
    }
}

// Values: double quotes group (and are dropped), a backslash starts a C
// escape (\n, \x1f, \0 octal, \" ...).
QString UnescapeValue(const QByteArray &raw)
{
    QString result;
    QByteArray run;
    qsizetype i = 0;
    while (i < raw.size()) {
        const char c = raw[i++];
        // Quotes are dropped wherever they stand and need not be paired; a quote that belongs to
        // the text arrives as \" and is handled below.
        if (c == '"')
            continue;
        if (c != '\\') {
            run += c;
            continue;
        }
        // A backslash that ends the value has nothing to escape and is dropped.
        if (i >= raw.size())
            break;
        const char e = raw[i++];
        char16_t code = 0;
        switch (e) {
        case 'a': code = u'\a'; break;
        case 'b': code = u'\b'; break;
        case 'f': code = u'\f'; break;
        case 'n': code = u'\n'; break;
        case 'r': code = u'\r'; break;
        case 't': code = u'\t'; break;
        case 'v': code = u'\v'; break;
        case 'x': {
            // As many hex digits as follow, kept to 16 bits like QChar.
            unsigned value = 0;
            bool any = false;
            while (i < raw.size() && HexValue(raw[i]) >= 0) {
                value = ((value << 4) | unsigned(HexValue(raw[i++]))) & 0xFFFFu;
                any = true;
            }
            // "\x" without a digit adds nothing, and the text after it is read normally.
            if (!any)
                continue;
            Flush(run, result);
            result += QChar(char16_t(value));
            continue;
        }
        default:
            if (e >= '0' && e <= '7') {
                unsigned value = unsigned(e - '0');
                // Takes as many octal digits as follow: "\101" gives 1, 8, then 65, the letter
                // "A".
                while (i < raw.size() && raw[i] >= '0' && raw[i] <= '7')
                    value = ((value << 3) | unsigned(raw[i++] - '0')) & 0xFFFFu;
                Flush(run, result);
                result += QChar(char16_t(value));
            } else {
                // Any other escaped character stands for itself, which covers \" and \\. It joins
                // the run because it is still a byte of the file's text.
                run += e;
            }
            continue;
        }
        // Only the single-letter escapes arrive here; the numeric and literal cases have already
        // continued the loop.
        Flush(run, result);
        result += QChar(code);
    }
    Flush(run, result);
    return result;
}

// The number has no padding and no end mark, so the reader takes every hex digit after it. The
// caller has to keep such digits from following directly.
void AppendHexEscape(QByteArray &out, char16_t u)
{
    out += "\\x";
    out += QByteArray::number(unsigned(u), 16);
}

// QSettings' escaping of a text value, so that the file reads the same with
// either reader: C escapes for control characters, UTF-8 for the rest, quotes
// around values holding ';', ',' or '=' or beginning or ending with a blank.
void AppendEscapedValue(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    bool needsQuotes = false;
    // After a numeric escape a following hex digit is escaped too, so that it
    // does not read as part of the number.
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u';' || u == u',' || u == u'=')
            needsQuotes = true;
        // U+001F followed by "ab" is written "\x1f\x61\x62"; a plain "a" would be read as part of
        // the number, giving 0x1FA. The flag stays set here, because the escape just written is
        // open to the next digit as well.
        if (escapeNextIfHex && IsHexDigit(u)) {
            AppendHexEscape(out, u);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
        case u'\0': out += "\\0"; escapeNextIfHex = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(u);
            break;
        default:
            if (u <= 0x1F) {
                AppendHexEscape(out, u);
                escapeNextIfHex = true;
            } else if (u < 0x80) {
                out += char(u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                // Both halves are converted together, as UTF-8 has a form only for the pair; the
                // low half is then skipped.
                out += text.mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(u)) {
                // A lone surrogate has no UTF-8 form.
                AppendHexEscape(out, u);
                escapeNextIfHex = true;
            } else {
                out += QString(QChar(u)).toUtf8();
            }
        }
    }
    // The parser trims blanks around a value, so an outer space needs quotes to survive. Testing
    // for the space alone is enough, since tabs and the other blanks have become escapes. The
    // position start matters because out already holds the name and "=" of this line.
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The order of the tests matters: "@@x" must be recognised as the text "@x" before the last test
// takes a leading "@" for a typed form. For "@String(ab)" the middle part is 11 - 8 - 1 = 2
// characters long.
QVariant DecodeValue(const QByteArray &raw)
{
    const QString text = UnescapeValue(raw);
    // QSettings doubles the "@" of a text that begins with one, and writes a
    // text holding a null character as "@String(...)"; any other "@" begins
    // one of its typed forms, which the store keeps untouched.
    if (text.startsWith(QLatin1String("@@")))
        return QVariant(text.mid(1));
    static const QLatin1String StringForm("@String(");
    if (text.startsWith(StringForm) && text.endsWith(QLatin1Char(')')))
        return QVariant(text.mid(StringForm.size(), text.size() - StringForm.size() - 1));
    if (text.startsWith(QLatin1Char('@')))
        return QVariant::fromValue(TForeignSettingsValue{raw, text});
    return QVariant(text);
}

void AppendValue(QByteArray &out, const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<TForeignSettingsValue>()) {
        // Raw still has its escapes and quotes from the file; escaping it again would change the
        // value.
        out += value.value<TForeignSettingsValue>().Raw;
        return;
    }
    // A string list becomes one text, so it reads back as a single string such as "a,b" and not as
    // a list.
    QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                             : value.toString();
    // Doubling the "@" keeps plain text from being read back as a typed form.
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    AppendEscapedValue(out, text);
}

QString SectionFromHeader(const QByteArray &line)
{
    const qsizetype close = line.indexOf(']');
    // A header without "]" names the section by the rest of its line.
    const QByteArray name = TrimBlanks(close < 0 ? line.mid(1) : line.mid(1, close - 1));
    // The values under this header get keys without a section part, like those that stand before
    // the first header.
    if (name.compare(GeneralSection, Qt::CaseInsensitive) == 0)
        return {};
    // Eight bytes are "%" and the seven letters of the name. UnescapeName would leave this "%" in
    // place, as "Ge" is not a hex number. A section really called "%General" is written with "%25"
    // and does not match.
    if (name.size() == 8 && name[0] == '%' && name.mid(1).compare(GeneralSection, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.mid(1));
    return NormalizedPath(UnescapeName(name));
}

// Reports success whatever the text holds, so QSettings does not see damaged content as a format
// error.
bool ReadSettingsDevice(QIODevice &device, QSettings::SettingsMap &map)
{
    map = ParseSettingsText(device.readAll());
    return true;
}

bool WriteSettingsDevice(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray text = SettingsMapToText(map);
    // A short write counts as failure, which QSettings then reports through its status.
    return device.write(text) == text.size();
}

} // namespace

QSettings::Format SettingsFileFormat()
{
    // The static local makes the registration happen once, and later calls return the same format.
    // Keys are case-sensitive at this level, so ignoring case is left to the code above it.
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("conf"), &ReadSettingsDevice, &WriteSettingsDevice, Qt::CaseSensitive);
    return format;
}

QSettings::SettingsMap ParseSettingsText(const QByteArray &text)
{
    QSettings::SettingsMap map;
    QString section;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QByteArray line = TrimBlanks(text.mid(pos, end - pos));
        // With "\r\n" the second character yields an empty line, which is skipped below.
        pos = end + 1;
        if (line.isEmpty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = SectionFromHeader(line);
            continue;
        }
        // A line without a name and "=" is not a value; it is skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString name = NormalizedPath(UnescapeName(TrimBlanks(line.left(eq))));
        // A name made only of separators normalizes to nothing and would leave a key ending in
        // "/".
        if (name.isEmpty())
            continue;
        const QString key = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        // When a key occurs twice, the later line wins.
        map.insert(key, DecodeValue(TrimBlanks(line.mid(eq + 1))));
    }
    return map;
}

QByteArray SettingsMapToText(const QSettings::SettingsMap &values)
{
    QByteArray root;
    QMap<QString, QByteArray> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        // Only the first path part becomes the header; deeper parts stay in the name.
        // "View/Bar/Left" with value 10 is written under "[View]" as "Bar\Left=10", and parsing
        // joins the same key again.
        QByteArray &block = slash < 0 ? root : sections[it.key().left(slash)];
        AppendEscapedName(block, slash < 0 ? it.key() : it.key().mid(slash + 1));
        block += '=';
        AppendValue(block, it.value());
        block += '\n';
    }
    QByteArray out;
    if (!root.isEmpty())
        out += QByteArray("[") + GeneralSection + "]\n" + root;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        out += '[';
        // Without the "%" this section would be read back as the values of the store itself.
        if (it.key().compare(QLatin1String(GeneralSection), Qt::CaseInsensitive) == 0)
            out += '%' + it.key().toLatin1();
        else
            AppendEscapedName(out, it.key());
        out += "]\n";
        out += it.value();
    }
    return out;
}
