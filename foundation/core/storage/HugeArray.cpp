/*
 * Implements growable typed arrays whose items are addressed from 1 in the interface and from 0 in
 * the vector m_data, with m_count repeating the vector's size as a 32-bit number. The template
 * holds what does not depend on the item's meaning (resizing, inserting, deleting, assigning), and
 * the concrete classes add variant conversion, ordering, sorting and a stream form. Sorts check
 * their range and an optional permutation here, then pass raw storage and a comparison to
 * HugeSort. Loads fill a separate vector and swap it in at the end, so a read that raises leaves
 * the array as it was.
 */
#include "storage/HugeArray.h"

#include "storage/HugeArraySort.h"
#include "storage/StreamRoutines.h"

#include <QCollator>
#include <QIODevice>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {

// Being noreturn, it lets overrides that should give a value consist of this call alone, with no
// return statement.
[[noreturn]] void RaiseAbstract()
{
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

// An invalid QVariant has a null type name, which the message replaces with "Empty".
[[noreturn]] void RaiseVariantError(const QVariant &value, const char *target)
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(value.typeName() ? value.typeName() : "Empty"),
                                 QLatin1String(target)));
}

// Checks Perm against the items a sort touches and starts it when asked.
std::int32_t *PreparePerm(THugeLongIntArray *perm, std::int32_t needed, bool initPerm)
{
    // No permutation is wanted: the null is passed on, and the sort then moves the items only.
    if (!perm)
        return nullptr;
    // needed is the highest item number the sort touches, not how many items it sorts: a sort of
    // 3..7 needs 7 entries, not 5. A longer permutation is accepted.
    if (perm->Count() < needed)
        throw ERangeError(QStringLiteral("Longint hugearray index out of range (index is %1, max is %2)")
                              .arg(needed)
                              .arg(perm->Count()));
    // The start order counts from 0, unlike the item numbers of the interface, and fills the whole
    // permutation, entries beyond the sorted range included. Without initPerm the entries keep
    // their values, so an order from an earlier sort can be carried on.
    std::int32_t *p = perm->Data();
    if (initPerm)
        for (std::int32_t i = 0; i < perm->Count(); ++i)
            p[i] = i;
    return p;
}

// Raises ERangeError unless Lo..Hi lies in 1..count (an empty range is fine).
void CheckSortRange(const THugeArray &array, std::int32_t lo, std::int32_t hi)
{
    // The bounds of an empty or one-item range are not looked at, so 0..0 on an empty array
    // passes.
    if (lo >= hi)
        return;
    if (lo < 1 || hi > array.Count())
        throw ERangeError(QStringLiteral("%1 sort range %2..%3 out of range (max is %4)")
                              .arg(QLatin1String(array.ClassName()))
                              .arg(lo)
                              .arg(hi)
                              .arg(array.Count()));
}

// Stream form of the numeric arrays: the item count as a 32-bit number, then the items packed in
// little-endian order. Three 32-bit integers thus take 12 bytes after the count, and three
// Booleans take 3. LoadNumbers reads the same layout, so the two must change together.
template <typename T, typename Allocator>
void SaveNumbers(QIODevice &stream, const std::vector<T, Allocator> &data)
{
    WriteStreamInt32(stream, std::int32_t(data.size()));
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        WriteStreamBytes(stream, data.data(), qint64(data.size() * sizeof(T)));
    } else {
        // A big-endian machine swaps the bytes in a copy, as data is const and must stay in native
        // order.
        std::vector<T> little(data.size());
        qToLittleEndian<T>(data.data(), qsizetype(data.size()), little.data());
        WriteStreamBytes(stream, little.data(), qint64(little.size() * sizeof(T)));
    }
}

