#pragma once

#include "variables/VexCircular.h"

class TVexCompassObj;

// Compass directions: angles, shown as the abbreviation of the nearest of
// the 16 compass points (the program's compass, with its user-set
// abbreviations). A name typed or taken from a text stores the point's
// angle; a number read from a file or a linear variable is kept as it is.
class TVexCompass : public TVexCircular
{
public:
    explicit TVexCompass(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                         const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexCompass"; }

    void Assign(const TVexVariable &Source) override;
    // The abbreviation of the nearest point.
    QString GetAsString(std::int32_t I) const override;
    // An abbreviation (case ignored) stores its point's angle; else a number
    // 0..360 snapped to the nearest point; anything else stores missing.
    void SetAsString(std::int32_t I, const QString &Text) override;
    // The point 1..16; MissingInt or BlankInt for missing and blank cases.
    std::int32_t GetAsInteger(std::int32_t I) const override;
    // The angle of point Value; EConvertError outside 1..16.
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    // The position of the abbreviation in the sorted list of the grid's
    // drop-down cells.
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    QString GetFilterValueText() const override;
    // The finest grid the data use: 22.5 when a point between the eight
    // principal ones (NNE, ENE, ...) occurs, else 45 when an intercardinal
    // point (NE, SE, SW, NW) occurs, else 90 (also without data). Kept as
    // the variable's group width.
    double GetGroupWidth() const override;
    void SaveToStream(QIODevice &Stream) const override;

    // The program's compass, or one with the default abbreviations before
    // the program has made it.
    static const TVexCompassObj &Compass();
};
