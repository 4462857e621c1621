#include "workbook/XlsxReader.h"

#include "workbook/NumberFormatCodes.h"
#include "workbook/WorkbookLimits.h"
#include "workbook/WorkbookReader.h"
#include "workbook/WorkbookRefusals.h"
#include "workbook/XmlTextCap.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int InflateChunkBytes = 256 * 1024;
constexpr unsigned PartNameBytes = 1024;
// Entity references a part may expand; workbook parts use none of their own.
constexpr qint64 EntityExpansionLimit = 1024;
constexpr std::uint32_t NoText = 0xFFFFFFFFu;
// A cell's text is bounded by the formats' limit. Its characters are gathered
// up to RawTextLength before the "_xHHHH_" escapes, which shrink seven
// characters to one, are resolved; a gathered text that reaches it is cut.
constexpr qsizetype RawTextLength = 7 * (qsizetype(WorkbookLimits::CellTextLength) + 1);
// The bytes of one text node the XML reader is given: more than any text of
// RawTextLength characters takes, even written as character references.
constexpr qint64 TextRunBytes = 80 * (qint64(WorkbookLimits::CellTextLength) + 1);

[[noreturn]] void Damaged(const QString &What)
{
    throw EWorkbookReadError(QStringLiteral("The Excel 2007 workbook is damaged (%1).").arg(What));
}

// ---- The zip package, read from memory -------------------------------------

struct TMemoryFile
{
    const char *Data;
    qint64 Size;
    qint64 Pos = 0;
    qint64 Consumed = 0; // bytes handed out, for the progress
};

voidpf ZCALLBACK MemOpen(voidpf Opaque, const void *, int)
{
    return Opaque;
}

uLong ZCALLBACK MemRead(voidpf, voidpf Stream, void *Buf, uLong Size)
{
    auto *f = static_cast<TMemoryFile *>(Stream);
    const qint64 n = std::min<qint64>(qint64(Size), f->Size - f->Pos);
    if (n <= 0)
        return 0;
    std::memcpy(Buf, f->Data + f->Pos, size_t(n));
    f->Pos += n;
    f->Consumed += n;
    return uLong(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf Stream)
{
    return ZPOS64_T(static_cast<TMemoryFile *>(Stream)->Pos);
}

long ZCALLBACK MemSeek(voidpf, voidpf Stream, ZPOS64_T Offset, int Origin)
{
    auto *f = static_cast<TMemoryFile *>(Stream);
    qint64 base = 0;
    switch (Origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: base = f->Pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = f->Size; break;
    default: break;
    }
    if (Offset > ZPOS64_T(f->Size))
        return -1;
    const qint64 to = base + qint64(Offset);
    if (to < 0 || to > f->Size)
        return -1;
    f->Pos = to;
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK MemError(voidpf, voidpf)
{
    return 0;
}

struct TZipCloser
{
    void operator()(void *Zip) const { unzClose(Zip); }
};

// The parts of the package, looked up by name (never used as paths).
class TPackage
{
public:
    TPackage(const char *Data, qint64 Size, const TXlsxLimits &Limits, const TWorkbookProgress &Progress)
        : m_file{Data, Size}, m_limits(Limits), m_progress(Progress)
    {
        zlib_filefunc64_def io{MemOpen, MemRead, MemWrite, MemTell, MemSeek, MemClose, MemError, &m_file};
        m_zip.reset(unzOpen2_64("", &io));
        if (!m_zip)
            Damaged(QStringLiteral("its zip directory cannot be read"));
        for (int at = unzGoToFirstFile(m_zip.get()); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(m_zip.get())) {
            std::array<char, PartNameBytes> name{};
            unz_file_info64 info{};
            TPart part;
            if (at != UNZ_OK ||
                unzGetCurrentFileInfo64(m_zip.get(), &info, name.data(), PartNameBytes - 1, nullptr, 0, nullptr, 0) !=
                    UNZ_OK ||
                unzGetFilePos64(m_zip.get(), &part.Pos) != UNZ_OK)
                Damaged(QStringLiteral("its zip directory cannot be read"));
            part.CompressedBytes = qint64(std::min<ZPOS64_T>(info.compressed_size, ZPOS64_T(Size)));
            const QString key = QString::fromUtf8(name.data()).toLower();
            if (!m_parts.contains(key))
                m_parts.insert(key, part);
        }
    }

    bool Has(const QString &Name) const { return m_parts.contains(Name.toLower()); }

    // Inflates the part, handing its bytes to Sink chunk by chunk.
    template<typename F>
    void Inflate(const QString &Name, F &&Sink)
    {
        const auto it = m_parts.constFind(Name.toLower());
        if (it == m_parts.constEnd())
            Damaged(QStringLiteral("the part \"%1\" is missing").arg(Name));
        unz64_file_pos pos = it->Pos;
        if (unzGoToFilePos64(m_zip.get(), &pos) != UNZ_OK || unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
            Damaged(QStringLiteral("the part \"%1\" cannot be opened").arg(Name));
        // A zip bomb packs a huge part into a few bytes.
        const qint64 partCap = m_limits.PartRatio * it->CompressedBytes;
        std::vector<char> chunk(InflateChunkBytes);
        qint64 partBytes = 0;
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip.get(), chunk.data(), unsigned(chunk.size()))) > 0) {
            partBytes += n;
            m_totalBytes += n;
            if (partBytes > partCap)
                TooLarge(QStringLiteral("its part \"%1\" inflates to more than %2 times its packed size of %L3 bytes")
                             .arg(Name)
                             .arg(m_limits.PartRatio)
                             .arg(it->CompressedBytes));
            if (m_totalBytes > m_limits.TotalBytes)
                TooLarge(QStringLiteral("its parts inflate to more than %L1 MB").arg(m_limits.TotalBytes >> 20));
            Sink(chunk.data(), n);
            ReportProgress();
        }
        // Closing checks the CRC of everything read.
        if (unzCloseCurrentFile(m_zip.get()) != UNZ_OK || n < 0)
            Damaged(QStringLiteral("the part \"%1\" cannot be inflated").arg(Name));
    }

    // The share of the package read so far; parts are read once each.
    void ReportProgress()
    {
        if (!m_progress || m_file.Size <= 0)
            return;
        const int percent = int(std::min<qint64>(100, m_file.Consumed * 100 / m_file.Size));
        if (percent > m_percent) {
            m_percent = percent;
            m_progress(percent);
        }
    }

private:
    struct TPart
    {
        unz64_file_pos Pos{};
        qint64 CompressedBytes = 0;
    };

    [[noreturn]] void TooLarge(const QString &Why)
    {
        unzCloseCurrentFile(m_zip.get());
        throw EWorkbookReadError(QStringLiteral("The Excel 2007 workbook is refused: %1.").arg(Why));
    }

    TMemoryFile m_file;
    TXlsxLimits m_limits;
    const TWorkbookProgress &m_progress;
    int m_percent = -1;
    std::unique_ptr<void, TZipCloser> m_zip;
    QHash<QString, TPart> m_parts;
    qint64 m_totalBytes = 0;
};