// Reads what SaveNumbers wrote into a new vector, which the caller swaps in once nothing more can
// fail. The items are read straight into the vector's storage, so it is given its full size first.
template <typename T>
std::vector<T, THugePageAllocator<T>> LoadNumbers(QIODevice &stream)
{
    const std::int32_t count = ReadStreamCount(stream, sizeof(T));
    std::vector<T, THugePageAllocator<T>> data(count);
    ReadStreamBytes(stream, data.data(), qint64(count) * qint64(sizeof(T)));
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        qFromLittleEndian<T>(data.data(), count, data.data());
    return data;
}

// Gives the test "may x stand before y", which is true for equal items in both directions: 2 and 2
// are in order ascending and descending. It is therefore not a strict less-than and must not be
// handed to code that expects one; the QuickSort methods pass std::less instead. Comparisons with
// a NaN are false, so after the negation a NaN counts as in order with any number.
template <typename T>
auto AscendingOrder(bool ascending)
{
    return [ascending](const T &x, const T &y) { return ascending ? !(y < x) : !(x < y); };
}

} // namespace

// ---- THugeArray -------------------------------------------------------------

void THugeArray::RaiseIndexError(std::int32_t Index) const
{
    throw ERangeError(QStringLiteral("%1 hugearray index out of range (index is %2, max is %3)")
                          .arg(QLatin1String(ItemName()))
                          .arg(Index)
                          .arg(m_count));
}

// General fallback that compares through variants. Equal items are in order either way, while
// values QVariant cannot order against each other are in order neither way.
bool THugeArray::ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const
{
    Q_UNUSED(CaseSensitive);
    const QPartialOrdering order = QVariant::compare(GetAsVariant(I), GetAsVariant(J));
    return Ascending ? (order == QPartialOrdering::Less || order == QPartialOrdering::Equivalent)
                     : (order == QPartialOrdering::Greater || order == QPartialOrdering::Equivalent);
}

// The name must match exactly, case included. An unknown name gives null without Count being
// looked at, so callers must test the result.
std::unique_ptr<THugeArray> CreateHugeArray(const QString &Name, std::int32_t Count)
{
    if (Name == QLatin1String("THugeDoubleArray"))
        return std::make_unique<THugeDoubleArray>(Count);
    if (Name == QLatin1String("THugeIntArray"))
        return std::make_unique<THugeIntArray>(Count);
    if (Name == QLatin1String("THugeLongIntArray"))
        return std::make_unique<THugeLongIntArray>(Count);
    if (Name == QLatin1String("THugeBoolArray"))
        return std::make_unique<THugeBoolArray>(Count);
    if (Name == QLatin1String("THugeStringArray"))
        return std::make_unique<THugeStringArray>(Count);
    if (Name == QLatin1String("THugePCharArray"))
        return std::make_unique<THugePCharArray>(Count);
    if (Name == QLatin1String("THugePointerArray"))
        return std::make_unique<THugePointerArray>(Count);
    return nullptr;
}

// ---- THugeArrayOf -----------------------------------------------------------

template <typename Item>
THugeArrayOf<Item>::THugeArrayOf(std::int32_t Count)
{
    // No virtual calls here: the item name is not known yet.
    if (Count < 0)
        throw ERangeError(QStringLiteral("Invalid hugearray count %1").arg(Count));
    // m_count is kept beside the vector, so code that changes the size of m_data must set m_count
    // as well.
    m_data.resize(std::size_t(Count));
    m_count = Count;
}

template <typename Item>
void THugeArrayOf<Item>::SetCount(std::int32_t NewCount)
{
    if (NewCount < 0)
        throw ERangeError(QStringLiteral("Invalid %1 hugearray count %2").arg(QLatin1String(ItemName())).arg(NewCount));
    if (NewCount == m_count)
        return;
    // The vector is resized first: if memory runs out, the exception leaves m_count still matching
    // the old size.
    m_data.resize(std::size_t(NewCount));
    m_count = NewCount;
}

