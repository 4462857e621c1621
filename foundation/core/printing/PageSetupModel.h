#pragma once

#include "printing/PageMargins.h"

// One margin of the page.
enum class TMarginEdge { Left, Right, Top, Bottom };

// The values behind the page setup dialog. Margins are always held in
// inches; the unit choice only changes what the edits show.
class TPageSetupModel
{
public:
    // Decimals of the margin edits.
    static constexpr int EditDecimals = 2;
    static constexpr double CentimetresPerInch = 2.54;
    // A margin may take at most the page's extent / MaxMarginDivisor.
    static constexpr double MaxMarginDivisor = 2.2;

    TPageMargins Margins;
    // Printable page size in inches.
    double PageWidth = 0;
    double PageHeight = 0;
    bool UseCentimetres = false;

    // 2.54 in centimetres, else 1.
    double Factor() const;
    double Margin(TMarginEdge Edge) const;
    void SetMargin(TMarginEdge Edge, double Inches);
    // What the edit of a margin shows, in the current unit.
    double Shown(TMarginEdge Edge) const;
    // The largest value its edit takes, in the current unit: the page width
    // (left, right) or height (top, bottom) over 2.2.
    double MaxShown(TMarginEdge Edge) const;
    // An edit of Edge now holds EditValue (current unit): the margin takes it
    // unless the edit merely shows the margin converted, i.e. EditValue lies
    // within half a unit of the edit's precision of it. Numbers are compared,
    // not texts, so a locale's decimal comma cannot make a shown value look
    // edited. Answers whether the margin changed.
    bool EditChanged(TMarginEdge Edge, double EditValue, int Precision = EditDecimals);

    // The copy taken when the dialog is shown, put back on Cancel.
    void KeepCopy();
    void RestoreCopy();

private:
    TPageMargins m_savedMargins;
    double m_savedWidth = 0;
    double m_savedHeight = 0;
};