// Parses an XML part as it inflates, handing each token to Handler.
template<typename F>
void ParseXml(TPackage &Package, const QString &Name, F &&Handler)
{
    QXmlStreamReader xml;
    xml.setEntityExpansionLimit(int(EntityExpansionLimit));
    TXmlTextCap cap(TextRunBytes);
    const auto drain = [&] {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.hasError())
                break;
            Handler(xml);
        }
    };
    Package.Inflate(Name, [&](const char *Data, int Size) {
        QByteArray kept;
        kept.reserve(Size);
        cap.Filter(Data, Size, kept);
        xml.addData(kept);
        drain();
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            Damaged(QStringLiteral("the part \"%1\" is not well-formed XML: %2").arg(Name, xml.errorString()));
    });
    if (xml.hasError())
        Damaged(QStringLiteral("the part \"%1\" is not well-formed XML: %2").arg(Name, xml.errorString()));
}

// Texts of the format escape characters XML cannot carry as "_xHHHH_" (an
// underscore itself as "_x005F_" where it would be misread).
QString UnescapeText(QString Text)
{
    if (!Text.contains(QLatin1String("_x")))
        return Text;
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        bool ok = false;
        if (Text[i] == u'_' && i + 6 < Text.size() && Text[i + 1] == u'x' && Text[i + 6] == u'_') {
            const ushort code = QStringView(Text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += Text[i];
    }
    return out;
}

void AppendRaw(QString &Text, QStringView Piece)
{
    if (Text.size() < RawTextLength)
        Text += Piece.left(RawTextLength - Text.size());
}

// Text cut to the formats' limit of a cell, never between the two halves of
// a surrogate pair; Cut tells whether it was.
QString BoundText(QString Text, bool &Cut)
{
    Cut = Text.size() > WorkbookLimits::CellTextLength;
    if (Cut) {
        qsizetype keep = WorkbookLimits::CellTextLength;
        if (Text[keep - 1].isHighSurrogate())
            --keep;
        Text.truncate(keep);
    }
    return Text;
}

// ---- Relationships ---------------------------------------------------------

struct TRelationship
{
    QString Type; // the last segment of the type URI ("worksheet")
    QString Target;
};

QString FolderOf(const QString &Part)
{
    const qsizetype slash = Part.lastIndexOf(u'/');
    return slash < 0 ? QString() : Part.left(slash + 1);
}

// A target relative to the folder of the part that names it, or absolute from
// the package root; "." and ".." segments resolved.
QString ResolveTarget(const QString &Folder, const QString &Target)
{
    const QString joined = Target.startsWith(u'/') ? Target.mid(1) : Folder + Target;
    QStringList out;
    for (const QString &seg : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("."))
            continue;
        if (seg == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(seg);
    }
    return out.join(u'/');
}

QHash<QString, TRelationship> ReadRelationships(TPackage &Package, const QString &Source)
{
    QHash<QString, TRelationship> rels;
    const QString relsPart = FolderOf(Source) + QStringLiteral("_rels/") + Source.mid(FolderOf(Source).size()) +
                             QStringLiteral(".rels");
    if (!Package.Has(relsPart))
        return rels;
    ParseXml(Package, relsPart, [&](QXmlStreamReader &x) {
        if (!x.isStartElement() || x.name() != u"Relationship")
            return;
        const QXmlStreamAttributes a = x.attributes();
        if (a.value(QLatin1String("TargetMode")) == u"External")
            return;
        const QString type = a.value(QLatin1String("Type")).toString();
        rels.insert(a.value(QLatin1String("Id")).toString(),
                    {type.mid(type.lastIndexOf(u'/') + 1), ResolveTarget(FolderOf(Source), a.value(QLatin1String("Target")).toString())});
    });
    return rels;
}

QString FindByType(const QHash<QString, TRelationship> &Rels, QStringView Type)
{
    for (const TRelationship &r : Rels)
        if (r.Type == Type)
            return r.Target;
    return {};
}

// ---- Workbook, shared strings, styles ------------------------------------

struct TSheetPart
{
    QString Name;
    QString Part;
};

struct TWorkbookPart
{
    std::vector<TSheetPart> Sheets;
    bool Date1904 = false;
    QString SharedStrings;
    QString Styles;
};

bool IsTrue(QStringView Value)
{
    return Value == u"1" || Value == u"true";
}

TWorkbookPart ReadWorkbookPart(TPackage &Package)
{
    QString workbook = QStringLiteral("xl/workbook.xml");
    const QString office = FindByType(ReadRelationships(Package, QStringLiteral("")), u"officeDocument");
    if (!office.isEmpty())
        workbook = office;
    if (workbook.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        throw EWorkbookReadError(QStringLiteral("Excel binary workbooks (.xlsb) cannot be read. Save the workbook "
                                                "as Excel 2007 (.xlsx) and import it again."));
    const QHash<QString, TRelationship> rels = ReadRelationships(Package, workbook);
    TWorkbookPart wb;
    wb.SharedStrings = FindByType(rels, u"sharedStrings");
    wb.Styles = FindByType(rels, u"styles");
    ParseXml(Package, workbook, [&](QXmlStreamReader &x) {
        if (!x.isStartElement())
            return;
        if (x.name() == u"workbookPr") {
            wb.Date1904 = IsTrue(x.attributes().value(QLatin1String("date1904")));
        } else if (x.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute &a : x.attributes())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
            const auto rel = rels.constFind(id);
            // Chart, dialog and macro sheets are left out.
            if (rel != rels.constEnd() && rel->Type == u"worksheet")
                wb.Sheets.push_back({x.attributes().value(QLatin1String("name")).toString(), rel->Target});
        }
    });
    return wb;
}

struct TSharedStrings
{
    std::vector<QString> Texts;
    std::vector<bool> Cut;
};

TSharedStrings ReadSharedStrings(TPackage &Package, const QString &Part)
{
    TSharedStrings strings;
    if (Part.isEmpty() || !Package.Has(Part))
        return strings;
    QString text;
    int phonetic = 0; // inside <rPh>: a reading aid, not part of the text
    bool inText = false;
    ParseXml(Package, Part, [&](QXmlStreamReader &x) {
        switch (x.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (x.name() == u"si")
                text.clear();
            else if (x.name() == u"rPh")
                ++phonetic;
            else if (x.name() == u"t")
                inText = phonetic == 0;
            break;
        case QXmlStreamReader::EndElement:
            if (x.name() == u"si") {
                bool cut = false;
                strings.Texts.push_back(BoundText(UnescapeText(text), cut));
                strings.Cut.push_back(cut);
            }
            else if (x.name() == u"rPh")
                --phonetic;
            else if (x.name() == u"t")
                inText = false;
            break;
        case QXmlStreamReader::Characters:
            if (inText)
                AppendRaw(text, x.text());
            break;
        default: break;
        }
    });
    return strings;
}

// Per cell format (cellXfs index): whether its number format shows a date or
// time, and whether a calendar date.
struct TDateStyles
{
    std::vector<bool> DateTime, Calendar;
};

TDateStyles ReadDateStyles(TPackage &Package, const QString &Part)
{
    TDateStyles dates;
    if (Part.isEmpty() || !Package.Has(Part))
        return dates;
    QHash<int, std::pair<bool, bool>> custom;
    std::vector<int> xfFormats;
    bool inCellXfs = false;
    ParseXml(Package, Part, [&](QXmlStreamReader &x) {
        if (x.isStartElement()) {
            if (x.name() == u"numFmt") {
                const QStringView code = x.attributes().value(QLatin1String("formatCode"));
                custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                              {NumberFormatCodes::IsDateTimeCode(code), NumberFormatCodes::ShowsCalendarDate(code)});
            }
            else if (x.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && x.name() == u"xf")
                xfFormats.push_back(x.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (x.isEndElement() && x.name() == u"cellXfs") {
            inCellXfs = false;
        }
    });
    for (int f : xfFormats) {
        const auto it = custom.constFind(f);
        dates.DateTime.push_back(it != custom.constEnd() ? it->first : NumberFormatCodes::IsBuiltInDateTime(f));
        dates.Calendar.push_back(it != custom.constEnd() ? it->second : NumberFormatCodes::IsBuiltInCalendarDate(f));
    }
    return dates;
}

// ---- Sheets ----------------------------------------------------------------

// "B12" to row 11, column 1. False when the text is not a cell reference;
// EWorkbookReadError when it lies outside the sheet.
bool ParseCellRef(QStringView Ref, std::uint32_t &Row, std::uint32_t &Col)
{
    qsizetype i = 0;
    std::uint64_t col = 0, row = 0;
    for (; i < Ref.size() && i < 4; ++i) {
        const char16_t c = Ref[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
    }
    const qsizetype digits = i;
    for (; i < Ref.size() && i - digits < 8; ++i) {
        const char16_t c = Ref[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        row = row * 10 + (c - u'0');
    }
    if (digits == 0 || i == digits || i != Ref.size())
        return false;
    if (col > std::uint64_t(WorkbookLimits::Excel2007Columns) || row == 0 ||
        row > std::uint64_t(WorkbookLimits::Excel2007Rows))
        Damaged(QStringLiteral("the cell reference %1 lies outside the sheet").arg(Ref));
    Row = std::uint32_t(row - 1);
    Col = std::uint32_t(col - 1);
    return true;
}

bool ParseNumber(QStringView Text, double &Value)
{
    std::array<char, 64> buf;
    QStringView t = Text.trimmed();
    if (t.isEmpty() || t.size() >= qsizetype(buf.size()))
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c > 0x7F)
            return false;
        buf[size_t(i)] = char(c);
    }
    const char *end = buf.data() + t.size();
    const auto [ptr, ec] = std::from_chars(buf.data(), end, Value);
    return ec == std::errc() && ptr == end;
}

// Days since 1899-12-30 of an ISO 8601 date or date-time (cells of type "d").
bool ParseIsoDate(QStringView Text, double &Value)
{
    static const QDate origin(1899, 12, 30);
    QDateTime dt = QDateTime::fromString(Text.toString(), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QTime t = QTime::fromString(Text.toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            return false;
        Value = t.msecsSinceStartOfDay() / 86'400'000.0;
        return true;
    }
    Value = double(origin.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86'400'000.0;
    return true;
}

class TSheetParser
{
public:
    TSheetParser(TCellSheet &Sheet, const TSharedStrings &Strings, const TDateStyles &DateStyles,
                 bool Date1904, std::int64_t CellsBefore)
        : m_sheet(Sheet), m_strings(Strings), m_dates(DateStyles), m_date1904(Date1904), m_cellsBefore(CellsBefore),
          m_sheetText(Strings.Texts.size(), NoText)
    {
    }

    void Token(QXmlStreamReader &X)
    {
        switch (X.tokenType()) {
        case QXmlStreamReader::StartElement: Start(X); break;
        case QXmlStreamReader::EndElement: End(X.name()); break;
        case QXmlStreamReader::Characters:
            if (m_capture)
                AppendRaw(m_text, X.text());
            break;
        default: break;
        }
    }

private:
    void Start(QXmlStreamReader &X)
    {
        const QStringView name = X.name();
        if (name == u"c") {
            const QXmlStreamAttributes a = X.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            if (ref.isEmpty() || !ParseCellRef(ref, m_row, m_col)) {
                if (!ref.isEmpty())
                    Damaged(QStringLiteral("the cell reference \"%1\" cannot be read").arg(ref));
                m_col = m_nextCol;
                m_row = m_rowOfRow;
            }
            m_nextCol = m_col + 1;
            if (m_col >= std::uint32_t(WorkbookLimits::Excel2007Columns))
                Damaged(QStringLiteral("a cell lies beyond the last column"));
            m_type = a.value(QLatin1String("t")).toString();
            m_style = a.value(QLatin1String("s")).toInt();
            m_hasFormula = m_arrayFormula = m_hasValue = false;
            m_value.clear();
            m_inCell = true;
        } else if (name == u"row") {
            const QStringView r = X.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 row = r.toLongLong(&ok);
            if (!r.isEmpty() && (!ok || row < 1 || row > WorkbookLimits::Excel2007Rows))
                Damaged(QStringLiteral("the row number %1 lies outside the sheet").arg(r));
            m_rowOfRow = r.isEmpty() ? m_nextRow : std::uint32_t(row - 1);
            if (m_rowOfRow >= std::uint32_t(WorkbookLimits::Excel2007Rows))
                Damaged(QStringLiteral("a row lies beyond the last row"));
            m_nextRow = m_rowOfRow + 1;
            m_nextCol = 0;
        } else if (!m_inCell) {
            return;
        } else if (name == u"v") {
            m_text.clear();
            m_capture = true;
        } else if (name == u"f") {
            m_hasFormula = true;
            m_arrayFormula = X.attributes().value(QLatin1String("t")) == u"array";
        } else if (name == u"is") {
            m_text.clear();
            m_inInline = true;
        } else if (name == u"rPh") {
            ++m_phonetic;
            m_capture = false;
        } else if (name == u"t" && m_inInline && m_phonetic == 0) {
            m_capture = true;
        }
    }

    void End(QStringView Name)
    {
        if (!m_inCell)
            return;
        if (Name == u"v") {
            m_capture = false;
            m_value = m_text;
            m_hasValue = true;
        } else if (Name == u"t") {
            m_capture = false;
        } else if (Name == u"rPh") {
            --m_phonetic;
        } else if (Name == u"is") {
            m_inInline = false;
            m_value = m_text;
            m_hasValue = true;
        } else if (Name == u"c") {
            m_inCell = false;
            if (m_hasValue)
                Commit();
        }
    }

    TCellValueKind Pick(TCellValueKind Plain, TCellValueKind Formula, TCellValueKind Array) const
    {
        return m_arrayFormula ? Array : m_hasFormula ? Formula : Plain;
    }

    void Commit()
    {
        const QStringView t = m_type;
        if (t == u"s") {
            bool ok = false;
            const qulonglong index = QStringView(m_value).trimmed().toULongLong(&ok);
            if (!ok || index >= m_strings.Texts.size())
                Damaged(QStringLiteral("shared string %1 is missing").arg(m_value));
            std::uint32_t &local = m_sheetText[index];
            if (local == NoText)
                local = m_sheet.AddText(m_strings.Texts[index]);
            if (m_strings.Cut[index])
                m_sheet.NoteTextCut();
            m_sheet.SetTextIndex(m_row, m_col, local,
                                 Pick(TCellValueKind::String, TCellValueKind::FormulaString, TCellValueKind::ArrayFormulaString));
        } else if (t == u"str" || t == u"inlineStr") {
            SetBoundText(UnescapeText(m_value),
                         Pick(TCellValueKind::String, TCellValueKind::FormulaString, TCellValueKind::ArrayFormulaString));
        } else if (t == u"b") {
            const QStringView v = QStringView(m_value).trimmed();
            m_sheet.SetBoolean(m_row, m_col, IsTrue(v), m_hasFormula ? TCellValueKind::FormulaBoolean : TCellValueKind::Boolean);
        } else if (t == u"e") {
            SetBoundText(m_value, m_hasFormula ? TCellValueKind::FormulaError : TCellValueKind::Error);
        } else if (t == u"d") {
            double v = 0;
            if (!ParseIsoDate(QStringView(m_value).trimmed(), v))
                Damaged(QStringLiteral("the date \"%1\" cannot be read").arg(m_value));
            m_sheet.SetNumber(m_row, m_col, v, m_hasFormula ? TCellValueKind::FormulaDateTime : TCellValueKind::DateTime);
        } else {
            double v = 0;
            if (QStringView(m_value).trimmed().isEmpty())
                return; // a formula whose result was never computed
            if (!ParseNumber(m_value, v))
                Damaged(QStringLiteral("the number \"%1\" cannot be read").arg(m_value));
            if (!std::isfinite(v)) {
                // "inf" and "nan" pass the number reader but are no number a sheet can show.
                m_sheet.SetText(m_row, m_col, QStringLiteral("#NUM!"),
                                m_hasFormula ? TCellValueKind::FormulaError : TCellValueKind::Error);
                return;
            }
            const bool known = m_style >= 0 && size_t(m_style) < m_dates.DateTime.size();
            if (known && m_dates.DateTime[size_t(m_style)])
                m_sheet.SetNumber(m_row, m_col,
                                  m_date1904                          ? NumberFormatCodes::DateFrom1904(v)
                                  : m_dates.Calendar[size_t(m_style)] ? NumberFormatCodes::DateFrom1900(v)
                                                                      : v,
                                  m_hasFormula ? TCellValueKind::FormulaDateTime : TCellValueKind::DateTime);
            else
                m_sheet.SetNumber(m_row, m_col, v,
                                  Pick(TCellValueKind::Number, TCellValueKind::FormulaNumber, TCellValueKind::ArrayFormulaNumber));
        }
        WorkbookRefusals::CheckCellCount(m_sheet, m_cellsBefore);
    }

    void SetBoundText(const QString &Text, TCellValueKind Kind)
    {
        bool cut = false;
        m_sheet.SetText(m_row, m_col, BoundText(Text, cut), Kind);
        if (cut)
            m_sheet.NoteTextCut();
    }

    TCellSheet &m_sheet;
    const TSharedStrings &m_strings;
    const TDateStyles &m_dates;
    bool m_date1904;
    std::int64_t m_cellsBefore;
    std::vector<std::uint32_t> m_sheetText; // shared string index to the sheet's pool index

    std::uint32_t m_nextRow = 0, m_rowOfRow = 0, m_nextCol = 0;
    std::uint32_t m_row = 0, m_col = 0;
    QString m_type;
    int m_style = 0;
    bool m_inCell = false, m_inInline = false, m_capture = false;
    bool m_hasFormula = false, m_arrayFormula = false, m_hasValue = false;
    int m_phonetic = 0;
    QString m_text, m_value;
};

} // namespace

TCellBook ReadXlsxWorkbook(const char *Data, qint64 Size, const TXlsxLimits &Limits, const TWorkbookProgress &Progress)
{
    TPackage package(Data, Size, Limits, Progress);
    const TWorkbookPart wb = ReadWorkbookPart(package);
    const TSharedStrings strings = ReadSharedStrings(package, wb.SharedStrings);
    const TDateStyles dates = ReadDateStyles(package, wb.Styles);
    TCellBook book;
    book.reserve(wb.Sheets.size());
    QSet<QString> parts;
    std::int64_t cells = 0;
    for (const TSheetPart &s : wb.Sheets) {
        const QString part = s.Part.toLower();
        if (parts.contains(part))
            WorkbookRefusals::SheetTwice(QStringLiteral("Excel 2007"));
        parts.insert(part);
        book.emplace_back(s.Name);
        TSheetParser parser(book.back(), strings, dates, wb.Date1904, cells);
        ParseXml(package, s.Part, [&](QXmlStreamReader &x) { parser.Token(x); });
        cells += book.back().CellCount();
    }
    if (Progress)
        Progress(100);
    return book;
}