// Puts N empty items before item At; At = m_count + 1 appends. With 5 items, At 6 appends and At 7
// does nothing. A position below 1 raises, but only when N is positive, because the quiet return
// is tested first.
template <typename Item>
void THugeArrayOf<Item>::Insert(std::int32_t At, std::int32_t N)
{
    if (At > m_count + 1 || N <= 0)
        return;
    if (At < 1)
        RaiseIndexError(At);
    // The sum is made in 64 bits, as in 32 it could overflow before the test: 2000000000 +
    // 200000000 is above the limit of 2147483647 and raises.
    if (qint64(m_count) + N > std::numeric_limits<std::int32_t>::max())
        throw ERangeError(QStringLiteral("Invalid %1 hugearray count %2")
                              .arg(QLatin1String(ItemName()))
                              .arg(qint64(m_count) + N));
    m_data.insert(m_data.begin() + (At - 1), std::size_t(N), Item{});
    m_count += N;
}

// Removes N items from item At on, cutting the run off at the end of the array. Of 10 items, At 8
// with N 5 reaches 12, so the array is cut to 7; with N 2 it reaches 9, so items 8 and 9 go and
// the old item 10 becomes item 8.
template <typename Item>
void THugeArrayOf<Item>::Delete(std::int32_t At, std::int32_t N)
{
    if (At > m_count || N <= 0)
        return;
    if (At < 1)
        RaiseIndexError(At);
    // Adding in 64 bits lets a caller pass a huge N to mean "to the end" without overflow. In the
    // other branch the sum is below m_count, so 32 bits are enough there.
    if (qint64(At) + N - 1 >= m_count) {
        m_data.resize(std::size_t(At - 1));
        m_count = At - 1;
    } else {
        m_data.erase(m_data.begin() + (At - 1), m_data.begin() + (At - 1 + N));
        m_count -= N;
    }
}

template <typename Item>
void THugeArrayOf<Item>::AssignSame(const THugeArray &Source)
{
    // The classes must be exactly the same; sharing an item type is not enough. This test is also
    // what makes the static_cast below valid.
    if (typeid(Source) != typeid(*this))
        throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                                .arg(QLatin1String(Source.ClassName()), QLatin1String(ClassName())));
    if (&Source == this)
        return;
    const auto &source = static_cast<const THugeArrayOf<Item> &>(Source);
    m_data = source.m_data;
    m_count = source.m_count;
}

// Replaces the whole content with N items copied from First. First must not point into this
// array's own storage, which std::vector::assign does not allow; with N 0 it is not read.
template <typename Item>
void THugeArrayOf<Item>::AssignItems(const Item *First, std::int32_t N)
{
    if (N < 0)
        throw ERangeError(QStringLiteral("Invalid %1 hugearray count %2").arg(QLatin1String(ItemName())).arg(N));
    m_data.assign(First, First + N);
    m_count = N;
}

// The template's members are defined in this source file, so an item type used elsewhere needs its
// instantiation here, or the program does not link.
template class THugeArrayOf<double>;
template class THugeArrayOf<std::int32_t>;
template class THugeArrayOf<std::uint8_t>;
template class THugeArrayOf<QString>;
template class THugeArrayOf<QByteArray>;
template class THugeArrayOf<void *>;

// ---- THugeDoubleArray -------------------------------------------------------

void THugeDoubleArray::SetAsVariant(std::int32_t Index, const QVariant &Value)
{
    // The index is checked before the value, and the item is written only after the conversion
    // succeeded, so either error leaves the array unchanged.
    CheckIndex(Index);
    bool ok = false;
    const double v = Value.toDouble(&ok);
    if (!ok)
        RaiseVariantError(Value, "Double");
    m_data[Index - 1] = v;
}

bool THugeDoubleArray::ItemsInOrder(std::int32_t I, std::int32_t J, bool, bool Ascending) const
{
    return AscendingOrder<double>(Ascending)(GetItem(I), GetItem(J));
}

