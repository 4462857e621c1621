/*
 * Checks the huge array classes: item access, inserting and deleting runs, both sorts, stream
 * bytes, assignment, variant access and the memory behind large stores. Small helpers turn arrays
 * into std::vector or byte arrays, so a test can compare whole contents at once. Stream tests take
 * their expected bytes from fixture files, and the tests on larger sort inputs take theirs from
 * the standard library's sorts. Items are numbered from 1, while the positions a sort writes into
 * its permutation count from 0. Random inputs use fixed seeds, so a failing round can be repeated.
 */
#include "storage/HugeArray.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>
#include <QCollator>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

namespace {

// A missing fixture fails the test but does not stop it: ASSERT_ macros need a void function, so
// the caller goes on with empty bytes.
QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/stream_fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray Saved(const THugeArray &array)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    array.SaveToStream(buffer);
    return buffer.data();
}

// QBuffer keeps a pointer to a byte array it may change, so the bytes are taken by value and live
// as long as the buffer does. An exception from LoadFromStream passes through to the caller, which
// the tests of damaged streams rely on.
void Load(THugeArray &array, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    array.LoadFromStream(buffer);
}

std::vector<double> Values(const THugeDoubleArray &a)
{
    return std::vector<double>(a.Data(), a.Data() + a.Count());
}

std::vector<std::int32_t> Values(const THugeLongIntArray &a)
{
    return std::vector<std::int32_t>(a.Data(), a.Data() + a.Count());
}

THugeDoubleArray Doubles(const std::vector<double> &values)
{
    THugeDoubleArray a(std::int32_t(values.size()));
    std::copy(values.begin(), values.end(), a.Data());
    return a;
}

