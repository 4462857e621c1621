#pragma once

#include "base/VexExceptions.h"
#include "storage/HugePageAllocator.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class THugeLongIntArray;

// A call of an operation that a class does not provide (sorting an array
// whose items have no natural order).
VEX_DECLARE_EXCEPTION(EAbstractError, EVexError);

// 1-based, growable, range-checked arrays: the storage of every variable and
// of the samples the statistics work on.
//
// Stream form (little-endian, no header): a 32-bit count, then the items in
// index order; doubles 8 bytes, integers 4, Booleans 1 (0 or 1), strings in
// the string form of StreamRoutines.h. A reader checks the count against the
// bytes that remain before allocating and leaves the array unchanged when
// the stream is corrupt or ends early.
class THugeArray
{
public:
    virtual ~THugeArray() = default;

    std::int32_t Count() const { return m_count; }
    // Class name, as used to make an array of the same class by name.
    virtual const char *ClassName() const = 0;
    // Bytes per item in a 32-bit layout, where a string or pointer item is a
    // 4-byte reference.
    virtual int ElemSize() const = 0;

    // Resizes to NewCount; new items are zero (false, empty string, nil).
    virtual void SetCount(std::int32_t NewCount) = 0;
    // Opens N zero items at At (1..Count+1); nothing when At > Count + 1.
    virtual void Insert(std::int32_t At, std::int32_t N) = 0;
    // Removes N items from At; nothing when At > Count; everything from At
    // when the run reaches past the end.
    virtual void Delete(std::int32_t At, std::int32_t N) = 0;

    // Copies count and items of an array of the same class; any other class
    // raises EConvertError "Cannot assign a %s to a %s".
    virtual void Assign(const THugeArray &Source) = 0;

    // The item as a Variant of the item's type; storing converts the Variant.
    // Arrays of pointers and of C strings have none (EAbstractError).
    virtual QVariant GetAsVariant(std::int32_t Index) const = 0;
    virtual void SetAsVariant(std::int32_t Index, const QVariant &Value) = 0;
    // May item I stand before item J: I <= J ascending, I >= J descending.
    virtual bool ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const;

    // In-place ascending quicksort of 1..Count (Press et al., Numerical
    // Recipes, §8.2: median-of-three partitioning, straight insertion below
    // seven items, the larger part pushed on a stack of 50 integers), not
    // stable. Perm, when given, must hold at least Count items; it is moved
    // with the items, after starting it at the 0-based positions when
    // InitPerm, so that afterwards Perm[i] tells where item i came from.
    virtual void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) = 0;
    // Stable merge sort of Lo..Hi, ascending or descending; equal items keep
    // their order. Perm as for QuickSort. CaseSensitive matters for strings
    // only: ordinal comparison, or the user locale's comparison ignoring case.
    virtual void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm,
                           bool CaseSensitive, bool Ascending) = 0;

    virtual void SaveToStream(QIODevice &Stream) const = 0;
    virtual void LoadFromStream(QIODevice &Stream) = 0;

    // A new zero-filled array of the same class.
    virtual std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const = 0;

protected:
    THugeArray() = default;
    THugeArray(const THugeArray &) = default;
    THugeArray &operator=(const THugeArray &) = default;

    // ERangeError "%s hugearray index out of range (index is %d, max is %d)".
    [[noreturn]] void RaiseIndexError(std::int32_t Index) const;
    void CheckIndex(std::int32_t Index) const
    {
        if (Index < 1 || Index > m_count)
            RaiseIndexError(Index);
    }
    // The item name that range errors use ("Double", "Integer", ...).
    virtual const char *ItemName() const = 0;

    std::int32_t m_count = 0;
};

// An array of the class registered under Name ("THugeDoubleArray", ...), with
// Count zero items; nil for an unknown name.
std::unique_ptr<THugeArray> CreateHugeArray(const QString &Name, std::int32_t Count = 0);

// Storage and the operations that depend only on it. Item is the stored type.
template <typename Item>
class THugeArrayOf : public THugeArray
{
public:
    void SetCount(std::int32_t NewCount) override;
    void Insert(std::int32_t At, std::int32_t N) override;
    void Delete(std::int32_t At, std::int32_t N) override;

