#include "workbook/XmlTextCap.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest entity reference XML allows in practice ("&#x0010FFFF;" or a
// long entity name): past it the "&" cannot start one and the reader refuses
// the stream anyway.
constexpr int MaxEntityBytes = 32;

bool IsUtf8Continuation(char C)
{
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

bool IsTagDelimiter(char C)
{
    return C == '"' || C == '\'' || C == '>' || C == '<';
}

const QByteArray CDataStart = QByteArrayLiteral("[CDATA[");
const QByteArray CommentStart = QByteArrayLiteral("--");

} // namespace

void TXmlTextCap::Filter(const char *Data, std::int64_t Size, QByteArray &Out)
{
    std::int64_t i = 0;
    while (i < Size) {
        const char *from = Data + i;
        std::int64_t span = 0;
        if (m_state == TState::Text && !m_dropping) {
            // Character data under the cap is copied as it stands up to the next tag.
            const std::int64_t room = std::min(Size - i, m_maxRun - m_runBytes);
            const void *lt = room > 0 ? std::memchr(from, '<', size_t(room)) : nullptr;
            span = lt ? static_cast<const char *>(lt) - from : std::max<std::int64_t>(room, 0);
            m_runBytes += span;
            TrackEntity(from, span);
        } else if (m_state == TState::Tag) {
            while (i + span < Size && !IsTagDelimiter(from[span]))
                ++span;
        }
        Out.append(from, span);
        i += span;
        if (i < Size)
            Step(Data[i++], Out);
    }
}

void TXmlTextCap::TrackEntity(const char *Data, std::int64_t Size)
{
    // Only the last bytes can hold an entity reference that is still open.
    const std::int64_t tail = std::min<std::int64_t>(Size, MaxEntityBytes + 1);
    for (std::int64_t i = Size - tail; i < Size; ++i) {
        if (Data[i] == '&') {
            m_inEntity = true;
            m_entityBytes = 0;
        } else if (m_inEntity && (Data[i] == ';' || ++m_entityBytes > MaxEntityBytes)) {
            m_inEntity = false;
        }
    }
}

void TXmlTextCap::Enter(TState State)
{
    m_state = State;
    m_runBytes = 0;
    m_dropping = false;
    m_inEntity = false;
    m_entityBytes = 0;
    m_match = 0;
}

void TXmlTextCap::Step(char C, QByteArray &Out)
{
    switch (m_state) {
    case TState::Text:
    case TState::Value:
    case TState::CData:
    case TState::Comment:
    case TState::Pi:
        Content(C, Out);
        return;
    case TState::Open:
        Out.append(C);
        if (C == '?')
            Enter(TState::Pi);
        else if (C == '!') {
            m_bang.clear();
            Enter(TState::Bang);
        } else
            Enter(TState::Tag);
        return;
    case TState::Bang:
        Out.append(C);
        m_bang.append(C);
        if (m_bang == CommentStart)
            Enter(TState::Comment);
        else if (m_bang == CDataStart)
            Enter(TState::CData);
        else if (!CommentStart.startsWith(m_bang) && !CDataStart.startsWith(m_bang))
            Enter(C == '>' ? TState::Text : TState::Tag); // a declaration ("<!DOCTYPE")
        return;
    case TState::Tag:
        Out.append(C);
        if (C == '"' || C == '\'') {
            m_quote = C;
            Enter(TState::Value);
        } else if (C == '>') {
            Enter(TState::Text);
        } else if (C == '<') {
            Enter(TState::Open); // not well-formed: the reader says so
        }
        return;
    }
}

void TXmlTextCap::Content(char C, QByteArray &Out)
{
    // The closing delimiter of the run and the state after it.
    const char *end = "<";
    TState next = TState::Open;
    switch (m_state) {
    case TState::Value: end = nullptr; next = TState::Tag; break;
    case TState::CData: end = "]]>"; next = TState::Text; break;
    case TState::Comment: end = "-->"; next = TState::Text; break;
    case TState::Pi: end = "?>"; next = TState::Text; break;
    default: break;
    }
    // What is kept must not end in part of the delimiter: "-" before the
    // "-->" given back would make "--" inside a comment.
    const int matchBefore = m_match;
    bool closes = false;
    if (!end) {
        closes = C == m_quote;
    } else if (end[1] == 0) {
        closes = C == end[0];
    } else {
        // "]]>", "-->" and "?>": a run of the repeated first byte stays a match.
        const int last = end[2] == 0 ? 1 : 2;
        if (C == end[last] && m_match == last)
            closes = true;
        else if (C == end[0])
            m_match = end[1] == end[0] ? std::min(m_match + 1, last) : 1;
        else
            m_match = 0;
    }
    if (closes) {
        // Bytes of the delimiter that were left out are given back with it.
        if (m_dropping && end && end[1] != 0)
            Out.append(end);
        else
            Out.append(C);
        Enter(next);
        return;
    }
    if (!m_dropping && m_runBytes >= m_maxRun && matchBefore == 0 && !m_inEntity && !IsUtf8Continuation(C)) {
        m_dropping = true;
        m_cut = true;
    }
    if (m_dropping)
        return;
    ++m_runBytes;
    if (m_state == TState::Text || m_state == TState::Value) {
        if (C == '&') {
            m_inEntity = true;
            m_entityBytes = 0;
        } else if (m_inEntity && (C == ';' || ++m_entityBytes > MaxEntityBytes)) {
            m_inEntity = false;
        }
    }
    Out.append(C);
}