void THugeDoubleArray::QuickSort(THugeLongIntArray *Perm, bool InitPerm)
{
    std::int32_t *perm = PreparePerm(Perm, m_count, InitPerm);
    // Sorts the whole array, ascending only, by a strict less-than.
    HugeSort::QuickSortItems(m_data.data(), m_count, perm, std::less<double>());
}

void THugeDoubleArray::MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool,
                                 bool Ascending)
{
    // The range is checked before the permutation is prepared, so a bad range raises without
    // resetting the caller's permutation.
    CheckSortRange(*this, Lo, Hi);
    std::int32_t *perm = PreparePerm(Perm, std::max(Hi, 0), InitPerm);
    // Lo and Hi are inclusive and count from 1, while the sort takes inclusive positions from 0:
    // items 3..7 become 2..6.
    HugeSort::MergeSortItems(m_data.data(), Lo - 1, Hi - 1, perm, AscendingOrder<double>(Ascending));
}

void THugeDoubleArray::SaveToStream(QIODevice &Stream) const
{
    SaveNumbers(Stream, m_data);
}

void THugeDoubleArray::LoadFromStream(QIODevice &Stream)
{
    TStore data = LoadNumbers<double>(Stream);
    m_count = std::int32_t(data.size());
    m_data.swap(data);
}

// ---- THugeInt32Array --------------------------------------------------------

void THugeInt32Array::SetAsVariant(std::int32_t Index, const QVariant &Value)
{
    CheckIndex(Index);
    bool ok = false;
    const int v = Value.toInt(&ok);
    if (!ok)
        RaiseVariantError(Value, ItemName());
    // Stored only after toInt reported success; ItemName() above makes the message name the item
    // type of the actual class.
    m_data[Index - 1] = v;
}

bool THugeInt32Array::ItemsInOrder(std::int32_t I, std::int32_t J, bool, bool Ascending) const
{
    return AscendingOrder<std::int32_t>(Ascending)(GetItem(I), GetItem(J));
}

void THugeInt32Array::QuickSort(THugeLongIntArray *Perm, bool InitPerm)
{
    // The array may be its own permutation; sort a copy of the order then.
    std::int32_t *perm = PreparePerm(Perm, m_count, InitPerm);
    // When the array is its own permutation, the sort gets none, so that it is not handed the same
    // storage both as items and as permutation.
    HugeSort::QuickSortItems(m_data.data(), m_count, perm == m_data.data() ? nullptr : perm,
                             std::less<std::int32_t>());
}

void THugeInt32Array::MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool,
                                bool Ascending)
{
    CheckSortRange(*this, Lo, Hi);
    std::int32_t *perm = PreparePerm(Perm, std::max(Hi, 0), InitPerm);
    // The same guard as in QuickSort against passing one storage in two roles.
    HugeSort::MergeSortItems(m_data.data(), Lo - 1, Hi - 1, perm == m_data.data() ? nullptr : perm,
                             AscendingOrder<std::int32_t>(Ascending));
}

void THugeInt32Array::SaveToStream(QIODevice &Stream) const
{
    SaveNumbers(Stream, m_data);
}

void THugeInt32Array::LoadFromStream(QIODevice &Stream)
{
    TStore data = LoadNumbers<std::int32_t>(Stream);
    m_count = std::int32_t(data.size());
    m_data.swap(data);
}

// ---- THugeBoolArray ---------------------------------------------------------

void THugeBoolArray::SetAsVariant(std::int32_t Index, const QVariant &Value)
{
    CheckIndex(Index);
    // canConvert looks at the variant's type, not its content, so any string passes; toBool then
    // makes "false", "0" and the empty string 0 and other text 1.
    if (!Value.canConvert<bool>())
        RaiseVariantError(Value, "Boolean");
    // Items are kept as one byte holding 0 or 1, the same rule LoadFromStream enforces on bytes
    // from a stream.
    m_data[Index - 1] = Value.toBool() ? 1 : 0;
}

