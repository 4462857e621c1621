#pragma once

#include "variables/TimeZoneCarrier.h"
#include "variables/VexCircular.h"

// Calendar dates analysed by the phase of the moon: each case is a date
// serial (days since 1899-12-30), shown and written as a date, whose angle is
// the moon's phase on that day in the variable's time zone (0 new moon, 180
// full moon).
class TVexLunar : public TVexCircular, public TTimeZoneCarrier
{
public:
    // The time zone is the owner's lunar time zone, or, when the owner gives
    // none, the user's time-zone preference.
    explicit TVexLunar(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                       const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexLunar"; }

    void Assign(const TVexVariable &Source) override;
    // Stores a serial as it is: no angle check.
    void SetRawValue(std::int32_t I, double Value) override;
    // Any double, as SetRawValue stores it.
    bool IsValidRawValue(double Value) const override;
    // The phase angle in [0, 360) of the stored date; markers for missing
    // and blank cases.
    double GetAngle(std::int32_t I) const override;
    double GetAsDateTime(std::int32_t I) const override;
    // Stores D as any write does (the store grows, Count follows); a serial
    // that is no valid date-time stores missing.
    void SetAsDateTime(std::int32_t I, double Value) override;
    // "yyyy-mm-dd"; "." for missing and blank.
    QString GetFileText(std::int32_t I) const override;
    // EConvertError for a token that is no ISO date.
    void SetFileText(std::int32_t I, const QString &Token) override;
    QString GetAsString(std::int32_t I) const override;
    // A typed date; an empty or unreadable text stores missing.
    void SetAsString(std::int32_t I, const QString &Text) override;
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    // The short date of the filter value; EConvertError when it is no date.
    QString GetFilterValueText() const override;
    // The circular record, then the time zone (32-bit, minutes).
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;

    // Minutes east of UTC.
    std::int32_t GetTimeZone() const override { return m_timeZone; }
    void SetTimeZone(std::int32_t Minutes) { m_timeZone = Minutes; }

private:
    std::int32_t m_timeZone = 0;
};
