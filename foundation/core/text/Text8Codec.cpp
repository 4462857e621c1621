#include "text/Text8Codec.h"

#include "text/CodePages.h"

namespace {

// The character of a byte 0x80..0x9F in Windows-1252; where the code page
// leaves the byte undefined, the C1 control of the same value, as Windows'
// own conversion gives it. Bytes 0xA0..0xFF are Latin-1's.
char16_t HighBlockChar(unsigned char Byte)
{
    static const char16_t *const upper = CodePages::UpperHalf(CodePages::Windows1252);
    const char16_t c = upper[Byte - 0x80];
    return c ? c : char16_t(Byte);
}

// The byte for a character, or -1 when Windows-1252 has none.
int ByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int b = 0x80; b < 0xA0; ++b)
        if (HighBlockChar(static_cast<unsigned char>(b)) == c)
            return b;
    return -1;
}

// Length (2 to 4) of the well-formed multi-byte UTF-8 sequence that starts at
// bytes[i], or 0 when none does (overlong forms, surrogates and values above
// U+10FFFF are not well formed).
int Utf8SequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const unsigned char b = p[i];
    int follow;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        follow = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        follow = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        follow = 3;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + follow >= n)
        return 0;
    for (int k = 1; k <= follow; ++k) {
        const unsigned char c = p[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if ((follow == 2 && cp < 0x800) || (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return follow + 1;
}

} // namespace

namespace Text8 {

bool IsMultiByteUtf8(const QByteArray &bytes)
{
    bool multiByte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        multiByte = true;
        i += length;
    }
    return multiByte;
}

bool HoldsUtf8Sequence(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (Utf8SequenceLength(bytes, i) > 0)
            return true;
    }
    return false;
}

QString FromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b >= 0x80 && b <= 0x9F ? HighBlockChar(b) : char16_t(b));
    }
    return text;
}

bool FitsWindows1252(const QString &text)
{
    for (QChar c : text)
        if (ByteOf(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray ToWindows1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteOf(text[i].unicode());
        bytes[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return bytes;
}

QString Decode(const QByteArray &bytes)
{
    if (IsMultiByteUtf8(bytes))
        return QString::fromUtf8(bytes);
    return FromWindows1252(bytes);
}

QByteArray Encode(const QString &text)
{
    // A Windows-1252 form that holds a UTF-8 sequence (U+00C3 U+00A9 is C3 A9) would be
    // read back as UTF-8, as a different text, by Decode or by a reader that
    // decodes a part of the line; UTF-8 reads back unchanged.
    if (FitsWindows1252(text)) {
        QByteArray bytes = ToWindows1252(text);
        if (!HoldsUtf8Sequence(bytes))
            return bytes;
    }
    return text.toUtf8();
}

} // namespace Text8
