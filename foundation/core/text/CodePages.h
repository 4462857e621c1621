#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code pages of DOS, Windows and the Macintosh that foreign
// files name, by their Windows numbers (437, 850, 866, 1251, 1252, 10000 ...).
// Each maps bytes 0x00-0x7F to ASCII; its upper half is a table of its own.
namespace CodePages {

inline constexpr int Windows1252 = 1252;

// The character of each byte 0x80-0xFF, 0 where the code page leaves the
// byte undefined; nullptr for a code page these tables do not hold.
const char16_t *UpperHalf(int CodePage);
bool IsHeld(int CodePage);

// Bytes read in CodePage (held). A byte the code page leaves undefined
// becomes U+FFFD and sets *Unmapped (when given).
QString Decode(const QByteArray &Bytes, int CodePage, bool *Unmapped = nullptr);

// The byte of Char in CodePage (held), or -1 when the code page has none.
int ByteOf(char32_t Char, int CodePage);

// Text in CodePage (held): a character it has no byte for becomes "?" and
// sets *Lost (when given); a NUL becomes a blank.
QByteArray Encode(const QString &Text, int CodePage, bool *Lost = nullptr);
bool Fits(const QString &Text, int CodePage);

} // namespace CodePages
