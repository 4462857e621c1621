#pragma once

#include "variables/VexCircular.h"

// Weekdays and months: each case is stored as the centre angle of its
// sector (n x 360/7 - 360/14 for weekday n from Monday, 30 m - 15 for month
// m), so that GetAngle is the stored value. Users see and type names and
// numbers; data files hold the numbers.
class TVexDOW : public TVexCircular
{
public:
    explicit TVexDOW(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                     const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexDOW"; }

    void Assign(const TVexVariable &Source) override;
    // The weekday number 1..7; "." for missing and blank.
    QString GetFileText(std::int32_t I) const override;
    // A weekday number; EConvertError for a token that is no integer or lies outside 1..7.
    void SetFileText(std::int32_t I, const QString &Token) override;
    // The long day name.
    QString GetAsString(std::int32_t I) const override;
    // A weekday number 1..7, else the beginning of a short or long day name
    // (case ignored); anything else stores missing.
    void SetAsString(std::int32_t I, const QString &Text) override;
    // The weekday 1..7; MissingInt or BlankInt for missing and blank cases.
    std::int32_t GetAsInteger(std::int32_t I) const override;
    // EConvertError for a number outside 1..7.
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    // The day name of the filter angle.
    QString GetFilterValueText() const override;
};

class TVexMOY : public TVexCircular
{
public:
    explicit TVexMOY(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                     const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexMOY"; }

    void Assign(const TVexVariable &Source) override;
    // The month number 1..12; "." for missing and blank.
    QString GetFileText(std::int32_t I) const override;
    void SetFileText(std::int32_t I, const QString &Token) override;
    // The long month name.
    QString GetAsString(std::int32_t I) const override;
    // A month number 1..12, else the beginning of a short or long month name;
    // anything else stores missing.
    void SetAsString(std::int32_t I, const QString &Text) override;
    std::int32_t GetAsInteger(std::int32_t I) const override;
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    QString GetFilterValueText() const override;
};
