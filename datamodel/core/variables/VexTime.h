#pragma once

#include "variables/VexCircular.h"

// Times of day, stored as angles (the day fraction x 360), shown in the long
// time format and written in data files as "hh:mm:ss".
class TVexTime : public TVexCircular
{
public:
    explicit TVexTime(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                      const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexTime"; }

    void Assign(const TVexVariable &Source) override;
    QString GetFileText(std::int32_t I) const override;
    void SetFileText(std::int32_t I, const QString &Token) override;
    QString GetAsString(std::int32_t I) const override;
    void SetAsString(std::int32_t I, const QString &Text) override;
    QString GetFilterValueText() const override;
    QString GetCellText(std::int32_t I) const override;
    // The long time format, without its seconds when the data editor hides them.
    QString GetDisplayText(std::int32_t I) const override;

private:
    // The stored angle in the given time format.
    QString TimeText(double Angle, const QString &Format) const;
};
