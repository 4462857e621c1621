#pragma once

#include "variables/VexCircular.h"

#include <cstdint>

// Weeks and days of the year: each case is stored as its number (weeks
// 0..53, days 0..366) and becomes an angle only when asked, for a year of
// 52 or 53 weeks, 365 or 366 days: the long year when some case holds its
// last number exactly.
class TVexYearNumbers : public TVexCircular
{
public:
    // Missing (also a stored MissingInt) and blank cases give their markers.
    double GetRawValue(std::int32_t I) const override;
    // Refuses a number outside the kind's range that is no marker:
    // EConvertError "An invalid Week Of Year (%g) was encountered in
    // procedure SetDat" (or "Day of Year"), nothing stored. No angle check.
    void SetRawValue(std::int32_t I, double Value) override;
    // A number 0..the last number (a day of the year up to 366, a week up
    // to 53) or a marker.
    bool IsValidRawValue(double Value) const override;
    // The number as stored (a whole number without decimals); "." for
    // missing and blank.
    QString GetFileText(std::int32_t I) const override;
    // The number rounded.
    QString GetAsString(std::int32_t I) const override;
    // An empty text, a text that is no integer and an integer outside the
    // kind's range store missing; the case is written as any write is (the
    // store grows, Count follows).
    void SetAsString(std::int32_t I, const QString &Text) override;
    // The number rounded; MissingInt or BlankInt for missing and blank cases.
    std::int32_t GetAsInteger(std::int32_t I) const override;
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    // The filter value rounded.
    QString GetFilterValueText() const override;
    double GetAngle(std::int32_t I) const override;

    // 53 (366) when some case 1..Count holds exactly 53 (366), else 52 (365).
    int GetUnitsInYear() const;
    // The largest number a case may hold: 53 or 366.
    int GetLastNumber() const { return m_lastNumber; }

protected:
    TVexYearNumbers(TVexVarType Type, int LastNumber, const QString &RangeName, TVexVariableOwner *Owner,
                    const QString &Name, std::int32_t Capacity, const TVariableServices *Services);

    // The angle of number N in a year of Units units.
    virtual double NumberToAngle(int N, int Units) const = 0;
    // Stores a number from another variable, or missing (returning false)
    // when it is no number or lies outside the range; not rounded.
    bool StoreForeignNumber(std::int32_t I, double Value);

private:
    int m_lastNumber;
    QString m_rangeName;
    // GetUnitsInYear, kept until the cases change: GetAngle asks for it at
    // every case.
    mutable std::uint64_t m_unitsStamp = 0;
    mutable std::int32_t m_unitsCount = -1;
    mutable int m_units = 0;
};

class TVexWOY : public TVexYearNumbers
{
public:
    explicit TVexWOY(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                     const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexWOY"; }
    void Assign(const TVexVariable &Source) override;
    int GetWeeksInYear() const { return GetUnitsInYear(); }

protected:
    double NumberToAngle(int N, int Units) const override;
};

class TVexDOY : public TVexYearNumbers
{
public:
    explicit TVexDOY(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                     const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexDOY"; }
    void Assign(const TVexVariable &Source) override;
    int GetDaysInYear() const { return GetUnitsInYear(); }

protected:
    double NumberToAngle(int N, int Units) const override;
};