bool THugeBoolArray::ItemsInOrder(std::int32_t I, std::int32_t J, bool, bool Ascending) const
{
    return AscendingOrder<bool>(Ascending)(GetItem(I), GetItem(J));
}

void THugeBoolArray::QuickSort(THugeLongIntArray *Perm, bool InitPerm)
{
    std::int32_t *perm = PreparePerm(Perm, m_count, InitPerm);
    HugeSort::QuickSortItems(m_data.data(), m_count, perm, std::less<std::uint8_t>());
}

void THugeBoolArray::MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool,
                               bool Ascending)
{
    CheckSortRange(*this, Lo, Hi);
    std::int32_t *perm = PreparePerm(Perm, std::max(Hi, 0), InitPerm);
    HugeSort::MergeSortItems(m_data.data(), Lo - 1, Hi - 1, perm, AscendingOrder<std::uint8_t>(Ascending));
}

void THugeBoolArray::SaveToStream(QIODevice &Stream) const
{
    SaveNumbers(Stream, m_data);
}

void THugeBoolArray::LoadFromStream(QIODevice &Stream)
{
    TStore data = LoadNumbers<std::uint8_t>(Stream);
    // Any byte other than 0 or 1 is refused before the swap, so the array keeps its old items. The
    // message counts items from 1, as the interface does.
    for (std::size_t i = 0; i < data.size(); ++i)
        if (data[i] > 1)
            throw EVexDataCorrupt(QStringLiteral("Corrupt stream: Boolean item %1 holds the byte %2")
                                      .arg(i + 1)
                                      .arg(data[i]));
    m_count = std::int32_t(data.size());
    m_data.swap(data);
}

// ---- THugeStringArray -------------------------------------------------------