    // The items, 0-based, contiguous; valid until the count changes.
    Item *Data() { return m_data.data(); }
    const Item *Data() const { return m_data.data(); }
    // Count becomes N and the items those of First[0..N-1], written once
    // (no zero fill first).
    void AssignItems(const Item *First, std::int32_t N);

protected:
    // Large stores lie in transparent huge pages.
    using TStore = std::vector<Item, THugePageAllocator<Item>>;

    explicit THugeArrayOf(std::int32_t Count);
    // Copies Source's items when it is of this very class; else raises.
    void AssignSame(const THugeArray &Source);

    TStore m_data;
};

class THugeDoubleArray final : public THugeArrayOf<double>
{
public:
    explicit THugeDoubleArray(std::int32_t Count = 0) : THugeArrayOf(Count) {}
    double GetItem(std::int32_t Index) const { CheckIndex(Index); return m_data[Index - 1]; }
    void SetItem(std::int32_t Index, double Value) { CheckIndex(Index); m_data[Index - 1] = Value; }

    const char *ClassName() const override { return "THugeDoubleArray"; }
    int ElemSize() const override { return 8; }
    void Assign(const THugeArray &Source) override { AssignSame(Source); }
    QVariant GetAsVariant(std::int32_t Index) const override { return GetItem(Index); }
    void SetAsVariant(std::int32_t Index, const QVariant &Value) override;
    bool ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const override;
    void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) override;
    void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool CaseSensitive,
                   bool Ascending) override;
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugeDoubleArray>(Count);
    }

protected:
    const char *ItemName() const override { return "Double"; }
};

// Shared by THugeIntArray and THugeLongIntArray (both 32-bit integers).
class THugeInt32Array : public THugeArrayOf<std::int32_t>
{
public:
    std::int32_t GetItem(std::int32_t Index) const { CheckIndex(Index); return m_data[Index - 1]; }
    void SetItem(std::int32_t Index, std::int32_t Value) { CheckIndex(Index); m_data[Index - 1] = Value; }

    int ElemSize() const override { return 4; }
    void Assign(const THugeArray &Source) override { AssignSame(Source); }
    QVariant GetAsVariant(std::int32_t Index) const override { return GetItem(Index); }
    void SetAsVariant(std::int32_t Index, const QVariant &Value) override;
    bool ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const override;
    void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) override;
    void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool CaseSensitive,
                   bool Ascending) override;
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;

protected:
    explicit THugeInt32Array(std::int32_t Count) : THugeArrayOf(Count) {}
};

class THugeIntArray final : public THugeInt32Array
{
public:
    explicit THugeIntArray(std::int32_t Count = 0) : THugeInt32Array(Count) {}
    const char *ClassName() const override { return "THugeIntArray"; }
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugeIntArray>(Count);
    }

protected:
    const char *ItemName() const override { return "Integer"; }
};

// Also the permutation that the sorts carry along.
class THugeLongIntArray final : public THugeInt32Array
{
public:
    explicit THugeLongIntArray(std::int32_t Count = 0) : THugeInt32Array(Count) {}
    const char *ClassName() const override { return "THugeLongIntArray"; }
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugeLongIntArray>(Count);
    }

protected:
    const char *ItemName() const override { return "Longint"; }
};

// Booleans kept as one byte each (0 or 1).
class THugeBoolArray final : public THugeArrayOf<std::uint8_t>
{
public:
    explicit THugeBoolArray(std::int32_t Count = 0) : THugeArrayOf(Count) {}
    bool GetItem(std::int32_t Index) const { CheckIndex(Index); return m_data[Index - 1] != 0; }
    void SetItem(std::int32_t Index, bool Value) { CheckIndex(Index); m_data[Index - 1] = Value ? 1 : 0; }

    const char *ClassName() const override { return "THugeBoolArray"; }
    int ElemSize() const override { return 1; }
    void Assign(const THugeArray &Source) override { AssignSame(Source); }
    QVariant GetAsVariant(std::int32_t Index) const override { return GetItem(Index); }
    void SetAsVariant(std::int32_t Index, const QVariant &Value) override;
    bool ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const override;
    void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) override;
    void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool CaseSensitive,
                   bool Ascending) override;
    void SaveToStream(QIODevice &Stream) const override;
    // A byte other than 0 or 1 is a corrupt stream.
    void LoadFromStream(QIODevice &Stream) override;
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugeBoolArray>(Count);
    }

