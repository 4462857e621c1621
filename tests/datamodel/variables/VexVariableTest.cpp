// The variable model common to every kind, exercised on the linear kind.
#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexFloat.h"

#include "settings/AppSettings.h"
#include "base/MissingMarkers.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

namespace {

class VexVariableTest : public VariableTest
{
protected:
    // The cases as file texts, "." for missing and "_" for blank.
    static QStringList Cases(const TVexFloat &v)
    {
        // Lists rows 1 to Count, so comparing the list checks the count as well. Blank is tested
        // first, which keeps it apart from the missing cases that GetFileText renders as a point.
        QStringList out;
        for (std::int32_t i = 1; i <= v.GetCount(); ++i)
            out << (v.IsBlank(i) ? QStringLiteral("_") : v.GetFileText(i));
        return out;
    }
};

TEST_F(VexVariableTest, NewVariableHoldsBlankRowsAndIsNamedAfterItsType)
{
    // Given no name, the variable takes its type name. Capacity 3 creates three rows that can be
    // read although Count is 0.
    TVexFloat v(nullptr, QString(), 3, services());
    EXPECT_EQ(v.GetName(), QStringLiteral("Linear"));
    EXPECT_EQ(v.GetTypeName(), QStringLiteral("Linear"));
    EXPECT_EQ(v.GetCount(), 0);
    EXPECT_EQ(v.GetCapacity(), 3);
    for (std::int32_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(v.IsBlank(i)) << i;
    EXPECT_TRUE(v.AllMissing());
    EXPECT_TRUE(v.GetSelected());
    EXPECT_EQ(v.GetFilterOp(), foNone);
    EXPECT_EQ(v.GetDecimals(), 3);
}

TEST_F(VexVariableTest, NewVariableTakesItsDecimalsFromTheDataEditorSetting)
{
    // Default services: the preference is read from the settings store.
    settings.store().WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TDataEditor_Deci"), 5);
    EXPECT_EQ(TVexFloat().GetDecimals(), 5);
    settings.store().DeleteKey(QStringLiteral("WindowsInfo"), QStringLiteral("TDataEditor_Deci"));
    EXPECT_EQ(TVexFloat().GetDecimals(), 3);
}

TEST_F(VexVariableTest, AppendingGrowsTheCapacityInSteps)
{
    // The append that fills the store already makes it grow: the third into capacity 3 gives 3 + 4
    // = 7, the 11th gives 11 + 16 = 27, and the 75th adds 75 / 4 = 18 in whole numbers to give 93.
    TVexFloat v(nullptr, QString(), 3, services());
    // Capacity after the n-th append: +4 below 9, +16 up to 64, then a quarter.
    const std::vector<std::pair<int, int>> steps = {{2, 3}, {3, 7}, {6, 7}, {7, 11}, {11, 27}, {27, 43},
                                                    {43, 59}, {59, 75}, {75, 93}};
    int appended = 0;
    for (const auto &[count, capacity] : steps) {
        for (; appended < count; ++appended)
            EXPECT_EQ(v.AppendFloat(appended), appended + 1);
        EXPECT_EQ(v.GetCapacity(), capacity) << "after " << count << " appends";
        EXPECT_EQ(v.GetCount(), count);
    }
    // Rows beyond Count stay blank.
    EXPECT_TRUE(v.IsBlank(93));
}

TEST_F(VexVariableTest, WritingBeyondTheGrowthStepMeetsTheRangeError)
{
    TVexFloat v(nullptr, QString(), 3, services());
    try {
        // This write grows the store by a single step, 3 + 4 = 7, which still does not reach row
        // 9. The message therefore names the grown limit 7, not the original 3.
        v.SetRawValue(9, 1);
        FAIL() << "no error";
    } catch (const ERangeError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Double hugearray index out of range (index is 9, max is 7)"));
    }
    EXPECT_EQ(v.GetCount(), 0);
}

TEST_F(VexVariableTest, ResizeMakesNewRowsBlankOrMissing)
{
    TVexFloat v(nullptr, QString(), 6, services());
    FillValues(v, {1, 2});
    // A second argument of -1 leaves Count alone, so the four new rows are spare ones and blank.
    v.Resize(10, -1);
    EXPECT_EQ(v.GetCapacity(), 10);
    EXPECT_EQ(v.GetCount(), 2);
    for (std::int32_t i = 7; i <= 10; ++i)
        EXPECT_TRUE(v.IsBlank(i)) << i;

    TVexFloat w(nullptr, QString(), 6, services());
    FillValues(w, {1, 2});
    w.SetBlank(4);
    w.Values().SetItem(5, 55); // a row beyond Count that holds something
    // A count of 10 turns the old spare rows into cases with what they hold: rows 3, 4 and 6 stay
    // blank and row 5 shows its 55. The newly made rows 7 to 10 become missing instead.
    w.Resize(10, 10);
    EXPECT_EQ(w.GetCapacity(), 10);
    EXPECT_EQ(w.GetCount(), 10);
    EXPECT_EQ(Cases(w), QStringList({"1.000", "2.000", "_", "_", "55.000", "_", ".", ".", ".", "."}));
}

TEST_F(VexVariableTest, ShrinkingTheCapacityDropsCases)
{
    TVexFloat v(nullptr, QString(), 6, services());
    FillValues(v, {1, 2, 3, 4});
    v.SetCapacity(2);
    EXPECT_EQ(v.GetCount(), 2);
    EXPECT_EQ(Cases(v), QStringList({"1.000", "2.000"}));
    // A count of 3 does not fit a capacity of 2, and the store is not enlarged to suit it.
    EXPECT_THROW(v.Resize(2, 3), ERangeError);
}

TEST_F(VexVariableTest, InsertRowsOpensMissingCases)
{
    TVexFloat v(nullptr, QString(), 2, services());
    FillValues(v, {1, 2});
    // Three missing rows open in front of row 2, so the old case 2 moves to row 5, past the
    // capacity the variable was made with.
    v.InsertRows(2, 3);
    EXPECT_EQ(v.GetCount(), 5);
    EXPECT_EQ(Cases(v), QStringList({"1.000", ".", ".", ".", "2.000"}));
    // After the last case.
    v.InsertRows(6, 1);
    EXPECT_EQ(v.GetCount(), 6);
    EXPECT_TRUE(v.IsMissing(6));
    // At the end of the store, beyond Count: like any write there, Count
    // reaches the rows written.
    const std::int32_t capacity = v.GetCapacity();
    // Count is 6 here, so a capacity above 7 ensures spare rows between the last case and the end
    // of the store. Without them the next insertion would merely repeat the one after the last
    // case.
    ASSERT_GT(capacity, 7);
    v.InsertRows(capacity + 1, 1);
    EXPECT_EQ(v.GetCount(), capacity + 1);
    EXPECT_TRUE(v.IsMissing(capacity + 1));
    EXPECT_TRUE(v.IsMissing(capacity));
    EXPECT_EQ(v.GetCapacity(), capacity + 1);
    // Beyond it: nothing.
    v.InsertRows(capacity + 3, 1);
    // The constant still holds the capacity before the growth. The store now ends at capacity + 1,
    // so inserting at capacity + 3 would leave a gap, and the call changes nothing and raises
    // nothing.
    EXPECT_EQ(v.GetCount(), capacity + 1);
    EXPECT_EQ(v.GetCapacity(), capacity + 1);
}

TEST_F(VexVariableTest, DeleteRowsTakesOnlyTheCasesThatFollow)
{
    TVexFloat v(nullptr, QString(), 8, services());
    FillValues(v, {1, 2, 3, 4, 5});
    v.DeleteRows(2, 2);
    EXPECT_EQ(Cases(v), QStringList({"1.000", "4.000", "5.000"}));
    // The number of rows is cut to what follows, so asking for 100 removes the last case. Spare
    // rows go as well: the capacity ends at 2, down from 8.
    v.DeleteRows(3, 100);
    EXPECT_EQ(Cases(v), QStringList({"1.000", "4.000"}));
    EXPECT_EQ(v.GetCapacity(), 2);
    v.DeleteRows(5, 1);
    EXPECT_EQ(v.GetCount(), 2);
}

TEST_F(VexVariableTest, DeleteMissingRowsKeepsTheValuesInOrder)
{
    TVexFloat v(nullptr, QString(), 8, services());
    // Some gaps stand side by side, so a removal that skipped a row after each deletion would
    // leave one behind. Blank cases go along with missing ones.
    FillValues(v, {std::nullopt, 1, std::nullopt, BlankValue, 2, BlankValue, std::nullopt, 3, std::nullopt});
    v.DeleteMissingRows();
    EXPECT_EQ(Cases(v), QStringList({"1.000", "2.000", "3.000"}));
    EXPECT_EQ(v.GetCapacity(), 3);
}

TEST_F(VexVariableTest, ClearAllAndClearValueStoreMissing)
{
    TVexFloat v(nullptr, QString(), 4, services());
    FillValues(v, {1, BlankValue, 3});
    v.ClearValue(1);
    EXPECT_TRUE(v.IsMissing(1));
    // Clearing empties the cases without removing them: Count stays 3, and the blank case 2
    // becomes missing too.
    v.ClearAll();
    EXPECT_EQ(Cases(v), QStringList({".", ".", "."}));
    EXPECT_TRUE(v.AllMissing());
}

TEST_F(VexVariableTest, AllMissingFollowsEveryWrite)
{
    TVexFloat v(nullptr, QString(), 4, services());
    // Blank cases count as missing here, in contrast to HasMissing. The answer has to follow
    // writes in both directions, off with the number in row 2 and on again when that row is
    // cleared.
    FillValues(v, {std::nullopt, BlankValue});
    EXPECT_TRUE(v.AllMissing());
    v.SetRawValue(2, 7);
    EXPECT_FALSE(v.AllMissing());
    v.SetMissing(2);
    EXPECT_TRUE(v.AllMissing());
}

TEST_F(VexVariableTest, MissingStatesAndTheLastDataRow)
{
    TVexFloat v(nullptr, QString(), 8, services());
    FillValues(v, {BlankValue, 4, BlankValue, BlankValue});
    EXPECT_EQ(v.LastDataRow(), 2);
    EXPECT_FALSE(v.HasMissing()); // blank cases do not count
    // MissingInt held as a double is a second marker for missing beside MissingValue, so this
    // direct write to the store turns the row from blank to missing without SetMissing.
    v.Values().SetItem(3, double(MissingInt));
    EXPECT_TRUE(v.IsMissing(3));
    EXPECT_TRUE(v.HasMissing());
    EXPECT_TRUE(v.IsMissingOrBlank(1));
    TVexFloat empty(nullptr, QString(), 2, services());
    EXPECT_EQ(empty.LastDataRow(), 0);
}

TEST_F(VexVariableTest, NameIsCleanedAlikeWhenSetAndWhenCreated)
{
    // Each character is replaced by one other, so the length is kept: a double quote becomes a
    // single one, and carriage return, line feed and tab become a space apiece, which is why two
    // spaces part the lines.
    const struct
    {
        const char *raw;
        const char *clean;
    } cases[] = {
        {"say \"hi\"", "say 'hi'"},
        {"two\r\nlines", "two  lines"},
        {"tab\there", "tab here"},
        {"plain", "plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        TVexFloat v(nullptr, QStringLiteral("x"), 0, services());
        v.SetName(QString::fromLatin1(c.raw));
        EXPECT_EQ(v.GetName(), QString::fromLatin1(c.clean));
        // Made with the name: the same cleaning, so the names line of a data
        // file never breaks.
        TVexFloat created(nullptr, QString::fromLatin1(c.raw), 0, services());
        EXPECT_EQ(created.GetName(), QString::fromLatin1(c.clean));
    }
}

TEST_F(VexVariableTest, BooleanAndDateAccessRaiseTheInvalidAccessError)
{
    TVexFloat v(nullptr, QStringLiteral("Height"), 2, services());
    FillValues(v, {1});
    try {
        v.GetAsBoolean(1);
        FAIL() << "no error";
    } catch (const EVexInvalidVarAccess &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("An invalid attempt was made to access the variable 'Height' as a boolean variable"));
    }
    EXPECT_THROW(v.SetAsBoolean(1, true), EVexInvalidVarAccess);
    try {
        v.GetAsDateTime(1);
        FAIL() << "no error";
    } catch (const EVexInvalidVarAccess &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("An invalid attempt was made to access the variable 'Height' as a date/time variable"));
    }
}

TEST_F(VexVariableTest, EmptyTokenIsAnEndOfFile)
{
    TVexFloat v(nullptr, QString(), 2, services());
    try {
        v.SetFileText(1, QString());
        FAIL() << "no error";
    } catch (const EErrorReadingVexFile &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unexpected end of file encountered"));
    }
    EXPECT_EQ(v.GetCount(), 0);
}

TEST_F(VexVariableTest, IndexIsTheLastPositionInTheOwner)
{
    TListOwner owner;
    TVexFloat a(&owner, QStringLiteral("a"), 0, services());
    TVexFloat b(&owner, QStringLiteral("b"), 0, services());
    TVexFloat alone(nullptr, QStringLiteral("c"), 0, services());
    // Variable a is listed at positions 1 and 3, and the later one wins. The index follows the
    // list as it changes: once the list is replaced below, a still has its owner but is not
    // listed, which gives -1 just as having no owner does.
    owner.Variables = {&a, &b, &a};
    EXPECT_EQ(a.GetIndex(), 3);
    EXPECT_EQ(b.GetIndex(), 2);
    EXPECT_EQ(alone.GetIndex(), -1);
    owner.Variables = {&b};
    EXPECT_EQ(a.GetIndex(), -1);
}

TEST_F(VexVariableTest, ServicesComeFromTheVariableThenItsOwner)
{
    class TServingOwner final : public TVexVariableOwner
    {
    public:
        const TVariableServices *served = nullptr;
        int VariableCount() const override { return 0; }
        TVexVariable *VariableAt(int) const override { return nullptr; }
        const TVariableServices *VariableServices() const override { return served; }
    };
    // These services write a decimal comma, which makes their use visible in the text. Declared
    // ahead of the owner and the variables that point to them, they outlive both.
    TPinnedServices comma(PinnedFormats::CommaDecimal());
    TServingOwner owner;
    owner.served = comma.get();
    TVexFloat v(&owner, QString(), 1, nullptr);
    FillValues(v, {1.5});
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("1,500"));
    v.SetServices(services());
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("1.500"));

    // Neither: the installed services, then the program's defaults.
    TVexFloat alone(nullptr, QString(), 1, nullptr);
    FillValues(alone, {1.5});
    // The installed services outlast this test but the local comma does not, so the previous
    // pointer must be put back. The check in between is an EXPECT, which lets the test go on to do
    // so; a failed ASSERT would return first.
    const TVariableServices *previous = InstallVariableServices(comma.get());
    EXPECT_EQ(alone.GetAsString(1), QStringLiteral("1,500"));
    InstallVariableServices(previous);
    EXPECT_EQ(&alone.Services(), &DefaultVariableServices());
}

