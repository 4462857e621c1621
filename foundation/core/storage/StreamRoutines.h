#pragma once

#include "values/DRVFont.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;

// The byte forms that desktop files, window states, saved graphs, huge arrays
// and undo files share. All integers are little-endian.
// - String: 32-bit signed length n, then n bytes of 8-bit text (Text8 codec),
//   no terminator; on reading the text ends at the first zero byte.
// - String list: 32-bit count (0 for a missing list), then the strings.
// - Font: the name as a string, the size in points as a 32-bit integer, the
//   style as one byte (bold 1, italic 2, underline 4, strike-out 8). The
//   colour is not stored.
//
// A stream that ends early raises EStreamError "Stream read error"; a write
// that does not complete raises EStreamError "Stream write error". A count or
// length that is negative or larger than what the stream still holds raises
// EVexDataCorrupt before anything is allocated.

void WriteStreamStr(QIODevice &Stream, const QString &S);
void ReadStreamStr(QIODevice &Stream, QString &S);
QString ReadStreamStr(QIODevice &Stream);

// The string form with its bytes taken as they are (no text codec).
void WriteStreamStrBytes(QIODevice &Stream, const QByteArray &Bytes);
// Never a null QByteArray: length 0 gives an empty one.
QByteArray ReadStreamStrBytes(QIODevice &Stream);

// List may be nil: written as an empty list.
void WriteStreamStrings(QIODevice &Stream, const QStringList *List);
inline void WriteStreamStrings(QIODevice &Stream, const QStringList &List)
{
    WriteStreamStrings(Stream, &List);
}
// Replaces List with the strings read.
void ReadStreamStrings(QIODevice &Stream, QStringList &List);

void WriteStreamFont(QIODevice &Stream, const TDRVFont &Font);
// Sets name, size and style; the colour stays as it was.
void ReadStreamFont(QIODevice &Stream, TDRVFont &Font);

// Primitive items.
void WriteStreamBytes(QIODevice &Stream, const void *Data, qint64 Size);
void ReadStreamBytes(QIODevice &Stream, void *Data, qint64 Size);
void WriteStreamInt32(QIODevice &Stream, std::int32_t Value);
std::int32_t ReadStreamInt32(QIODevice &Stream);
void WriteStreamInt16(QIODevice &Stream, std::int16_t Value);
std::int16_t ReadStreamInt16(QIODevice &Stream);
void WriteStreamByte(QIODevice &Stream, std::uint8_t Value);
std::uint8_t ReadStreamByte(QIODevice &Stream);
void WriteStreamDouble(QIODevice &Stream, double Value);
double ReadStreamDouble(QIODevice &Stream);

// Bytes between the stream's position and its end.
qint64 StreamBytesRemaining(const QIODevice &Stream);
// Reads a 32-bit count of items that each take at least MinItemBytes in the
// stream, and refuses (EVexDataCorrupt) a negative count or one the rest of
// the stream cannot hold.
std::int32_t ReadStreamCount(QIODevice &Stream, qint64 MinItemBytes);
// Raises EVexDataCorrupt unless Count items of MinItemBytes each fit in what
// remains of the stream.
void CheckStreamCount(const QIODevice &Stream, qint64 Count, qint64 MinItemBytes);
