#pragma once

#include <QByteArray>

#include <cstdint>

// Bounds the character data of an XML byte stream before an XML reader sees
// it. Qt's stream reader holds a whole text node (and a whole comment, CDATA
// section, processing instruction or attribute value) in memory before it
// hands it over, however the bytes arrive: a workbook part holding one text
// of hundreds of megabytes would cost twice that again in the reader.
// Each such run keeps its first MaxRunBytes bytes; the rest of it, up to its
// end, is left out. A cut never splits a UTF-8 sequence, an entity reference
// or the run's closing delimiter, so the stream stays well-formed. Markup
// itself passes whole.
class TXmlTextCap
{
public:
    explicit TXmlTextCap(std::int64_t MaxRunBytes) : m_maxRun(MaxRunBytes) {}

    // Appends to Out what of the next Size bytes of the stream is kept.
    void Filter(const char *Data, std::int64_t Size, QByteArray &Out);
    // Whether any run has been cut.
    bool Cut() const { return m_cut; }

private:
    enum class TState : std::uint8_t {
        Text,      // character data between tags
        Open,      // just after "<"
        Bang,      // "<!" and what follows, until it is known
        Tag,       // inside a start or end tag, or a declaration
        Value,     // a quoted attribute value inside a tag
        CData,     // "<![CDATA[" ... "]]>"
        Comment,   // "<!--" ... "-->"
        Pi,        // "<?" ... "?>"
    };

    void Step(char C, QByteArray &Out);
    // A content byte of a bounded run, the closing delimiter included.
    void Content(char C, QByteArray &Out);
    // The entity state after Size bytes of character data kept whole.
    void TrackEntity(const char *Data, std::int64_t Size);
    void Enter(TState State);

    std::int64_t m_maxRun;
    TState m_state = TState::Text;
    std::int64_t m_runBytes = 0;
    bool m_dropping = false;
    bool m_inEntity = false;
    int m_entityBytes = 0;
    int m_match = 0;        // bytes of the closing delimiter seen
    char m_quote = 0;       // of the attribute value
    QByteArray m_bang;      // bytes after "<!" until the kind is known
    bool m_cut = false;
};
