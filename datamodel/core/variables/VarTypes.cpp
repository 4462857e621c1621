#include "variables/VarTypes.h"

const std::array<QString, VarTypeCount> VarTypeNames = {
    QStringLiteral("Unknown"),
    QStringLiteral("Angles"),
    QStringLiteral("Axial"),
    QStringLiteral("Circ. Proportional"),
    QStringLiteral("Circ. Percentage"),
    QStringLiteral("Time"),
    QStringLiteral("Day of week"),
    QStringLiteral("Month of year"),
    QStringLiteral("Week of year"),
    QStringLiteral("Day of year"),
    QStringLiteral("Compass Direction"),
    QStringLiteral("Date"),
    QStringLiteral("Linear"),
    QStringLiteral("Label"),
    QStringLiteral("Subgroup"),
    QStringLiteral("Lunar"),
};

const std::array<QString, FilterOpCount> FilterOpNames = {
    QString(),
    QStringLiteral("="),
    QStringLiteral("<>"),
    QStringLiteral(">"),
    QStringLiteral("<"),
    QStringLiteral(">="),
    QStringLiteral("<="),
    QStringLiteral("contains"),
    QStringLiteral("does not contain"),
};

TVexVarType VarTypeFromName(const QString &Name)
{
    const QString wanted = Name.toUpper();
    for (int code = 0; code < VarTypeCount; ++code) {
        if (VarTypeNames[static_cast<size_t>(code)].toUpper() == wanted)
            return static_cast<TVexVarType>(code);
    }
    return vtUnknown;
}

bool IsVarTypeCode(int Code)
{
    return Code >= 0 && Code < VarTypeCount;
}

QString VarTypeName(int Code)
{
    return IsVarTypeCode(Code) ? VarTypeNames[static_cast<size_t>(Code)] : QString();
}