TEST_F(VexVariableTest, SortWithIndexIsStableAndCarriesThePermutation)
{
    TVexFloat v(nullptr, QString(), 4, services());
    FillValues(v, {3, 1, 3, 2});
    // The range is given in rows from 1, but the permutation holds the former positions from 0:
    // the smallest value stood in row 2, so the first entry is 1.
    THugeLongIntArray perm(4);
    v.SortWithIndex(&perm, 1, 4, true);
    EXPECT_EQ(Cases(v), QStringList({"1.000", "2.000", "3.000", "3.000"}));
    EXPECT_EQ(std::vector<std::int32_t>(perm.Data(), perm.Data() + 4), (std::vector<std::int32_t>{1, 3, 0, 2}));

    TVexFloat w(nullptr, QString(), 4, services());
    FillValues(w, {3, 1, 3, 2});
    // The array still holds the first sort's result, and the expected order shows that it is
    // filled afresh. The two 3s keep their order when descending too, 0 before 2; reversing the
    // ascending sort would give 2 before 0.
    w.SortWithIndex(&perm, 1, 4, false);
    EXPECT_EQ(Cases(w), QStringList({"3.000", "3.000", "2.000", "1.000"}));
    EXPECT_EQ(std::vector<std::int32_t>(perm.Data(), perm.Data() + 4), (std::vector<std::int32_t>{0, 2, 3, 1}));
}

