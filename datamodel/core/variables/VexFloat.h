#pragma once

#include "variables/VexVariable.h"

#include "storage/HugeArray.h"

#include <vector>

// The numeric variable: the kind "Linear", and the base of the circular kinds
// and of dates. One double per case. When Scaled, the user's units are the
// stored value divided by ScaleFactor (proportions and percentages store
// angles); missing and blank cases are never scaled.
class TVexFloat : public TVexVariable
{
public:
    explicit TVexFloat(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                       const TVariableServices *Services = nullptr);

    const char *ClassName() const override { return "TVexFloat"; }

    void Assign(const TVexVariable &Source) override;
    THugeArray &GetData() override { return m_values; }
    const THugeArray &GetData() const override { return m_values; }
    THugeDoubleArray &Values() { return m_values; }
    const THugeDoubleArray &Values() const { return m_values; }

    void SetMissing(std::int32_t I) override;
    void SetBlank(std::int32_t I) override;
    bool IsMissing(std::int32_t I) const override;
    bool IsBlank(std::int32_t I) const override;
    bool IsFilteredOut(std::int32_t I) const override;
    QString GetFileText(std::int32_t I) const override;
    void SetFileText(std::int32_t I, const QString &Token) override;
    double GetAsFloat(std::int32_t I) const override;
    void SetAsFloat(std::int32_t I, double Value) override;
    // The value rounded half to even; a missing or blank case has no integer
    // form (EMathError "Invalid floating point operation").
    std::int32_t GetAsInteger(std::int32_t I) const override;
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetAsString(std::int32_t I) const override;
    void SetAsString(std::int32_t I, const QString &Text) override;
    TVexVariant GetAsVariant(std::int32_t I) const override;
    void SetAsVariant(std::int32_t I, const TVexVariant &Value) override;
    TVexVariant GetFilterValue() const override;
    void SetFilterValue(const TVexVariant &Value) override;
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    QString GetFilterValueText() const override;
    // Stored unscaled as case Count + 1.
    std::int32_t AppendFloat(double Value) override;
    std::int32_t AppendInteger(std::int32_t Value) override;
    // Read as by SetAsString, as case Count + 1.
    std::int32_t AppendString(const QString &Text) override;
    void SortValues() override;

    // The stored double of case I, unscaled.
    virtual double GetRawValue(std::int32_t I) const;
    // Stores a double at case I, growing the capacity once when I is at or
    // above it; a case beyond Count raises Count to I, and the blank rows
    // between become missing.
    virtual void SetRawValue(std::int32_t I, double Value);
    // The kind's own rule for a stored double, markers included: what
    // SetRawValue stores, and so what the binary stream must take back.
    // Numbers and date serials: any double.
    virtual bool IsValidRawValue(double Value) const;
    // Arithmetic mean of the stored values that are neither missing nor
    // blank; NotComputedValue when there are none.
    virtual double GetMean() const;
    // Sample standard deviation (divisor n - 1); NotComputedValue for fewer than 2 values.
    virtual double GetStdDev() const;
    // Transforms the values in place (Linear variables; angle and axial
    // variables take radians to degrees only): 1 radians to degrees, 2 log
    // base 10, 3 log base e, 4 standardize, 5 square root; AddOne takes the
    // logarithm of x + 1. A check that fails shows its message and changes nothing.
    virtual void Transform(int Kind, bool AddOne);

    double GetFilterValueRaw() const { return m_filterValue; }
    void SetFilterValueRaw(double Value) { m_filterValue = Value; }

    // The numeric variable paired with this one as the length of a vector,
    // by its index in the owner (0 for none).
    std::int32_t GetPairIndex() const { return m_pairIndex; }
    void SetPairIndex(std::int32_t Index) { m_pairIndex = Index; }
    void SetPairedVariable(const TVexVariable *Variable);
    // Nil without a pair; EInvalidCast when the owner holds no numeric variable there.
    TVexFloat *GetPairedVariable() const;

    // Running mean and sum of squared deviations over the values that are
    // neither missing nor blank (Welford 1962); stores the mean and the
    // sample standard deviation, NotComputedValue where they do not exist.
    // Returns the number of values.
    std::int32_t ComputeMeanSD();
    double GetMeanCache() const { return m_meanCache; }
    double GetSDCache() const { return m_sdCache; }
    // Over stored values that are neither missing nor blank: the largest
    // (-3.4e38 for none), the smallest (3.4e38 for none), the sum (0).
    double GetMaxValue() const;
    double GetMinValue() const;
    double GetSum() const;
    // Each distinct stored value once, ascending.
    std::vector<double> GetDistinctValues() const;

    bool IsScaled() const { return m_scaled; }
    double GetScaleFactor() const { return m_scaleFactor; }
    // The largest valid value in the user's units.
    double GetRangeMax() const { return m_rangeMax; }

protected:
    TVexFloat(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
              const TVariableServices *Services);

    void StoreMissingMarker(std::int32_t I) override;
    void SetScaling(double ScaleFactor, double RangeMax);
    void SetRangeMax(double RangeMax) { m_rangeMax = RangeMax; }
    // A stored double in the user's units (markers unchanged).
    double Unscaled(double Stored) const;
    // Reads a data-file number: the first "," taken as ".", the number in the
    // "." notation, scaled; EConvertError for a token that is no number.
    double ReadFileNumber(const QString &Token) const;
    // Text read as ReadFileNumber reads it gives exactly Stored.
    bool FileTextReadsBack(const QString &Text, double Stored) const;
    // Takes over the values of another numeric variable whole, capacity and Count.
    void CopyValues(const TVexFloat &Source);

private:
    // Mean and sample SD of the values; NotComputedValue where undefined.
    std::int32_t MeanAndSD(double &Mean, double &SD) const;
    bool RadiansToDegrees();
    bool Logarithm(bool Natural, bool AddOne);
    bool Standardize();
    bool SquareRoot();
    // The first negative value, in case order; 0 when there is none.
    std::int32_t FirstNegativeCase() const;

    THugeDoubleArray m_values;
    std::int32_t m_pairIndex = 0;
    // Compared with the stored (unscaled) values.
    double m_filterValue = 0;
    bool m_scaled = false;
    double m_meanCache = 0;
    double m_sdCache = 0;
    double m_scaleFactor = 1;
    double m_rangeMax = 1.7e308;
};

// The text forms of numbers the variables share.
namespace VariableText {
// "." as decimal separator whatever the locale: the form of data files.
const FormatSettings &FileFormats();
// Fixed notation with Decimals decimals and at most 15 significant digits
// (the general form when the integer part alone has more).
QString FixedPrecision15(double Value, int Decimals, const FormatSettings &fs);
} // namespace VariableText
