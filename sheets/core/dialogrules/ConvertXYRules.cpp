/*
 * Decides which variable types can serve as coordinates, and finds a variable chosen for two of
 * the four boxes so that a question about it can be worded.
 */
#include "dialogrules/ConvertXYRules.h"

#include "variables/VarTypes.h"

bool IsCoordinateType(int TypeCode)
{
    return TypeCode == vtAngles || TypeCode == vtAxial || TypeCode == vtCircProport || TypeCode == vtCircPercent
           || TypeCode == vtLinear;
}

QString XYBoxName(TXYBox Box)
{
    switch (Box) {
    case xyStartX:
        return QStringLiteral("Start X");
    case xyStartY:
        return QStringLiteral("Start Y");
    case xyEndX:
        return QStringLiteral("End X");
    case xyEndY:
        break;
    }
    return QStringLiteral("End Y");
}

std::optional<TXYDuplicate> FirstXYDuplicate(const std::array<const TVexVariable *, 4> &Chosen)
{
    static constexpr TXYDuplicate Order[] = {
        {xyStartX, xyEndX}, {xyStartY, xyEndY}, {xyStartX, xyStartY},
        {xyEndX, xyEndY},   {xyStartX, xyEndY}, {xyEndX, xyStartY},
    };
    for (const TXYDuplicate &pair : Order) {
        // Chosen is indexed by the enum's values, so its elements must stand in the order Start X,
        // Start Y, End X, End Y.
        const TVexVariable *a = Chosen[size_t(pair.First)];
        if (a && a == Chosen[size_t(pair.Second)])
            return pair;
    }
    return std::nullopt;
}

QString XYDuplicateQuestion(const QString &VariableName, const TXYDuplicate &Duplicate)
{
    // The three-argument arg fills the markers in one pass, so a variable name that contains "%2"
    // stays as it is.
    return QStringLiteral("The variable %1 has been selected for both %2 and %3. Is this OK?")
        .arg(VariableName, XYBoxName(Duplicate.First), XYBoxName(Duplicate.Second));
}
