#include "storage/BlockTokenReader.h"

#include "base/VexExceptions.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char Tab = '\t';
constexpr char Quote = '"';
// The least buffer, so that a tiny file does not start with a tiny block.
constexpr qsizetype MinimumBlock = 4096;

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

bool EndsUnquoted(char c)
{
    return c == Tab || c == ' ' || c == CR || c == LF;
}

// Drops the bytes below Least from Data[From, End) in place; the new end.
qsizetype DropBelow(char *Data, qsizetype From, qsizetype End, unsigned char Least)
{
    qsizetype w = From;
    for (qsizetype r = From; r < End; ++r) {
        if (Byte(Data[r]) >= Least)
            Data[w++] = Data[r];
    }
    return w;
}

// Drops the tabs from Data[From, End) in place; the new end.
qsizetype DropTabs(char *Data, qsizetype From, qsizetype End)
{
    qsizetype w = From;
    for (qsizetype r = From; r < End; ++r) {
        if (Data[r] != Tab)
            Data[w++] = Data[r];
    }
    return w;
}

} // namespace

TBlockTokenReader::TBlockTokenReader(QIODevice &Device, const QString &FileName, qsizetype BlockSize)
    : m_device(Device), m_fileName(FileName), m_devicePos(Device.pos())
{
    // A block, or less for a file smaller than one.
    const qsizetype block = std::max<qsizetype>(BlockSize, 1);
    const qint64 remaining = Device.isSequential() ? Device.bytesAvailable() : Device.size() - Device.pos();
    m_capacity = qsizetype(std::clamp<qint64>(remaining + 1, std::min(MinimumBlock, block), block));
    m_buffer = std::make_unique_for_overwrite<char[]>(size_t(m_capacity));
}

TBlockTokenReader::~TBlockTokenReader() = default;

qint64 TBlockTokenReader::Position() const
{
    return m_devicePos - (m_end - m_pos);
}

bool TBlockTokenReader::refill()
{
    if (m_atEnd)
        return false;
    const qsizetype kept = m_end - m_pos;
    if (m_pos > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, size_t(kept));
        m_pos = 0;
        m_end = kept;
    }
    // One token fills the whole buffer: room for it to go on.
    if (m_end == m_capacity) {
        const qsizetype capacity = m_capacity * 2;
        auto larger = std::make_unique_for_overwrite<char[]>(size_t(capacity));
        std::memcpy(larger.get(), m_buffer.get(), size_t(m_end));
        m_buffer = std::move(larger);
        m_capacity = capacity;
    }
    const qint64 read = m_device.read(m_buffer.get() + m_end, m_capacity - m_end);
    if (read < 0)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(m_fileName, m_device.errorString()), 0);
    if (read == 0) {
        m_atEnd = true;
        return false;
    }
    m_end += qsizetype(read);
    m_devicePos += read;
    return true;
}

TBlockTokenReader::TScan TBlockTokenReader::scanToken(TToken &Token)
{
    char *const b = m_buffer.get();
    const qsizetype start = m_pos;
    qsizetype contentStart = start;
    qsizetype contentEnd = 0;
    qsizetype consumed = 0;
    bool skipped = false;
    Token.Quoted = b[start] == Quote;
    if (!Token.Quoted) {
        qsizetype i = start + 1;
        for (;;) {
            while (i < m_end && Byte(b[i]) >= Byte('!'))
                ++i;
            if (i == m_end) {
                if (!m_atEnd)
                    return TScan::NeedMore;
                contentEnd = consumed = i;
                break;
            }
            if (EndsUnquoted(b[i])) {
                contentEnd = i;
                consumed = i + 1;
                break;
            }
            // A control byte inside the token is left out.
            skipped = true;
            ++i;
        }
        if (skipped)
            contentEnd = DropBelow(b, start + 1, contentEnd, Byte('!'));
    } else {
        contentStart = start + 1;
        const qsizetype first = start + 1;
        if (first == m_end) {
            if (!m_atEnd)
                return TScan::NeedMore;
            contentEnd = consumed = first;
        } else if (b[first] == Quote) {
            contentEnd = first;
            consumed = first + 1;
        } else if (b[first] == CR || b[first] == LF) {
            // A line end right after the opening quote is the whole token.
            contentEnd = consumed = first + 1;
        } else {
            // The byte after the opening quote is kept whatever it is; later
            // tabs and control bytes are left out.
            qsizetype i = first + 1;
            for (;;) {
                while (i < m_end && Byte(b[i]) >= Byte(' ') && b[i] != Quote)
                    ++i;
                if (i == m_end) {
                    if (!m_atEnd)
                        return TScan::NeedMore;
                    contentEnd = consumed = i;
                    break;
                }
                if (b[i] == Quote || b[i] == CR || b[i] == LF) {
                    contentEnd = i;
                    consumed = i + 1;
                    break;
                }
                skipped = true;
                ++i;
            }
            if (skipped)
                contentEnd = m_keepQuotedControls ? DropTabs(b, first + 1, contentEnd)
                                                  : DropBelow(b, first + 1, contentEnd, Byte(' '));
        }
    }
    Token.Data = b + contentStart;
    Token.Size = contentEnd - contentStart;
    m_pos = consumed;
    return TScan::Token;
}

bool TBlockTokenReader::Next(TToken &Token)
{
    for (;;) {
        const char *const b = m_buffer.get();
        while (m_pos < m_end && Byte(b[m_pos]) < Byte('!'))
            ++m_pos;
        if (m_pos == m_end) {
            if (!refill())
                return false;
            continue;
        }
        if (scanToken(Token) == TScan::Token)
            return true;
        refill();
    }
}
