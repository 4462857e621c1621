#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class TVex2Dat;

// The fuzzer's bytes read from the front; past the end every byte is 0 and
// every text empty, so that any input decodes.
class TFuzzInput
{
public:
    TFuzzInput(const std::uint8_t *Data, std::size_t Size) : m_data(Data), m_size(Size) {}

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A byte's count of bytes that follow, at most MaxLength, as text
    // decoded as data files decode it (UTF-8 or Windows-1252).
    QString Text(int MaxLength);
    // Every byte that is left, decoded as Text decodes.
    QString Rest();
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A small data set made from the fuzzer's bytes as a user makes one: every
// case entered through SetAsString with the text a user types (formatted
// with the system's decimal and date conventions, so that the same input
// means the same values under any locale), then optionally a vector pair, a
// subgrouping, a filter and a confirmed grouping.
//
// Input: variables (1 + byte % 5), cases (byte % 7), title (a table), link
// flags (bit 0 pair, bit 1 subgrouping, bit 2 filter, bit 3 grouping); per
// variable its kind (1 + byte % 15) and name (a table); per case one byte:
// below 0xE0 an entry of the kind's table of edge texts (missing and blank
// among them), else a free text (Text(24)); then a byte for each link.
void FuzzFillDataSet(TVex2Dat &Data, TFuzzInput &In);