TEST_F(VexVariableTest, SortValuesSortsTheCasesOnly)
{
    TVexFloat v(nullptr, QString(), 8, services());
    FillValues(v, {5, std::nullopt, 1, BlankValue, -2});
    v.SortValues();
    // Missing (3.4e38) sorts after blank (1.7e38); the rows beyond Count stay blank.
    EXPECT_EQ(Cases(v), QStringList({"-2.000", "1.000", "5.000", "_", "."}));
    // Had the sort run over all 8 rows, the three spare blanks would have come before the missing
    // case, leaving a blank in row 5 and the missing value in row 8.
    for (std::int32_t i = 6; i <= 8; ++i)
        EXPECT_TRUE(v.IsBlank(i));
}

TEST_F(VexVariableTest, MaxTextLength)
{
    TVexFloat v(nullptr, QString(), 4, services());
    EXPECT_EQ(v.GetMaxTextLength(), 0);
    FillValues(v, {1, -123.5, std::nullopt});
    EXPECT_EQ(v.GetMaxTextLength(), 8); // "-123.500"
}

TEST_F(VexVariableTest, AssignedCopyKeepsDecimalsAndSelection)
{
    // Made while the editor showed 5 decimals, the source keeps them; a copy
    // made later (a row insertion copies every variable) must not fall back to
    // the editor's current setting, or the next save rounds the values away.
    TVexFloat source(nullptr, QStringLiteral("Depth"), 2, services());
    FillValues(source, {1.23456, 2.5});
    source.SetDecimals(5);
    source.SetSelected(false);
    source.SetFilterOp(foGreater);
    source.SetFilterValueRaw(2);

    TVexFloat copy(nullptr, QString(), 0, services());
    // The copy has to start with other decimals than the source, or finding 5 after Assign would
    // prove nothing.
    ASSERT_EQ(copy.GetDecimals(), 3);
    copy.Assign(source);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Depth"));
    EXPECT_EQ(copy.GetDecimals(), 5);
    EXPECT_FALSE(copy.GetSelected());
    EXPECT_EQ(copy.GetFilterOp(), foGreater);
    EXPECT_EQ(copy.GetFilterValueRaw(), 2);
    EXPECT_EQ(copy.GetFileText(1), QStringLiteral("1.23456"));

    // Another class keeps its own selection, but still the decimals.
    TVexAngles angles(nullptr, QString(), 0, services());
    angles.Assign(source);
    EXPECT_TRUE(angles.GetSelected());
    EXPECT_EQ(angles.GetDecimals(), 5);
}

