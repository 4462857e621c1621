#include "exchange/PastedText.h"

#include "text/ClipboardText.h"

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Tab = u'\t';
constexpr QChar CarriageReturn = u'\r';
constexpr QChar LineFeed = u'\n';

bool IsLineBreak(QChar c)
{
    return c == CarriageReturn || c == LineFeed;
}

// Walks tab-separated text field by field. With LineBreaksEnd a line break
// outside quotes ends the record (reading whole texts); without it, it is an
// ordinary character (reading one record).
class TPastedTextReader
{
public:
    TPastedTextReader(const QString &Text, bool LineBreaksEnd)
        : m_text(Text)
        , m_lineBreaksEnd(LineBreaksEnd)
    {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    qsizetype Pos() const { return m_pos; }

    // Reads the field that begins here, into Value when it is given, and
    // stops on the tab, line break or end after it.
    void ReadField(QString *Value)
    {
        if (m_pos < m_text.size() && m_text.at(m_pos) == Quote) {
            const qsizetype close = ClosingQuote(m_pos + 1);
            if (close >= 0) {
                if (Value) {
                    *Value = m_text.mid(m_pos + 1, close - m_pos - 1);
                    Value->replace(QStringLiteral("\"\""), QStringLiteral("\""));
                }
                m_pos = close + 1;
                const qsizetype rest = m_pos;
                SkipToFieldEnd();
                if (Value)
                    *Value += QStringView(m_text).mid(rest, m_pos - rest);
                return;
            }
        }
        const qsizetype start = m_pos;
        SkipToFieldEnd();
        if (Value)
            *Value = m_text.mid(start, m_pos - start);
    }

    // After a field: steps over the tab that follows it; false when none does.
    bool SkipTab()
    {
        if (m_pos < m_text.size() && m_text.at(m_pos) == Tab) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // After a record: steps over its line end (CR LF, LF or CR).
    void SkipLineEnd()
    {
        if (m_pos >= m_text.size())
            return;
        if (m_text.at(m_pos) == CarriageReturn && m_pos + 1 < m_text.size() &&
            m_text.at(m_pos + 1) == LineFeed)
            m_pos += 2;
        else
            ++m_pos;
    }

private:
    void SkipToFieldEnd()
    {
        const qsizetype n = m_text.size();
        while (m_pos < n) {
            const QChar c = m_text.at(m_pos);
            if (c == Tab || (m_lineBreaksEnd && IsLineBreak(c)))
                break;
            ++m_pos;
        }
    }

    // The closing quote of a quoted field whose text begins at From (a quote
    // followed by a quote is one quote of the text), or -1 when the rest of
    // the text has none. At most one search per text runs to the end: after
    // it every run of quotes holds an even number, so a later field's
    // opening quote is closed within its own run.
    qsizetype ClosingQuote(qsizetype From) const
    {
        const qsizetype n = m_text.size();
        for (qsizetype k = From; k < n; ++k) {
            if (m_text.at(k) != Quote)
                continue;
            if (k + 1 < n && m_text.at(k + 1) == Quote) {
                ++k;
                continue;
            }
            return k;
        }
        return -1;
    }

    const QString &m_text;
    bool m_lineBreaksEnd;
    qsizetype m_pos = 0;
};

} // namespace

QStringList SplitPastedRecords(const QString &Text)
{
    QStringList records;
    TPastedTextReader reader(Text, true);
    while (!reader.AtEnd()) {
        const qsizetype start = reader.Pos();
        do
            reader.ReadField(nullptr);
        while (reader.SkipTab());
        records << Text.mid(start, reader.Pos() - start);
        reader.SkipLineEnd();
    }
    return records;
}

QStringList SplitPastedFields(const QString &Record)
{
    QStringList fields;
    TPastedTextReader reader(Record, false);
    do {
        QString field;
        reader.ReadField(&field);
        fields << field;
    } while (reader.SkipTab());
    return fields;
}

void SplitPastedRowsCols(const QString &Text, int &Rows, int &Cols, QStringList &Records)
{
    Records = SplitPastedRecords(Text);
    Rows = int(Records.size());
    Cols = Records.isEmpty() ? 1 : int(SplitPastedFields(Records.first()).size());
}

bool GetPastedRowsCols(int &Rows, int &Cols, QStringList &Records)
{
    QString text;
    if (!CopyClipboardText(text))
        return false;
    SplitPastedRowsCols(text, Rows, Cols, Records);
    return true;
}
