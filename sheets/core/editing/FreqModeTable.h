#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <cstdint>
#include <vector>

class TVex2Dat;
class TVexVariable;

// The frequency editor's logic: one variable as a table of its distinct
// values and their frequencies, and the table written back into the
// variable, each value repeated as often as its frequency in ascending order
// of value. The dialog (TFreqModeEdit) shows the runs and hands the edited
// rows back as records.

// One row of the table as the dialog shows it.
struct TFreqRun
{
    // The value cell's text: written as the shown text (SetData) when
    // AsShownText, else as the value text (SetValue).
    QString CellText;
    bool AsShownText = false;
    std::int32_t Count = 0;
};

// One row of the edited table: the value's shown text and its frequency.
struct TFreqRec
{
    QString ValueText;
    std::int64_t Count = 0;
};

// The value of a record for ordering and width detection: a Time text as the
// angle of its time, any other as a number in Fs (MissingValue when none).
double FreqValueToNumber(const QString &ValueText, int VarType, const FormatSettings &Fs);

class TFreqModeTable
{
public:
    // The runs of V's values that are neither missing nor blank, ascending;
    // numbers compare as values, Label and Subgroup variables as texts.
    // EVexError "Unknown var type in TFreqModeEdit.SetData" for a kind the
    // factory does not make.
    static std::vector<TFreqRun> BuildRuns(const TVexVariable &V);

    // The edited variable's type code (1 until set).
    int VarType() const { return m_varType; }
    void SetVarType(int Code) { m_varType = Code; }

    // The rows of the closed table, in sheet order.
    std::vector<TFreqRec> Records;

    // The sum of the positive frequencies, in 64 bits.
    std::int64_t TotalCount() const;
    // True when the total fits in a data set (TVex2Dat::MaxCaseCount).
    bool TotalFits() const;
    // The message that refuses a total that does not fit.
    QString TooManyCasesText() const;
    // Raises EVexError with TooManyCasesText when the total does not fit.
    void CheckTotalCount() const;

    // Writes the records into variable Index of Data: the data set grows to
    // TotalCount cases when it holds fewer; each record's text is stored
    // Count times from case 1 on (SetAsString); the cases after TotalCount
    // become missing. Then, for the circular types 1-5 whose grouping is not
    // confirmed, a regular class width above 10 degrees found in fewer than
    // 36 records becomes the variable's (unconfirmed) group width. Checks the
    // total first and changes nothing when it does not fit.
    void StoreData(TVex2Dat &Data, int Index) const;

    // The class width the values of the records suggest (types 1-5 only);
    // 0 when none: fewer than 2 or 36 and more records, irregular steps, or
    // the smallest step not above 10.
    double DetectGroupWidth(const FormatSettings &Fs) const;

private:
    int m_varType = 1;
};