TEST_F(VexVariableTest, StreamRoundTripRestoresTheVariable)
{
    TVexFloat v(nullptr, QStringLiteral("Wind"), 5, services());
    FillValues(v, {1.5, std::nullopt, BlankValue, -4});
    v.SetDecimals(2);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        v.SaveToStream(buffer);
    }
    // Name, count, type, decimals, then the store of 5 doubles.
    EXPECT_EQ(bytes.size(), 4 + 4 + 4 + 1 + 4 + 4 + 5 * 8);

    // Starts with another name, count, capacity and decimals, so each of them must come from the
    // stream. The whole store is saved, spare row included, hence capacity 5 with 4 cases.
    TVexFloat w(nullptr, QString(), 0, services());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    w.LoadFromStream(buffer);
    EXPECT_EQ(w.GetName(), QStringLiteral("Wind"));
    EXPECT_EQ(w.GetCount(), 4);
    EXPECT_EQ(w.GetCapacity(), 5);
    EXPECT_EQ(w.GetDecimals(), 2);
    EXPECT_EQ(Cases(w), QStringList({"1.50", ".", "_", "-4.00"}));
}

TEST_F(VexVariableTest, CorruptStreamLeavesTheVariableAsItWas)
{
    TVexFloat v(nullptr, QStringLiteral("Wind"), 3, services());
    FillValues(v, {1, 2, 3});
    QByteArray good;
    {
        QBuffer buffer(&good);
        buffer.open(QIODevice::WriteOnly);
        v.SaveToStream(buffer);
    }
    // Works on a fresh copy and overwrites as many bytes as it inserts, so the stream keeps its
    // length and one field alone is wrong.
    auto patched = [&](int offset, QByteArray bytes) {
        QByteArray b = good;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    // The name takes a 4-byte length and the 4 letters of Wind, which puts the count at 8 and the
    // type at 12. After one type byte and 4 bytes of decimals, the store's own count is at
    // typeOffset + 5 = 17.
    const int countOffset = 4 + 4;
    const int typeOffset = countOffset + 4;
    // The patches state their lengths because some contain zero bytes, where a QByteArray made
    // from the bare literal would stop.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 3)},
        {"count beyond the store", patched(countOffset, QByteArray("\x09\x00\x00\x00", 4))},
        {"negative count", patched(countOffset, QByteArray("\xff\xff\xff\xff", 4))},
        {"other type code", patched(typeOffset, QByteArray("\x01", 1))},
        {"store count beyond the bytes", patched(typeOffset + 5, QByteArray("\xff\xff\x00\x00", 4))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Differs from the stream in name, count, capacity and value, so a load that changed the
        // target before finding the damage would fail one of the checks.
        TVexFloat target(nullptr, QStringLiteral("Kept"), 2, services());
        FillValues(target, {7});
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(target.LoadFromStream(buffer), EVexError);
        EXPECT_EQ(target.GetName(), QStringLiteral("Kept"));
        EXPECT_EQ(target.GetCount(), 1);
        EXPECT_EQ(target.GetCapacity(), 2);
        EXPECT_EQ(target.GetRawValue(1), 7);
    }
}

} // namespace
