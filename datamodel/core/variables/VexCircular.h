#pragma once

#include "base/MissingMarkers.h"
#include "values/NumberText.h"
#include "variables/VexFloat.h"

// Every kind of circular data: a numeric variable whose values are angles in
// degrees, 0 to 360 (both valid), with a grouping: the width of the classes
// the data were recorded in (0 = not grouped), which the statistics correct
// for, and whether that grouping has been confirmed (by the user, the data
// file or the kind itself).
class TVexCircular : public TVexFloat
{
public:
    void Assign(const TVexVariable &Source) override;
    // Refuses an angle outside 0..360 that is no marker: EConvertError "An
    // invalid angle (%g) was encountered in procedure SetDat", nothing stored.
    void SetRawValue(std::int32_t I, double Value) override;
    // An angle 0..360 or a marker (IsInvalidAngle).
    bool IsValidRawValue(double Value) const override;
    // The day fraction of the stored angle (a time of day).
    double GetAsDateTime(std::int32_t I) const override;
    void SetAsDateTime(std::int32_t I, double Value) override;
    // A number within the kind's range as typed (0..360, a proportion 0..1, a
    // percentage 0..100), scaled; anything else stores missing.
    void SetAsString(std::int32_t I, const QString &Text) override;
    // Circular values have no arithmetic mean: NotComputedValue.
    double GetMean() const override;
    double GetStdDev() const override;
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;

    // Case I as an angle in degrees; missing and blank give their markers.
    virtual double GetAngle(std::int32_t I) const;
    virtual double GetGroupWidth() const;
    bool IsGrouped() const { return GetGroupWidth() != 0; }
    // The classes of the circle (or half circle for axial data) at the group
    // width, rounded half to even; 0 when not grouped.
    virtual std::int32_t GetNumberOfGroups() const;
    // Adopts EstimateGroupWidth (unconfirmed) when the grouping is neither set
    // nor confirmed; true when a width was adopted.
    virtual bool DetectGrouping();
    // A width that fits the data, or 0: the smallest gap between the sorted
    // distinct values when every gap is a multiple of it and it is at least
    // 10 degrees, from at most MaxDistinctForGrouping distinct values.
    virtual double EstimateGroupWidth() const;

    bool IsAxial() const { return m_axial; }
    void SetGroupWidth(double Width) { m_groupWidth = Width; }
    bool GetGroupingConfirmed() const { return m_groupingConfirmed; }
    void SetGroupingConfirmed(bool Flag) { m_groupingConfirmed = Flag; }

    // False for the markers (within SameDouble); otherwise true for a value
    // above 360 or not at least 0.
    static bool IsInvalidAngle(double Value);
    // No case that is neither missing nor blank lies above 180 degrees.
    bool AllWithinHalfCircle() const;
    // Some two consecutive cases, both with values, differ by an amount that
    // is not a whole multiple of Width (-1: the own group width). False for a
    // width of 0 or fewer than 2 cases.
    bool HasGroupWidthMisfit(double Width) const;

protected:
    TVexCircular(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                 const TVariableServices *Services);

    void SetAxial(bool Axial) { m_axial = Axial; }
    // Takes an angle read from another variable: -180..0 turned into
    // 0..360; false (and missing stored) for anything outside -180..360.
    bool StoreForeignAngle(std::int32_t I, double Value);
    // Stores Angle at case I and returns true; the missing marker (a
    // conversion that found nothing) stores missing and returns false.
    bool StoreAngleOrMissing(std::int32_t I, double Angle);
    // Keeps a group width computed from the cases (the compass's), so that
    // the stream carries it.
    void KeepGroupWidth(double Width) const { m_groupWidth = Width; }

    // The unit number (weekday, month, compass point) of case I by
    // AngleToNumber, or MissingInt / BlankInt for a case without a value.
    template <typename AngleToNumber>
    std::int32_t UnitNumberAt(std::int32_t I, AngleToNumber angleToNumber) const
    {
        if (IsMissing(I))
            return MissingInt;
        if (IsBlank(I))
            return BlankInt;
        return angleToNumber(GetRawValue(I));
    }
    // "." for a case without a value, else its unit number (GetAsInteger).
    QString UnitNumberFileText(std::int32_t I) const;
    // Reads a unit-number file token: "." stores missing, a number is turned
    // into its angle by NumberToAngle.
    template <typename NumberToAngle>
    void SetUnitNumberFileText(std::int32_t I, const QString &Token, NumberToAngle numberToAngle)
    {
        CheckToken(Token);
        if (Token == QLatin1String("."))
            SetMissing(I);
        else
            SetRawValue(I, numberToAngle(StrToInt(Token)));
    }

    // As ConvertCases, with a case whose conversion raises EConvertError (a
    // number that names no day, week or month) stored as missing and counted
    // as failed, so that one such case never leaves the conversion half done.
    template <typename Convert>
    int ConvertCasesOrMissing(const TVexVariable &Source, Convert convert);

    // The stream record of a circular kind: the variable's, then the group width.
    struct TCircularRecord
    {
        TStreamRecord Base;
        double GroupWidth = 0;
    };
    TCircularRecord ReadCircularRecord(QIODevice &Stream) const;
    void ApplyCircularRecord(TCircularRecord &Record);

private:
    bool m_axial = false;
    mutable double m_groupWidth = 0;
    bool m_groupingConfirmed = false;
};

template <typename Convert>
int TVexCircular::ConvertCasesOrMissing(const TVexVariable &Source, Convert convert)
{
    return ConvertCases(Source, [&](std::int32_t i) {
        try {
            return convert(i);
        } catch (const EConvertError &) {
            SetMissing(i);
            return false;
        }
    });
}