protected:
    const char *ItemName() const override { return "Boolean"; }
};

// Strings of the label variables.
class THugeStringArray final : public THugeArrayOf<QString>
{
public:
    explicit THugeStringArray(std::int32_t Count = 0) : THugeArrayOf(Count) {}
    QString GetItem(std::int32_t Index) const { CheckIndex(Index); return m_data[Index - 1]; }
    void SetItem(std::int32_t Index, const QString &Value) { CheckIndex(Index); m_data[Index - 1] = Value; }

    const char *ClassName() const override { return "THugeStringArray"; }
    int ElemSize() const override { return 4; }
    void Assign(const THugeArray &Source) override { AssignSame(Source); }
    // Copies count and items (callers pass no mask).
    void AssignMasked(const THugeStringArray &Source) { AssignSame(Source); }
    QVariant GetAsVariant(std::int32_t Index) const override { return GetItem(Index); }
    void SetAsVariant(std::int32_t Index, const QVariant &Value) override;
    bool ItemsInOrder(std::int32_t I, std::int32_t J, bool CaseSensitive, bool Ascending) const override;
    // Ordinal order of the strings.
    void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) override;
    void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool CaseSensitive,
                   bool Ascending) override;
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugeStringArray>(Count);
    }

protected:
    const char *ItemName() const override { return "String"; }
};

// Null-terminated 8-bit strings, each the array's own copy; an item may be
// nil (a null QByteArray), which differs from an empty string. No Variant
// access, so no sorting (EAbstractError).
class THugePCharArray final : public THugeArrayOf<QByteArray>
{
public:
    explicit THugePCharArray(std::int32_t Count = 0) : THugeArrayOf(Count) {}
    // Nil for a nil item.
    const char *GetItem(std::int32_t Index) const
    {
        CheckIndex(Index);
        return m_data[Index - 1].isNull() ? nullptr : m_data[Index - 1].constData();
    }
    // Stores a copy of Value up to its terminator; nil stores nil.
    void SetItem(std::int32_t Index, const char *Value);

    const char *ClassName() const override { return "THugePCharArray"; }
    int ElemSize() const override { return 4; }
    void Assign(const THugeArray &Source) override { AssignSame(Source); }
    QVariant GetAsVariant(std::int32_t Index) const override;
    void SetAsVariant(std::int32_t Index, const QVariant &Value) override;
    void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) override;
    void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool CaseSensitive,
                   bool Ascending) override;
    // A nil item is written as an empty string; reading stores empty
    // strings, never nil. The bytes are written as they are.
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugePCharArray>(Count);
    }

protected:
    const char *ItemName() const override { return "PChar"; }
};

// Untyped pointers, not owned. No Variant access and no stream form: a
// pointer value means nothing in a file (EAbstractError on both).
class THugePointerArray final : public THugeArrayOf<void *>
{
public:
    explicit THugePointerArray(std::int32_t Count = 0) : THugeArrayOf(Count) {}
    void *GetItem(std::int32_t Index) const { CheckIndex(Index); return m_data[Index - 1]; }
    void SetItem(std::int32_t Index, void *Value) { CheckIndex(Index); m_data[Index - 1] = Value; }

    const char *ClassName() const override { return "THugePointerArray"; }
    int ElemSize() const override { return 4; }
    void Assign(const THugeArray &Source) override { AssignSame(Source); }
    QVariant GetAsVariant(std::int32_t Index) const override;
    void SetAsVariant(std::int32_t Index, const QVariant &Value) override;
    void QuickSort(THugeLongIntArray *Perm = nullptr, bool InitPerm = true) override;
    void MergeSort(THugeLongIntArray *Perm, std::int32_t Lo, std::int32_t Hi, bool InitPerm, bool CaseSensitive,
                   bool Ascending) override;
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;
    std::unique_ptr<THugeArray> NewOfSameClass(std::int32_t Count) const override
    {
        return std::make_unique<THugePointerArray>(Count);
    }

protected:
    const char *ItemName() const override { return "Pointer"; }
};
