/*
 * Keeps margins in inches and converts only on the way to and from the edits: Shown and MaxShown
 * multiply by Factor, EditChanged divides by it.
 */
#include "printing/PageSetupModel.h"

#include <cmath>

double TPageSetupModel::Factor() const
{
    return UseCentimetres ? CentimetresPerInch : 1.0;
}

double TPageSetupModel::Margin(TMarginEdge Edge) const
{
    switch (Edge) {
    case TMarginEdge::Left:
        return Margins.Left;
    case TMarginEdge::Right:
        return Margins.Right;
    case TMarginEdge::Top:
        return Margins.Top;
    case TMarginEdge::Bottom:
        return Margins.Bottom;
    }
    return 0;
}

void TPageSetupModel::SetMargin(TMarginEdge Edge, double Inches)
{
    switch (Edge) {
    case TMarginEdge::Left:
        Margins.Left = Inches;
        break;
    case TMarginEdge::Right:
        Margins.Right = Inches;
        break;
    case TMarginEdge::Top:
        Margins.Top = Inches;
        break;
    case TMarginEdge::Bottom:
        Margins.Bottom = Inches;
        break;
    }
}

double TPageSetupModel::Shown(TMarginEdge Edge) const
{
    return Margin(Edge) * Factor();
}

double TPageSetupModel::MaxShown(TMarginEdge Edge) const
{
    const bool across = Edge == TMarginEdge::Left || Edge == TMarginEdge::Right;
    // An 11 inch high page allows 5 inches, or 12.7 cm. As the divisor exceeds 2, two opposite
    // margins at their maximum still leave room between them.
    return (across ? PageWidth : PageHeight) * Factor() / MaxMarginDivisor;
}

bool TPageSetupModel::EditChanged(TMarginEdge Edge, double EditValue, int Precision)
{
    // The edit shows the converted margin rounded to its precision: a value
    // within half a unit of that precision is the margin itself.
    const double halfUnit = 0.5 * std::pow(10.0, -Precision);
    // A margin of 1.234 inches is 3.13436 cm and shows as 3.13. The difference of 0.00436 is
    // within 0.005, so the margin keeps its exact value. The tiny extra factor absorbs
    // floating-point error at exactly half a unit.
    if (std::fabs(EditValue - Shown(Edge)) <= halfUnit * (1 + 1e-9))
        return false;
    SetMargin(Edge, EditValue / Factor());
    return true;
}

void TPageSetupModel::KeepCopy()
{
    // UseCentimetres is not part of the copy, so RestoreCopy leaves the unit as it stands.
    m_savedMargins = Margins;
    m_savedWidth = PageWidth;
    m_savedHeight = PageHeight;
}

void TPageSetupModel::RestoreCopy()
{
    Margins = m_savedMargins;
    PageWidth = m_savedWidth;
    PageHeight = m_savedHeight;
}
