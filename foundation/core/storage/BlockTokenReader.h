#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

class QIODevice;

// The tokens of an 8-bit text, read from a device in large blocks and cut
// out in place: the same tokens, by the same rules, as
// TAnsiTextStream::ReadToken gives one byte at a time (blanks and control
// bytes separate unquoted tokens; a double-quoted token keeps its blanks,
// drops tabs and control bytes, and ends at its closing quote or a line end).
// A token is a view into the reader's buffer, valid until the next call.
//
// The reader starts at the device's current position and reads ahead by a
// block, so nothing else should read the device while it is in use.
class TBlockTokenReader
{
public:
    struct TToken
    {
        const char *Data = nullptr;
        qsizetype Size = 0;
        // The token began with a double quote (which is not part of it).
        bool Quoted = false;

        std::string_view View() const { return {Data, static_cast<std::size_t>(Size)}; }
        // A copy of the bytes, for tokens that outlive the next call.
        QByteArray Bytes() const { return QByteArray(Data, Size); }
        // The bytes without a copy; valid as long as the token.
        QByteArray RawBytes() const { return QByteArray::fromRawData(Data, Size); }
    };

    inline static constexpr qsizetype DefaultBlockSize = qsizetype(1) << 20;

    // FileName names the device in a read error.
    TBlockTokenReader(QIODevice &Device, const QString &FileName, qsizetype BlockSize = DefaultBlockSize);
    ~TBlockTokenReader();
    TBlockTokenReader(const TBlockTokenReader &) = delete;
    TBlockTokenReader &operator=(const TBlockTokenReader &) = delete;

    // The next token; false when only separators (or nothing) were left. A
    // double quote at the very end gives an empty quoted token. A device
    // that fails to read raises EInOutError with FileName.
    bool Next(TToken &Token);
    // The device position of the first byte not yet taken by a token.
    qint64 Position() const;
    // Quoted tokens keep their control bytes (NUL included) and drop only
    // tabs; CR and LF still end them. For texts that may hold any character
    // but a line end, a tab and the double quote; off by default.
    void SetKeepQuotedControls(bool Keep) { m_keepQuotedControls = Keep; }

private:
    enum class TScan { Token, NeedMore };

    // Scans the token that starts at m_pos (a byte at or above "!"); sets
    // the token's content and consumes it, or asks for more bytes when the
    // buffer ends before the token does and the device has more.
    TScan scanToken(TToken &Token);
    // Keeps the bytes from m_pos on, moved to the front, and reads more
    // after them (growing the buffer when they fill it); false at the end.
    bool refill();

    QIODevice &m_device;
    QString m_fileName;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = 0;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    // The device position of m_buffer[m_end].
    qint64 m_devicePos = 0;
    bool m_atEnd = false;
    bool m_keepQuotedControls = false;
};
