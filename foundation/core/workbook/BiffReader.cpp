#include "workbook/BiffReader.h"

#include "workbook/NumberFormatCodes.h"
#include "workbook/WorkbookReader.h"
#include "workbook/WorkbookRefusals.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace {

enum : std::uint16_t {
    rtFormula = 0x0006,
    rtEof = 0x000A,
    rtDateMode = 0x0022,
    rtFilePass = 0x002F,
    rtContinue = 0x003C,
    rtBoundSheet = 0x0085,
    rtMulRk = 0x00BD,
    rtRString = 0x00D6,
    rtXf = 0x00E0,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtNumber = 0x0203,
    rtLabel = 0x0204,
    rtBoolErr = 0x0205,
    rtString = 0x0207,
    rtArray = 0x0221,
    rtRk = 0x027E,
    rtFormat = 0x041E,
    rtBof = 0x0809,
};

constexpr std::uint16_t Biff8Version = 0x0600;
constexpr std::uint16_t BofGlobals = 0x0005;
constexpr std::uint8_t SheetWorksheet = 0;

[[noreturn]] void Damaged(const char *What)
{
    throw EWorkbookReadError(
        QStringLiteral("The Excel 97 workbook is damaged (%1).").arg(QLatin1String(What)));
}

QString ErrorText(std::uint8_t Code)
{
    switch (Code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return QStringLiteral("#ERR%1!").arg(Code);
    }
}

