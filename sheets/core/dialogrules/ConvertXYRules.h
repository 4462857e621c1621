#pragma once

#include <QString>

#include <array>
#include <optional>

class TVexVariable;

// "Convert X/Y Coordinates to Circular Vector": the variables offered as
// coordinates and the question asked when one variable fills two boxes.

// Angles, Axial, Circ. Proportional, Circ. Percentage and Linear variables.
bool IsCoordinateType(int TypeCode);

// The boxes in the dialog's order.
enum TXYBox { xyStartX = 0, xyStartY = 1, xyEndX = 2, xyEndY = 3 };
QString XYBoxName(TXYBox Box);

struct TXYDuplicate
{
    TXYBox First;
    TXYBox Second;
};
// The first pair of boxes holding the same variable, tested in the order
// (Start X, End X), (Start Y, End Y), (Start X, Start Y), (End X, End Y),
// (Start X, End Y), (End X, Start Y); nullopt when all differ. Empty boxes
// (nil) are never duplicates.
std::optional<TXYDuplicate> FirstXYDuplicate(const std::array<const TVexVariable *, 4> &Chosen);
// "The variable %s has been selected for both %s and %s. Is this OK?"
QString XYDuplicateQuestion(const QString &VariableName, const TXYDuplicate &Duplicate);
