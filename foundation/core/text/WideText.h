#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

// Text files in UTF-16 or UTF-32 rather than 8-bit text, as spreadsheets tell
// them: by the byte-order mark, or without one by what wide text of a table
// has. Its line ends and delimiters are wide units (0A 00 for a line feed in
// UTF-16 little endian, 00 0A in big endian, 0A 00 00 00 in UTF-32 little
// endian), and it reads as text in its encoding. 8-bit text with a few stray
// NUL bytes keeps its line ends and delimiters single bytes glued into units
// with their neighbours, so it is not taken for wide text wherever its NUL
// bytes fall. UTF-16 without a mark whose bytes could as well be 8-bit text
// (no control 8-bit text never holds, such as the 04 of Cyrillic) must be
// mostly narrow characters (U+0001 to U+00FF), each with its NUL byte.
namespace WideText {

struct TEncoding
{
    QStringConverter::Encoding Encoding;
    // The byte-order mark's length at the start of the bytes (0 without one).
    int MarkBytes = 0;
};

// The bytes looked at without a mark; a longer head is cut.
inline constexpr qsizetype SampleBytes = 4096;

// The wide encoding of a file whose first bytes are Head; none for 8-bit text.
std::optional<TEncoding> EncodingOf(const QByteArray &Head);

// 8-bit text read with its NUL bytes passed over: a stray NUL byte is no
// character of a table.
void PassOverNuls(QByteArray &Bytes);

// Head decoded as text: in its wide encoding without the mark, else as
// Latin-1 with its NUL bytes passed over, as the text import reads 8-bit text
// (each byte one character, enough to find ASCII delimiters). A unit cut
// short at the end becomes U+FFFD.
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