TEST(HugeArrayTest, NewArraysHoldZerosAndCheckEveryIndex)
{
    THugeDoubleArray a(5);
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(a.GetItem(i), 0.0);
    EXPECT_THROW(a.GetItem(0), ERangeError);
    try {
        // One past the end. The try block stands in for EXPECT_THROW because the message is
        // compared too; ADD_FAILURE runs only if SetItem returns.
        a.SetItem(6, 1.0);
        ADD_FAILURE() << "no range error";
    } catch (const ERangeError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Double hugearray index out of range (index is 6, max is 5)"));
    }

    // Each class names its items in the message.
    const struct {
        const char *item;
        std::function<void()> access;
    } cases[] = {
        {"Integer", [] { THugeIntArray(2).GetItem(3); }},
        {"Longint", [] { THugeLongIntArray(2).GetItem(3); }},
        {"Boolean", [] { THugeBoolArray(2).GetItem(3); }},
        {"String", [] { THugeStringArray(2).GetItem(3); }},
        {"PChar", [] { THugePCharArray(2).GetItem(3); }},
        {"Pointer", [] { THugePointerArray(2).GetItem(3); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        try {
            c.access();
            ADD_FAILURE() << "no range error";
        } catch (const ERangeError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("%1 hugearray index out of range (index is 3, max is 2)").arg(QLatin1String(c.item)));
        }
    }
}

TEST(HugeArrayTest, InsertAndDeleteRuns)
{
    // Here at is the one-based first place and n the number of items. Insert(2, 1) moves 2, 3 and
    // 4 up one place and leaves a zero at place 2. Count + 1 is the last place where an insert has
    // an effect, and Delete(3, 100) takes only the two items that are there.
    const struct {
        const char *name;
        bool insert;
        std::int32_t at, n;
        std::vector<double> expected;
    } cases[] = {
        {"insert appends at Count+1", true, 5, 2, {1, 2, 3, 4, 0, 0}},
        {"insert beyond Count+1 does nothing", true, 6, 1, {1, 2, 3, 4}},
        {"insert in the middle", true, 2, 1, {1, 0, 2, 3, 4}},
        {"insert at the front", true, 1, 2, {0, 0, 1, 2, 3, 4}},
        {"delete past the end cuts", false, 3, 100, {1, 2}},
        {"delete beyond Count does nothing", false, 5, 1, {1, 2, 3, 4}},
        {"delete in the middle", false, 2, 2, {1, 4}},
        {"delete the last item", false, 4, 1, {1, 2, 3}},
        {"delete runs to exactly the end", false, 3, 2, {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        THugeDoubleArray a = Doubles({1, 2, 3, 4});
        if (c.insert)
            a.Insert(c.at, c.n);
        else
            a.Delete(c.at, c.n);
        EXPECT_EQ(Values(a), c.expected);
    }
}

TEST(HugeArrayTest, MergeSortKeepsTiesInTheirOrderBothWays)
{
    // The two ones start at positions 1 and 3 and must stay in that order, so the permutation
    // begins 1, 3; then come the 2 from position 2 and the 3 from position 0.
    THugeDoubleArray up = Doubles({3, 1, 2, 1});
    THugeLongIntArray perm(4);
    up.MergeSort(&perm, 1, 4, true, true, true);
    EXPECT_EQ(Values(up), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(Values(perm), (std::vector<std::int32_t>{1, 3, 2, 0}));

    // A descending sort is not the ascending one reversed: that would list the ones as 3, 1. The
    // perm object still holds {1, 3, 2, 0} from the first sort, so the result also shows that a
    // sort fills it anew.
    THugeDoubleArray down = Doubles({3, 1, 2, 1});
    down.MergeSort(&perm, 1, 4, true, true, false);
    EXPECT_EQ(Values(down), (std::vector<double>{3, 2, 1, 1}));
    EXPECT_EQ(Values(perm), (std::vector<std::int32_t>{0, 2, 1, 3}));
}

TEST(HugeArrayTest, MergeSortOfStringsWithAndWithoutCase)
{
    // With case, items compare by character code: A is 65, B 66 and a 97, which turns a, B, A
    // around completely. Without case, a and A tie and keep their order, positions 0 and 2, ahead
    // of B.
    const struct {
        bool caseSensitive;
        QStringList expected;
        std::vector<std::int32_t> perm;
    } cases[] = {
        {true, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")}, {2, 1, 0}},
        {false, {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("B")}, {0, 2, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caseSensitive);
        THugeStringArray a(3);
        a.SetItem(1, QStringLiteral("a"));
        a.SetItem(2, QStringLiteral("B"));
        a.SetItem(3, QStringLiteral("A"));
        THugeLongIntArray perm(3);
        a.MergeSort(&perm, 1, 3, true, c.caseSensitive, true);
        QStringList sorted;
        for (std::int32_t i = 1; i <= 3; ++i)
            sorted << a.GetItem(i);
        EXPECT_EQ(sorted, c.expected);
        EXPECT_EQ(Values(perm), c.perm);
    }
}

// Outside reference: a stable sort's result is unique, so the merge sort must
// give exactly what std::stable_sort gives, values and permutation, on any
// input; ties are frequent here on purpose.
TEST(HugeArrayTest, MergeSortEqualsStdStableSortOnRandomArrays)
{
    std::mt19937 rng(20240611);
    for (int round = 0; round < 60; ++round) {
        const std::int32_t n = std::int32_t(rng() % 400) + (round < 5 ? round : 5);
        // Every third round draws from five values only, -10 to -8 in steps of 0.5, which gives
        // many ties. Halves are exact in binary, so comparing doubles for equality is reliable
        // here.
        const int distinct = round % 3 == 0 ? 5 : 1000;
        std::vector<double> values(static_cast<std::size_t>(n));
        for (double &v : values)
            v = double(rng() % distinct) * 0.5 - 10;
        const bool ascending = round % 2 == 0;
        // A sub-range now and then; items outside it stay put.
        const std::int32_t lo = round % 4 == 1 && n > 4 ? 3 : 1;
        // A sub-range leaves out the first two items and the last: n = 10 sorts items 3 to 9. The
        // rounds that do this are odd, so their sorts all run downwards.
        const std::int32_t hi = round % 4 == 1 && n > 4 ? n - 1 : n;
        SCOPED_TRACE(testing::Message() << "round " << round << " n " << n << " lo " << lo << " hi " << hi);

        // Positions from 0, to be sorted by the values they point to. Below, lo - 1 and hi turn
        // the one-based inclusive range into a half-open one; entries outside it keep their own
        // position, and the permutation must show the same.
        std::vector<std::int32_t> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin() + (lo - 1), order.begin() + hi, [&](std::int32_t x, std::int32_t y) {
            return ascending ? values[std::size_t(x)] < values[std::size_t(y)]
                             : values[std::size_t(x)] > values[std::size_t(y)];
        });
        std::vector<double> expected(values.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            expected[i] = values[std::size_t(order[i])];

        THugeDoubleArray a = Doubles(values);
        THugeLongIntArray perm(n);
        a.MergeSort(&perm, lo, hi, true, true, ascending);
        ASSERT_EQ(Values(a), expected);
        ASSERT_EQ(Values(perm), order);
    }
}

TEST(HugeArrayTest, StringMergeSortEqualsStdStableSortWithAndWithoutCase)
{
    const QStringList pool{QStringLiteral("apple"), QStringLiteral("Apple"), QStringLiteral("APPLE"),
                           QStringLiteral("banana"), QStringLiteral("Banana"), QStringLiteral("cherry"),
                           QStringLiteral("Zebra"), QStringLiteral("zebra"), QString(), QStringLiteral("b")};
    // Rounds without case take their reference order from the system locale's collator, so the
    // array must compare by the same rules. Rounds with case use QString::compare, which goes by
    // code unit.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::mt19937 rng(7);
    for (int round = 0; round < 24; ++round) {
        // Four rounds in a row cover both case modes in both directions, so 24 rounds run each
        // combination six times.
        const bool caseSensitive = round % 2 == 0;
        const bool ascending = round % 4 < 2;
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::int32_t n = std::int32_t(rng() % 200) + 1;
        std::vector<QString> values(static_cast<std::size_t>(n));
        for (QString &v : values)
            v = pool[qsizetype(rng() % pool.size())];
        std::vector<std::int32_t> order(values.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
            const QString &a = values[std::size_t(x)];
            const QString &b = values[std::size_t(y)];
            const int c = caseSensitive ? a.compare(b) : collator.compare(a, b);
            return ascending ? c < 0 : c > 0;
        });
        THugeStringArray a(n);
        for (std::int32_t i = 1; i <= n; ++i)
            a.SetItem(i, values[std::size_t(i - 1)]);
        THugeLongIntArray perm(n);
        a.MergeSort(&perm, 1, n, true, caseSensitive, ascending);
        for (std::int32_t i = 1; i <= n; ++i) {
            ASSERT_EQ(perm.GetItem(i), order[std::size_t(i - 1)]) << i;
            ASSERT_EQ(a.GetItem(i), values[std::size_t(order[std::size_t(i - 1)])]) << i;
        }
    }
}

// Quicksort is not stable, so the check is the defining property: the result
// is non-decreasing and Perm maps each place to the initial position of the
// value found there, each initial position exactly once.
TEST(HugeArrayTest, QuickSortGivesASortedPermutationOfItsInput)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    // The makers run inside the loop and share one generator, so a random case goes on from where
    // the one before stopped; a new random case placed earlier changes the data of later ones. The
    // organ pipe falls from 1000 to 0 and rises to 1000 again, so each value but 0 occurs twice.
    const struct {
        const char *name;
        std::function<std::vector<double>()> make;
    } cases[] = {
        {"1000 random doubles", [&] { std::vector<double> v(1000); for (double &x : v) x = uniform(rng); return v; }},
        {"many ties", [&] { std::vector<double> v(5000); for (double &x : v) x = double(rng() % 7); return v; }},
        {"sorted", [] { std::vector<double> v(3000); std::iota(v.begin(), v.end(), 0.0); return v; }},
        {"reversed", [] { std::vector<double> v(3000); std::iota(v.rbegin(), v.rend(), 0.0); return v; }},
        {"all equal", [] { return std::vector<double>(2000, 3.4e38); }},
        {"organ pipe", [] { std::vector<double> v(2001); for (int i = 0; i < 2001; ++i) v[std::size_t(i)] = std::abs(i - 1000); return v; }},
        {"one item", [] { return std::vector<double>{5}; }},
        {"empty", [] { return std::vector<double>{}; }},
        {"seven items", [] { return std::vector<double>{7, 6, 5, 4, 3, 2, 1}; }},
        {"eight items", [] { return std::vector<double>{8, 7, 6, 5, 4, 3, 2, 1}; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> input = c.make();
        THugeDoubleArray a = Doubles(input);
        THugeLongIntArray perm(a.Count());
        a.QuickSort(&perm, true);
        std::vector<double> expected = input;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(Values(a), expected);
        // As many places as positions, each in range and none seen twice, make the permutation
        // complete. The range check comes first because from is then used as an index into seen
        // and input.
        std::vector<bool> seen(input.size(), false);
        for (std::int32_t i = 1; i <= a.Count(); ++i) {
            const std::int32_t from = perm.GetItem(i);
            ASSERT_TRUE(from >= 0 && from < a.Count());
            ASSERT_FALSE(seen[std::size_t(from)]);
            seen[std::size_t(from)] = true;
            ASSERT_EQ(a.GetItem(i), input[std::size_t(from)]);
        }
    }
}

TEST(HugeArrayTest, PermutationMustCoverTheSortedItems)
{
    THugeDoubleArray a = Doubles({3, 2, 1});
    THugeLongIntArray shortPerm(2);
    EXPECT_THROW(a.QuickSort(&shortPerm, true), ERangeError);
    EXPECT_THROW(a.MergeSort(&shortPerm, 1, 3, true, true, true), ERangeError);
    // No permutation is passed here, so the error can only come from the range starting at 0.
    // After all three refusals the items must still stand in their first order.
    EXPECT_THROW(a.MergeSort(nullptr, 0, 3, true, true, true), ERangeError);
    EXPECT_EQ(Values(a), (std::vector<double>{3, 2, 1}));
}

TEST(HugeArrayTest, ArraysWithoutVariantAccessCannotBeSorted)
{
    THugePCharArray chars(3);
    THugePointerArray pointers(3);
    EXPECT_THROW(chars.QuickSort(), EAbstractError);
    EXPECT_THROW(chars.MergeSort(nullptr, 1, 3, false, true, true), EAbstractError);
    EXPECT_THROW(pointers.QuickSort(), EAbstractError);
    EXPECT_THROW(pointers.GetAsVariant(1), EAbstractError);
}

TEST(HugeArrayTest, StreamBytesMatchTheOracleAndReadBack)
{
    THugeDoubleArray doubles = Doubles({0.0, -1.5, 3.4e38, 1.7e38, 1e-300, M_PI});
    THugeIntArray ints(6);
    const std::int32_t intValues[] = {0, 1, -1, 0x7FFFFFFE, 0x7FFFFFFD, std::int32_t(-2147483648LL)};
    for (std::int32_t i = 1; i <= 6; ++i)
        ints.SetItem(i, intValues[i - 1]);
    THugeBoolArray bools(3);
    bools.SetItem(1, true);
    bools.SetItem(3, true);
    THugeStringArray strings(5);
    const QString stringValues[] = {QString(), QStringLiteral("abc"), QStringLiteral("Gr\u00f6\u00dfe"),
                                    QStringLiteral("\u20ac"), QStringLiteral("\u65e5\u672c")};
    for (std::int32_t i = 1; i <= 5; ++i)
        strings.SetItem(i, stringValues[i - 1]);

    const struct {
        const char *fixture;
        THugeArray *array;
    } cases[] = {
        {"double_empty.bin", nullptr},
        {"double_values.bin", &doubles},
        {"int_values.bin", &ints},
        {"bool_values.bin", &bools},
        {"string_values.bin", &strings},
    };
    THugeDoubleArray empty;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        const THugeArray &array = c.array ? *c.array : empty;
        const QByteArray expected = Fixture(c.fixture);
        EXPECT_EQ(Saved(array), expected);
        // The array is made by class name with nine items, so loading must replace the count as
        // well as the contents. The ASSERT guards the dereference that follows.
        std::unique_ptr<THugeArray> back = CreateHugeArray(QLatin1String(array.ClassName()), 9);
        ASSERT_TRUE(back);
        Load(*back, expected);
        ASSERT_EQ(back->Count(), array.Count());
        // Variants let one loop compare all the item types. QString treats a null string and an
        // empty one as equal, so the first string passes either way.
        for (std::int32_t i = 1; i <= array.Count(); ++i)
            EXPECT_EQ(back->GetAsVariant(i), array.GetAsVariant(i)) << i;
    }
}

TEST(HugeArrayTest, NilCStringsAreSavedAsEmptyAndReadBackAsEmpty)
{
    THugePCharArray a(3);
    // Item 1 is left unset and reads as nullptr, while item 3 is an empty string. The saved form
    // does not keep that difference, so item 1 returns as a real empty string.
    a.SetItem(2, "ab");
    a.SetItem(3, "");
    EXPECT_EQ(a.GetItem(1), nullptr);
    EXPECT_STREQ(a.GetItem(3), "");
    EXPECT_EQ(Saved(a), Fixture("pchar_values.bin"));
    THugePCharArray back;
    Load(back, Fixture("pchar_values.bin"));
    ASSERT_EQ(back.Count(), 3);
    ASSERT_NE(back.GetItem(1), nullptr);
    EXPECT_STREQ(back.GetItem(1), "");
    EXPECT_STREQ(back.GetItem(2), "ab");
}

TEST(HugeArrayTest, PointerArraysHaveNoStreamForm)
{
    int x = 0;
    THugePointerArray a(1);
    a.SetItem(1, &x);
    QBuffer buffer;
    // Open for reading and writing, so neither exception can come from the device mode. The size
    // of 0 shows that not even a count is written before the refusal.
    buffer.open(QIODevice::ReadWrite);
    EXPECT_THROW(a.SaveToStream(buffer), EAbstractError);
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_THROW(a.LoadFromStream(buffer), EAbstractError);
    EXPECT_EQ(a.GetItem(1), &x);
}

// Counts come from files: a negative count or one the remaining bytes cannot
// hold is refused before allocating, and the array keeps its items.
TEST(HugeArrayTest, CorruptOrShortStreamsLeaveTheArrayAsItWas)
{
    // Literals with zero bytes pass their length, because QByteArray would otherwise stop at the
    // first zero. A count, length or value that cannot be right is corrupt; a stream that ends
    // inside a count or length is a read error. In "last string length cut off" the count 2 needs
    // at least eight bytes, four per length, and exactly eight follow: the count passes, and
    // reading fails at the second length, which has three of its four bytes.
    const struct {
        const char *name;
        const char *className;
        QByteArray bytes;
        bool corrupt; // else a read error
    } cases[] = {
        {"negative count", "THugeDoubleArray", QByteArray("\xff\xff\xff\xff", 4), true},
        {"count beyond the bytes", "THugeDoubleArray", QByteArray("\xff\xff\xff\x7f", 4) + QByteArray(64, '\0'), true},
        {"doubles one byte short", "THugeDoubleArray", Fixture("double_values.bin").chopped(1), true},
        {"integers one byte short", "THugeIntArray", Fixture("int_values.bin").chopped(1), true},
        {"Boolean byte 2", "THugeBoolArray", QByteArray("\x02\x00\x00\x00\x01\x02", 6), true},
        {"string count beyond the bytes", "THugeStringArray", QByteArray("\x00\x00\x01\x00", 4) + QByteArray(100, '\0'), true},
        {"string cut off", "THugeStringArray", Fixture("string_values.bin").chopped(1), true},
        {"last string length cut off", "THugeStringArray", QByteArray("\x02\x00\x00\x00\x01\x00\x00\x00" "a" "\x00\x00\x00", 12), false},
        {"no count", "THugeIntArray", QByteArray("\x01\x00", 2), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<THugeArray> a = CreateHugeArray(QLatin1String(c.className), 2);
        if (c.corrupt)
            EXPECT_THROW(Load(*a, c.bytes), EVexDataCorrupt);
        else
            EXPECT_THROW(Load(*a, c.bytes), EStreamError);
        EXPECT_EQ(a->Count(), 2);
    }
}

TEST(HugeArrayTest, AssignCopiesOnlyFromTheSameClass)
{
    THugeDoubleArray source = Doubles({1, 2, 3});
    THugeDoubleArray target = Doubles({9});
    target.Assign(source);
    EXPECT_EQ(Values(target), Values(source));
    THugeIntArray ints(2);
    try {
        target.Assign(ints);
        ADD_FAILURE() << "no assignment error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot assign a THugeIntArray to a THugeDoubleArray"));
    }
    // The class decides, not the kind of number: an integer array refuses a longint array just as
    // a double array refuses integers.
    THugeLongIntArray longs(2);
    EXPECT_THROW(ints.Assign(longs), EConvertError);

    THugePCharArray chars(2);
    chars.SetItem(1, "x");
    THugePCharArray copy;
    // The copy must not follow later changes of the source. Nil stays nil in an assignment, unlike
    // in a round trip through a stream.
    copy.Assign(chars);
    chars.SetItem(1, "y");
    EXPECT_STREQ(copy.GetItem(1), "x");
    EXPECT_EQ(copy.GetItem(2), nullptr);
}

TEST(HugeArrayTest, VariantAccessConvertsToTheItemType)
{
    THugeIntArray ints(1);
    ints.SetAsVariant(1, QVariant(QStringLiteral("42")));
    EXPECT_EQ(ints.GetItem(1), 42);
    EXPECT_THROW(ints.SetAsVariant(1, QVariant(QStringLiteral("x"))), EConvertError);
    THugeDoubleArray doubles(1);
    doubles.SetAsVariant(1, QVariant(7));
    EXPECT_EQ(doubles.GetAsVariant(1), QVariant(7.0));
    THugeBoolArray bools(1);
    bools.SetAsVariant(1, QVariant(1));
    EXPECT_TRUE(bools.GetItem(1));
    // An item is in order with itself, whichever value the last flag has.
    EXPECT_TRUE(bools.ItemsInOrder(1, 1, true, true));
    EXPECT_TRUE(doubles.ItemsInOrder(1, 1, true, false));
}

TEST(HugeArrayTest, AssignItemsTakesCountAndItems)
{
    THugeDoubleArray target = Doubles({9, 9, 9, 9});
    const double items[] = {1.5, 2.5};
    // The count shrinks from 4 to 2 along with the items. A negative count is refused and leaves
    // it at 2.
    target.AssignItems(items, 2);
    EXPECT_EQ(Values(target), (std::vector<double>{1.5, 2.5}));
    EXPECT_THROW(target.AssignItems(items, -1), ERangeError);
    EXPECT_EQ(target.Count(), 2);
}

// The kernel's flags of the mapping that holds Address ("hg": advised for
// transparent huge pages), from /proc/self/smaps; empty when not found.
std::string MappingFlags(const void *Address)
{
    const auto address = reinterpret_cast<std::uintptr_t>(Address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        // A mapping starts with a header such as "7f00-7f80 rw-p 0 08:01", where a space comes
        // before the first colon; in field lines such as "Rss: 4 kB" the colon comes first.
        if (range >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            inside = address >= start && address < end;
            continue;
        }
        // "VmFlags: rd wr hg" becomes " rd wr hg ": cutting eight characters keeps the leading
        // space, and the added one lets the last flag be searched for with a space on both sides.
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return {};
}

// A large store is faulted in 2 MiB at a time: the whole huge pages inside
// it are advised for transparent huge pages, however it was made.
TEST(HugeArrayTest, LargeStoresLieInTransparentHugePages)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    constexpr std::int32_t count = 3 << 20; // 24 MiB of doubles
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    THugeDoubleArray made(count);
    THugeDoubleArray assigned;
    assigned.Assign(made);
    THugeDoubleArray loaded;
    Load(loaded, Saved(made));
    THugeDoubleArray grown;
    grown.SetCount(count);
    const struct
    {
        const char *name;
        const THugeDoubleArray &array;
    } cases[] = {{"made", made}, {"assigned", assigned}, {"loaded", loaded}, {"grown", grown}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.array.Count(), count);
        const auto start = reinterpret_cast<std::uintptr_t>(c.array.Data());
        // Rounds up to the next 2 MiB boundary: 0x10010 becomes 0x200000. The piece before the
        // boundary may lie in a mapping without the flag. A store of 24 MiB holds at least eleven
        // whole huge pages wherever it starts, so the address is inside it.
        const auto *inner = reinterpret_cast<const void *>((start + hugePage - 1) & ~(hugePage - 1));
        EXPECT_NE(MappingFlags(inner).find(" hg "), std::string::npos) << MappingFlags(inner);
    }
}

} // namespace
