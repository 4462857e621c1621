#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text as it appears in files, streams and on the clipboard.
//
// Reading: a string that is valid UTF-8 and holds at least one multi-byte
// sequence is UTF-8; anything else is Windows-1252 (Latin-1 plus the
// 0x80-0x9F block of typographic characters).
// Writing: Windows-1252 when every character fits, otherwise UTF-8. A text whose
// Windows-1252 bytes hold a well-formed multi-byte UTF-8 sequence is written as
// UTF-8 too, so that it reads back as the same text.
namespace Text8 {

QString Decode(const QByteArray &bytes);
QByteArray Encode(const QString &text);

QString FromWindows1252(const QByteArray &bytes);
// Characters without a Windows-1252 byte become '?'.
QByteArray ToWindows1252(const QString &text);
bool FitsWindows1252(const QString &text);

// True when bytes are well-formed UTF-8 with at least one multi-byte sequence.
bool IsMultiByteUtf8(const QByteArray &bytes);
// True when a well-formed multi-byte UTF-8 sequence starts anywhere in bytes.
bool HoldsUtf8Sequence(const QByteArray &bytes);

} // namespace Text8
