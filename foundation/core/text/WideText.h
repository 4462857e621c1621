#pragma once

#include <QByteArray>
#include <QStringConverter>

#include <optional>

// Text files in UTF-16 or UTF-32 rather than 8-bit text, as spreadsheets tell
// them: by the byte-order mark, or without one by where the NUL bytes lie.
// Text that is mostly ASCII puts NUL bytes beside every character: one after
// it in UTF-16 little endian (41 00), one before it in big endian (00 41),
// three in UTF-32. 8-bit text holds no NUL byte, so it is never taken for
// wide text; wide text without a mark and with few ASCII characters is not
// recognised (nothing in its bytes tells it from 8-bit text).
namespace WideText {

struct TEncoding
{
    QStringConverter::Encoding Encoding;
    // The byte-order mark's length at the start of the bytes (0 without one).
    int MarkBytes = 0;
};

// The bytes looked at for the NUL pattern; a longer head is cut.
inline constexpr qsizetype SampleBytes = 4096;

// The wide encoding of a file whose first bytes are Head; none for 8-bit text.
std::optional<TEncoding> EncodingOf(const QByteArray &Head);

// Head decoded as text: in its wide encoding without the mark, else as
// Latin-1 (each byte one character, enough to find ASCII delimiters).
QString DecodeHead(const QByteArray &Head);

} // namespace WideText