namespace {

// The user locale's comparison that ignores case.
QCollator CaseInsensitiveCollator()
{
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void THugeStringArray::SetAsVariant(std::int32_t Index, const QVariant &Value)
{
    CheckIndex(Index);
    if (!Value.canConvert<QString>())
        RaiseVariantError(Value, "String");
    m_data[Index - 1] = Value.toString();
}

// With case the strings are compared by their UTF-16 code units, so "Z" (90) comes before "a" (97)
// whatever the locale. Without case the system locale's collation decides, so the result can
// differ between machines. The merge sort must use the same two comparisons to agree with this
// test.
bool THugeStringArray::ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const
{
    const int order = CaseSensitive ? GetItem(I).compare(GetItem(J), Qt::CaseSensitive)
                                    : CaseInsensitiveCollator().compare(GetItem(I), GetItem(J));
    return Ascending ? order <= 0 : order >= 0;
}

// Sorts by code units, thus with regard to case and without the locale, like an ascending
// case-sensitive MergeSort.
void THugeStringArray::QuickSort(THugeLongIntArray *Perm, bool InitPerm)
{
    std::int32_t *perm = PreparePerm(Perm, m_count, InitPerm);
    HugeSort::QuickSortItems(m_data.data(), m_count, perm,
                             [](const QString &x, const QString &y) { return x.compare(y) < 0; });
}

void THugeStringArray::MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm,
                                 bool CaseSensitive, bool Ascending)
{
    CheckSortRange(*this, Lo, Hi);
    std::int32_t *perm = PreparePerm(Perm, std::max(Hi, 0), InitPerm);
    // Returns only after PreparePerm, so InitPerm takes effect even when there is nothing to sort.
    if (Lo >= Hi)
        return;
    if (CaseSensitive) {
        HugeSort::MergeSortItems(m_data.data(), Lo - 1, Hi - 1, perm,
                                 [Ascending](const QString &x, const QString &y) {
                                     const int order = x.compare(y, Qt::CaseSensitive);
                                     return Ascending ? order <= 0 : order >= 0;
                                 });
        return;
    }
    // One collator serves the whole sort, where ItemsInOrder makes one per call. The lambda holds
    // it by reference, so it must live until the sort returns.
    const QCollator collator = CaseInsensitiveCollator();
    HugeSort::MergeSortItems(m_data.data(), Lo - 1, Hi - 1, perm,
                             [&collator, Ascending](const QString &x, const QString &y) {
                                 const int order = collator.compare(x, y);
                                 return Ascending ? order <= 0 : order >= 0;
                             });
}

// Writes the count and then the strings one by one, as they differ in length and cannot go out as
// one block.
void THugeStringArray::SaveToStream(QIODevice &Stream) const
{
    WriteStreamInt32(Stream, m_count);
    for (const QString &s : m_data)
        WriteStreamStr(Stream, s);
}

void THugeStringArray::LoadFromStream(QIODevice &Stream)
{
    const std::int32_t count = ReadStreamCount(Stream, 4);
    TStore data(static_cast<std::size_t>(count));
    for (QString &s : data)
        ReadStreamStr(Stream, s);
    // Reached only when every string was read; until then the strings sit in the local vector and
    // the array is untouched.
    m_count = count;
    m_data.swap(data);
}

// ---- THugePCharArray --------------------------------------------------------

void THugePCharArray::SetItem(std::int32_t Index, const char *Value)
{
    CheckIndex(Index);
    // Copies the text up to its terminating zero, so the caller may free or reuse its buffer
    // afterwards. A null pointer is stored as an empty item.
    m_data[Index - 1] = Value ? QByteArray(Value) : QByteArray();
}

// These items have no variant form and no sort order here: the variant, QuickSort and MergeSort
// overrides raise EAbstractError whatever the arguments, even for a bad index.
QVariant THugePCharArray::GetAsVariant(std::int32_t) const { RaiseAbstract(); }
void THugePCharArray::SetAsVariant(std::int32_t, const QVariant &) { RaiseAbstract(); }
void THugePCharArray::QuickSort(THugeLongIntArray *, bool) { RaiseAbstract(); }

void THugePCharArray::MergeSort(THugeLongIntArray *, std::int32_t, std::int32_t, bool, bool, bool)
{
    RaiseAbstract();
}

// Unlike the variant and sort methods, streaming works for this class: the count, then each item's
// bytes, with no conversion through QString.
void THugePCharArray::SaveToStream(QIODevice &Stream) const
{
    WriteStreamInt32(Stream, m_count);
    for (const QByteArray &s : m_data)
        WriteStreamStrBytes(Stream, s);
}

void THugePCharArray::LoadFromStream(QIODevice &Stream)
{
    const std::int32_t count = ReadStreamCount(Stream, 4);
    TStore data(static_cast<std::size_t>(count));
    for (QByteArray &s : data)
        s = ReadStreamStrBytes(Stream);
    // As in the string array, the count and items are taken over together after the last read.
    m_count = count;
    m_data.swap(data);
}

// ---- THugePointerArray ------------------------------------------------------

QVariant THugePointerArray::GetAsVariant(std::int32_t) const { RaiseAbstract(); }
// Pointers are opaque here, so conversion and both sorts raise EAbstractError, as for
// THugePCharArray.
void THugePointerArray::SetAsVariant(std::int32_t, const QVariant &) { RaiseAbstract(); }
void THugePointerArray::QuickSort(THugeLongIntArray *, bool) { RaiseAbstract(); }

void THugePointerArray::MergeSort(THugeLongIntArray *, std::int32_t, std::int32_t, bool, bool, bool)
{
    RaiseAbstract();
}

// A pointer value read back from a file would point nowhere.
void THugePointerArray::SaveToStream(QIODevice &) const
{
    throw EAbstractError(QStringLiteral("THugePointerArray has no stream form"));
}

// Raises before reading anything, so neither the stream's position nor the array changes.
void THugePointerArray::LoadFromStream(QIODevice &)
{
    throw EAbstractError(QStringLiteral("THugePointerArray has no stream form"));
}