double RkValue(std::uint32_t Rk)
{
    double v;
    if (Rk & 2) {
        v = double(std::int32_t(Rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(Rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (Rk & 1) ? v / 100 : v;
}

struct TRecord
{
    std::uint16_t Type = 0;
    const char *Data = nullptr;
    int Size = 0;
};

// Walks the records of the stream from a position.
class TRecordCursor
{
public:
    TRecordCursor(const QByteArray &Stream, qint64 At) : m_stream(Stream), m_pos(At)
    {
        if (At < 0 || At > Stream.size())
            Damaged("sheet offset beyond the stream");
    }
    bool Next(TRecord &Rec)
    {
        if (m_pos + 4 > m_stream.size())
            return false;
        const char *p = m_stream.constData() + m_pos;
        Rec.Type = qFromLittleEndian<std::uint16_t>(p);
        Rec.Size = qFromLittleEndian<std::uint16_t>(p + 2);
        if (m_pos + 4 + Rec.Size > m_stream.size())
            Damaged("record cut short");
        Rec.Data = p + 4;
        m_pos += 4 + Rec.Size;
        return true;
    }
    std::uint16_t PeekType() const
    {
        return m_pos + 4 <= m_stream.size() ? qFromLittleEndian<std::uint16_t>(m_stream.constData() + m_pos) : 0;
    }

private:
    const QByteArray &m_stream;
    qint64 m_pos;
};

// A record and the CONTINUE records after it, read as one. Texts split across
// records restart in the next record with a fresh option byte saying whether
// their characters are 8 or 16 bits wide.
class TPieces
{
public:
    void Add(const TRecord &Rec) { m_segs.push_back({Rec.Data, Rec.Size}); }
    // Takes the CONTINUE records that follow.
    void AddContinues(TRecordCursor &Cursor)
    {
        TRecord r;
        while (Cursor.PeekType() == rtContinue && Cursor.Next(r))
            Add(r);
    }
    bool AtEnd()
    {
        SkipEmpty();
        return m_seg >= m_segs.size();
    }
    void Skip(qint64 N)
    {
        while (N > 0) {
            SkipEmpty();
            if (m_seg >= m_segs.size())
                Damaged("record cut short");
            const qint64 take = std::min<qint64>(N, m_segs[m_seg].second - m_pos);
            m_pos += int(take);
            N -= take;
        }
    }
    std::uint8_t U8()
    {
        SkipEmpty();
        if (m_seg >= m_segs.size())
            Damaged("record cut short");
        return std::uint8_t(m_segs[m_seg].first[m_pos++]);
    }
    std::uint16_t U16()
    {
        const std::uint16_t lo = U8();
        return std::uint16_t(lo | (std::uint16_t(U8()) << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t lo = U16();
        return lo | (std::uint32_t(U16()) << 16);
    }
    // A Unicode string whose character count takes LengthBytes (1 or 2),
    // with its rich-text runs and phonetic data skipped.
    QString String(int LengthBytes)
    {
        const int count = LengthBytes == 1 ? U8() : U16();
        const std::uint8_t flags = U8();
        const std::uint16_t runs = (flags & 0x08) ? U16() : 0;
        const std::uint32_t extra = (flags & 0x04) ? U32() : 0;
        QString text;
        text.reserve(count);
        bool wide = flags & 0x01;
        while (text.size() < count) {
            if (m_seg < m_segs.size() && m_pos >= m_segs[m_seg].second) {
                ++m_seg, m_pos = 0;
                if (m_seg >= m_segs.size())
                    Damaged("text cut short");
                wide = U8() & 0x01;
                continue;
            }
            if (m_seg >= m_segs.size())
                Damaged("text cut short");
            const char *p = m_segs[m_seg].first + m_pos;
            const int left = m_segs[m_seg].second - m_pos;
            const int n = std::min<int>(count - int(text.size()), wide ? left / 2 : left);
            if (wide) {
                if (n == 0)
                    Damaged("text split inside a character");
                for (int i = 0; i < n; ++i)
                    text.append(QChar(qFromLittleEndian<std::uint16_t>(p + 2 * i)));
                m_pos += 2 * n;
            } else {
                text.append(QLatin1String(p, n));
                m_pos += n;
            }
        }
        Skip(qint64(runs) * 4 + extra);
        return text;
    }

private:
    void SkipEmpty()
    {
        while (m_seg < m_segs.size() && m_pos >= m_segs[m_seg].second)
            ++m_seg, m_pos = 0;
    }

    std::vector<std::pair<const char *, int>> m_segs;
    size_t m_seg = 0;
    int m_pos = 0;
};

std::uint16_t Get16(const TRecord &Rec, int At)
{
    if (At + 2 > Rec.Size)
        Damaged("record too short");
    return qFromLittleEndian<std::uint16_t>(Rec.Data + At);
}

std::uint32_t Get32(const TRecord &Rec, int At)
{
    if (At + 4 > Rec.Size)
        Damaged("record too short");
    return qFromLittleEndian<std::uint32_t>(Rec.Data + At);
}

double GetDouble(const TRecord &Rec, int At)
{
    if (At + 8 > Rec.Size)
        Damaged("record too short");
    double v;
    const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(Rec.Data + At);
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

struct TSheetEntry
{
    QString Name;
    std::uint32_t Offset;
};

struct TGlobals
{
    std::vector<QString> Strings;
    std::vector<bool> DateXf;     // per XF: its number format shows a date or time
    std::vector<bool> CalendarXf; // per XF: its number format shows a calendar date
    bool Date1904 = false;
    std::vector<TSheetEntry> Sheets;
};

void CheckBof(const TRecord &Rec)
{
    if (Rec.Type != rtBof || Rec.Size < 4)
        Damaged("no workbook start record");
    if (Get16(Rec, 0) != Biff8Version)
        WorkbookRefusals::BeforeExcel97();
}

TGlobals ReadGlobals(const QByteArray &Stream)
{
    TGlobals g;
    TRecordCursor cursor(Stream, 0);
    TRecord rec;
    if (!cursor.Next(rec))
        Damaged("empty stream");
    CheckBof(rec);
    if (Get16(rec, 2) != BofGlobals)
        Damaged("no workbook globals");
    struct TFormat
    {
        std::uint16_t Id;
        bool DateTime, Calendar;
    };
    std::vector<TFormat> formats;
    std::vector<std::uint16_t> xfFormats;
    while (cursor.Next(rec) && rec.Type != rtEof) {
        switch (rec.Type) {
        case rtFilePass: WorkbookRefusals::PasswordProtected();
        case rtDateMode: g.Date1904 = Get16(rec, 0) == 1; break;
        case rtFormat: {
            TPieces p;
            p.Add(rec);
            const std::uint16_t id = p.U16();
            const QString code = p.String(2);
            formats.push_back(
                {id, NumberFormatCodes::IsDateTimeCode(code), NumberFormatCodes::ShowsCalendarDate(code)});
            break;
        }
        case rtXf: xfFormats.push_back(Get16(rec, 2)); break;
        case rtBoundSheet: {
            TPieces p;
            p.Add(rec);
            const std::uint32_t offset = p.U32();
            p.U8(); // visibility
            const std::uint8_t kind = p.U8();
            const QString name = p.String(1);
            if (kind == SheetWorksheet)
                g.Sheets.push_back({name, offset});
            break;
        }
        case rtSst: {
            TPieces p;
            p.Add(rec);
            p.AddContinues(cursor);
            p.U32(); // total references
            const std::uint32_t unique = p.U32();
            g.Strings.reserve(std::min<std::uint32_t>(unique, std::uint32_t(Stream.size() / 3)));
            for (std::uint32_t i = 0; i < unique && !p.AtEnd(); ++i)
                g.Strings.push_back(p.String(2));
            break;
        }
        default: break;
        }
    }
    for (std::uint16_t f : xfFormats) {
        bool date = NumberFormatCodes::IsBuiltInDateTime(f);
        bool calendar = NumberFormatCodes::IsBuiltInCalendarDate(f);
        for (const TFormat &format : formats)
            if (format.Id == f) {
                date = format.DateTime;
                calendar = format.Calendar;
            }
        g.DateXf.push_back(date);
        g.CalendarXf.push_back(calendar);
    }
    return g;
}

class TSheetReader
{
public:
    TSheetReader(const TGlobals &Globals, TCellSheet &Sheet, std::int64_t CellsBefore)
        : m_g(Globals), m_sheet(Sheet), m_cellsBefore(CellsBefore)
    {
    }

    void Read(const QByteArray &Stream, std::uint32_t Offset)
    {
        TRecordCursor cursor(Stream, Offset);
        TRecord rec;
        if (!cursor.Next(rec))
            Damaged("sheet missing");
        CheckBof(rec);
        int depth = 1; // charts inside a sheet bring their own BOF ... EOF
        while (depth > 0 && cursor.Next(rec)) {
            if (rec.Type == rtBof)
                ++depth;
            else if (rec.Type == rtEof)
                --depth;
            else if (depth == 1)
                Cell(rec, cursor);
            WorkbookRefusals::CheckCellCount(m_sheet, m_cellsBefore);
        }
    }

private:
    bool IsDate(std::uint16_t Xf) const { return Xf < m_g.DateXf.size() && m_g.DateXf[Xf]; }
    bool IsCalendarDate(std::uint16_t Xf) const { return Xf < m_g.CalendarXf.size() && m_g.CalendarXf[Xf]; }

    double DaysOf(std::uint16_t Xf, double Serial) const
    {
        if (m_g.Date1904)
            return NumberFormatCodes::DateFrom1904(Serial);
        return IsCalendarDate(Xf) ? NumberFormatCodes::DateFrom1900(Serial) : Serial;
    }

    void PutNumber(std::uint16_t Row, std::uint16_t Col, std::uint16_t Xf, double Value, bool Formula)
    {
        // A stored infinity or NaN is no number a sheet can show.
        if (!std::isfinite(Value)) {
            m_sheet.SetText(Row, Col, ErrorText(0x24), Formula ? TCellValueKind::FormulaError : TCellValueKind::Error);
        } else if (IsDate(Xf)) {
            m_sheet.SetNumber(Row, Col, DaysOf(Xf, Value),
                              Formula ? TCellValueKind::FormulaDateTime : TCellValueKind::DateTime);
        } else {
            m_sheet.SetNumber(Row, Col, Value, Formula ? TCellValueKind::FormulaNumber : TCellValueKind::Number);
        }
    }

    void Cell(const TRecord &Rec, TRecordCursor &Cursor)
    {
        if (Rec.Type == rtString) {
            if (m_pendingString) {
                TPieces p;
                p.Add(Rec);
                p.AddContinues(Cursor);
                const auto [row, col, kind] = *m_pendingString;
                m_sheet.SetText(row, col, p.String(2), kind);
            }
            m_pendingString.reset();
            return;
        }
        switch (Rec.Type) {
        case rtNumber:
        case rtRk:
        case rtLabelSst:
        case rtLabel:
        case rtRString:
        case rtBoolErr:
        case rtFormula:
        case rtMulRk: m_pendingString.reset(); break;
        default: return;
        }
        const std::uint16_t row = Get16(Rec, 0), col = Get16(Rec, 2);
        switch (Rec.Type) {
        case rtNumber: PutNumber(row, col, Get16(Rec, 4), GetDouble(Rec, 6), false); break;
        case rtRk: PutNumber(row, col, Get16(Rec, 4), RkValue(Get32(Rec, 6)), false); break;
        case rtMulRk: {
            const int count = (Rec.Size - 6) / 6;
            for (int i = 0; i < count; ++i)
                PutNumber(row, std::uint16_t(col + i), Get16(Rec, 4 + 6 * i), RkValue(Get32(Rec, 6 + 6 * i)), false);
            break;
        }
        case rtLabelSst: {
            const std::uint32_t index = Get32(Rec, 6);
            if (index >= m_g.Strings.size())
                Damaged("shared string index");
            m_sheet.SetText(row, col, m_g.Strings[index]);
            break;
        }
        case rtLabel:
        case rtRString: {
            TPieces p;
            p.Add(Rec);
            p.AddContinues(Cursor);
            p.Skip(6);
            m_sheet.SetText(row, col, p.String(2));
            break;
        }
        case rtBoolErr: {
            if (Rec.Size < 8)
                Damaged("record too short");
            const std::uint8_t value = std::uint8_t(Rec.Data[6]);
            if (Rec.Data[7])
                m_sheet.SetText(row, col, ErrorText(value), TCellValueKind::Error);
            else
                m_sheet.SetBoolean(row, col, value != 0);
            break;
        }
        case rtFormula: Formula(Rec, Cursor, row, col); break;
        default: break;
        }
    }

    // The cached result: a double, or a tagged value whose last two bytes are FFFF.
    void Formula(const TRecord &Rec, TRecordCursor &Cursor, std::uint16_t Row, std::uint16_t Col)
    {
        const std::uint16_t xf = Get16(Rec, 4);
        const bool array = Cursor.PeekType() == rtArray;
        if (Get16(Rec, 12) != 0xFFFF) {
            const double v = GetDouble(Rec, 6);
            if (array && !IsDate(xf) && std::isfinite(v))
                m_sheet.SetNumber(Row, Col, v, TCellValueKind::ArrayFormulaNumber);
            else
                PutNumber(Row, Col, xf, v, true);
            return;
        }
        const std::uint8_t tag = std::uint8_t(Rec.Data[6]);
        const std::uint8_t value = std::uint8_t(Rec.Data[8]);
        const TCellValueKind stringKind = array ? TCellValueKind::ArrayFormulaString : TCellValueKind::FormulaString;
        switch (tag) {
        case 0: m_pendingString = std::tuple{Row, Col, stringKind}; break; // the STRING record follows
        case 1: m_sheet.SetBoolean(Row, Col, value != 0, TCellValueKind::FormulaBoolean); break;
        case 2: m_sheet.SetText(Row, Col, ErrorText(value), TCellValueKind::FormulaError); break;
        case 3: m_sheet.SetText(Row, Col, QString(), stringKind); break;
        default: break;
        }
    }

    const TGlobals &m_g;
    TCellSheet &m_sheet;
    std::int64_t m_cellsBefore;
    std::optional<std::tuple<std::uint16_t, std::uint16_t, TCellValueKind>> m_pendingString;
};

} // namespace

TCellBook ReadBiff8Workbook(const QByteArray &Stream, const TWorkbookProgress &Progress)
{
    const TGlobals g = ReadGlobals(Stream);
    TCellBook book;
    book.reserve(g.Sheets.size());
    std::set<std::uint32_t> offsets;
    std::int64_t cells = 0;
    for (const TSheetEntry &s : g.Sheets) {
        if (!offsets.insert(s.Offset).second)
            WorkbookRefusals::SheetTwice(QStringLiteral("Excel 97"));
        book.emplace_back(s.Name);
        TSheetReader(g, book.back(), cells).Read(Stream, s.Offset);
        cells += book.back().CellCount();
        if (Progress)
            Progress(int(book.size() * 100 / g.Sheets.size()));
    }
    if (Progress && g.Sheets.empty())
        Progress(100);
    return book;
}
