/*
 * Converts text to and from single-byte code pages by table lookup. The tables are constant and
 * cover bytes 0x80 to 0xFF, while lower values pass through as ASCII. Decode indexes a table
 * directly, ByteOf searches it from character to byte, and Encode and Fits rest on ByteOf.
 * Decoding and encoding need a held page, which IsHeld can tell beforehand.
 */
#include "text/CodePages.h"

#include <QList>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct TCodePage
{
    int Number;
    std::array<char16_t, 128> Upper;
};

const TCodePage CodePageTables[] = {
#include "text/CodePageTables.inc"
};

const TCodePage *FindCodePage(int CodePage)
{
    const auto at = std::find_if(std::begin(CodePageTables), std::end(CodePageTables),
                                 [CodePage](const TCodePage &Page) { return Page.Number == CodePage; });
    return at == std::end(CodePageTables) ? nullptr : at;
}

} // namespace

namespace CodePages {

const char16_t *UpperHalf(int CodePage)
{
    const TCodePage *page = FindCodePage(CodePage);
    return page ? page->Upper.data() : nullptr;
}

bool IsHeld(int CodePage)
{
    return FindCodePage(CodePage) != nullptr;
}

QString Decode(const QByteArray &Bytes, int CodePage, bool *Unmapped)
{
    const char16_t *upper = UpperHalf(CodePage);
    Q_ASSERT(upper);
    QString text(Bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(Bytes[i]);
        char16_t c = b;
        if (b >= 0x80) {
            c = upper[b - 0x80];
            if (c == 0) {
                c = QChar::ReplacementCharacter;
                // Set but never cleared, so the caller must start the flag at false; Lost in
                // Encode works the same way.
                if (Unmapped)
                    *Unmapped = true;
            }
        }
        out[i] = QChar(c);
    }
    return text;
}

int ByteOf(char32_t Char, int CodePage)
{
    if (Char < 0x80)
        return int(Char);
    const char16_t *upper = UpperHalf(CodePage);
    Q_ASSERT(upper);
    // Must come before the narrowing below: U+100E9 would shrink to U+00E9 and could match a wrong
    // byte.
    if (Char > 0xFFFF)
        return -1;
    // Char is at least 0x80 here, so the 0 entries of undefined bytes cannot match. A match at
    // index 5 gives 0x85.
    const char16_t *at = std::find(upper, upper + 128, char16_t(Char));
    return at == upper + 128 ? -1 : int(0x80 + (at - upper));
}

QByteArray Encode(const QString &Text, int CodePage, bool *Lost)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    // Goes by whole code points, so a surrogate pair gives one "?" and not two.
    for (const char32_t u : Text.toUcs4()) {
        if (u == 0) {
            // Does not count as lost, so Fits accepts text that holds a NUL.
            bytes.append(' ');
            continue;
        }
        const int b = ByteOf(u, CodePage);
        if (b < 0 && Lost)
            *Lost = true;
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

bool Fits(const QString &Text, int CodePage)
{
    bool lost = false;
    Encode(Text, CodePage, &lost);
    return !lost;
}

} // namespace CodePages
