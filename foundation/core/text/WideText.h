#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

// Text files in UTF-16 or UTF-32 rather than 8-bit text, as spreadsheets tell
// them: by the byte-order mark, or without one by where the NUL bytes lie.
// Text that is mostly ASCII puts NUL bytes beside every character: one after
// it in UTF-16 little endian (41 00), one before it in big endian (00 41),
// three in UTF-32. Text that is mostly Cyrillic or Greek has NUL bytes only
// beside its ASCII characters (digits, delimiters, line ends), but all of
// them on one side in UTF-16, and one as the high byte of every unit in
// UTF-32. 8-bit text holds no NUL byte, or a stray one, so it is
// not taken for wide text; wide text without a mark and without an ASCII
// character is not recognised (nothing in its bytes tells it from 8-bit text).
namespace WideText {

struct TEncoding
{
    QStringConverter::Encoding Encoding;
    // The byte-order mark's length at the start of the bytes (0 without one).
    int MarkBytes = 0;
};

// The bytes looked at for the NUL pattern; a longer head is cut.
inline constexpr qsizetype SampleBytes = 4096;

// The fewest NUL bytes, all at odd or all at even offsets, that make text
// with few ASCII characters UTF-16.
inline constexpr qsizetype MinNulBytes = 3;

// The wide encoding of a file whose first bytes are Head; none for 8-bit text.
std::optional<TEncoding> EncodingOf(const QByteArray &Head);

// Head decoded as text: in its wide encoding without the mark, else as
// Latin-1 (each byte one character, enough to find ASCII delimiters). A unit
// cut short at the end becomes U+FFFD.
QString DecodeHead(const QByteArray &Head);

// Wide text decoded piece by piece (a file read block by block, the mark
// taken off): a unit or a surrogate pair split between two pieces is joined,
// and one cut short by the end of the text becomes U+FFFD, as a whole decode
// gives it.
class TDecoder
{
public:
    explicit TDecoder(QStringConverter::Encoding Encoding);
    QString Decode(QByteArrayView Bytes);
    // The end of the text: U+FFFD for a unit or a surrogate pair cut short,
    // else nothing.
    QString Finish();

private:
    QStringDecoder m_decoder;
    qsizetype m_unitBytes;
    qint64 m_bytes = 0;
    // A high surrogate that ended the last piece, held for its low half.
    QChar m_high;
};

} // namespace WideText
