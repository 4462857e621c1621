#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>
#include <vector>

class QMimeData;
class TVex2Dat;

// Exchange of data through the clipboard: tab-separated text (CR LF lines,
// no quoting) and beside it the private block "CF_VEXDATATYPES" with the
// type of every copied variable. The functions here build and read both
// without a clipboard; the data set's CopyToClipboard and PasteText put them
// on and take them from the system clipboard.

// The MIME type of the private block (the name the Windows clipboard shows).
inline constexpr char VexDataTypesMimeType[] = "application/x-qt-windows-mime;value=\"CF_VEXDATATYPES\"";

// One record of the block: the variable's position in the copied range
// (from 1) and its type code.
struct TVexClipVarType
{
    std::int32_t Position = 0;
    std::uint8_t VarType = 0;
};

// The records that travel beside copied data. The block, little-endian: a
// 32-bit record count N, then N records of 8 bytes (position: 32 bits,
// type: 1 byte, 3 zero bytes).
class TVexClipVarTypes
{
public:
    void Add(const TVexClipVarType &Record) { m_records.push_back(Record); }
    void Clear() { m_records.clear(); }
    int GetCount() const { return int(m_records.size()); }
    // From 0.
    const TVexClipVarType &GetItem(int Index) const { return m_records.at(size_t(Index)); }

    // Clear, then one record (k + 1, type) per variable FirstVar + k up to
    // LastVar (type 0 for a position that names no variable).
    void Fill(const TVex2Dat &Data, int FirstVar, int LastVar);
    QByteArray ToBlock() const;
    // Clear, then the records of Block, which may come from any program: the
    // block is taken only when its count N is at least 0 and 4 + 8N bytes fit
    // in it; nothing is read past its end. False (and no records) otherwise.
    bool ReadBlock(const QByteArray &Block);

    // The clipboard's block of the private format into the list; false when
    // the clipboard holds none, or one that ReadBlock refuses.
    bool GetFromClipboard();

private:
    std::vector<TVexClipVarType> m_records;
};

// The clipboard text of variables FirstVar..LastVar and cases
// FirstRow..LastRow (row 0: the names): fields separated by one tab, every
// line ended by CR LF; a case beyond a variable's own count is one blank.
// Tabs and line ends inside a field become blanks, so that the block keeps
// its shape. Advances the status controller's progress every 1000 rows.
QString DataSetClipboardText(const TVex2Dat &Data, int FirstVar, int LastVar, std::int32_t FirstRow,
                             std::int32_t LastRow);

// Puts Text and the block on the system clipboard as one item.
void PutDataOnClipboard(const QString &Text, const QByteArray &Block);

// The paste of Lines into FirstVar..LastVar from case FirstRow (0: line 0
// holds names). Lines are the records of the pasted text (SplitPastedRecords),
// so a line may hold quoted fields with tabs and line breaks. With Types (the private block's records) empty variables
// take the copied types; without, DetectPastedTypes guesses them when the data
// set has an empty Angles variable. The data set grows first, then the
// fields are stored; fields the variables cannot read become missing, told
// once by the optional conversion warning.
void PasteDataLines(TVex2Dat &Data, const QStringList &Lines, const TVexClipVarTypes *Types, int FirstVar,
                    int LastVar, std::int32_t FirstRow);

// The type detection of pasted text for the empty Angles variables of
// FirstVar..LastVar, sampling lines with Random.
void DetectPastedTypes(TVex2Dat &Data, const QStringList &Lines, int FirstVar, int LastVar, std::mt19937 &Random);

// The number of sample lines for L lines: all up to 200, a fifth up to
// 1000, a twentieth above (plus one).
int PasteSampleSize(int Lines);
