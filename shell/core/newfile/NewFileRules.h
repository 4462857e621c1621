#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// What the new-file wizard makes of its answers, and where its Next button
// leads, without the dialog.

// The wizard's pages, in the wizard's order.
enum TNewFileWizPage {
    StartPage,
    DatePage,
    SubgroupsPage,
    NameGroupsPage,
    CircVectPage,
    NameCircPage,
    FreqPage,
    NameCircVectPage,
    FinishComplexPage,
    FinishPage,
};
inline constexpr int NewFileWizPageCount = 10;

// Entries of the "What is your primary data type?" list.
enum TPrimaryDataType { pdAngles, pdAxial, pdCompass, pdTime, pdDates, pdProportion, pdPercentage };
// Entries of "How will dates be entered?".
enum TDateEntryType { deFullDates, deDayOfWeek, deMonthOfYear, deWeekOfYear, deDayOfYear };
// The three radio buttons of the subgroups page.
enum TNewFileGrouping { ngSeparate, ngSubgrouped, ngFreq };
// Entries of the "Data" list.
enum TDataOrganisation { doCircularOnly, doVector, doComplex };

// The answers, as the controls hold them; memos as their lines.
struct TNewFileAnswers
{
    int PrimaryDataType = pdAngles;
    int DateType = deFullDates;
    bool LunarVar = false;
    int Grouping = ngSeparate;
    std::int64_t NumGroupVar = 1;
    QStringList GroupLabels;
    int DataOrg = doCircularOnly;
    std::int64_t NumCols = 1;
    QStringList ColLabels;
    std::int64_t NumFreqPairs = 1;
    QStringList FreqColLabels;
    bool InclFreqGroup = false;
    std::int64_t NumDataColsLin = 1;
    QStringList DataColLabelsLin;
    std::int64_t NumLinVar = 1;
    QStringList LinLabels;
    std::int64_t NumVars = 3;
};

struct TNewVariable
{
    int Type = 0;
    QString Name; // empty: the variable's default name

    bool operator==(const TNewVariable &) const = default;
};

// The lines of a memo's text; a final line break ends the last line rather
// than starting an empty one.
QStringList MemoLines(const QString &Text);
// Line Number of a memo, counted from 1; empty beyond its lines.
QString MemoLine(const QStringList &Lines, std::int64_t Number);

// The type code of the variables the answers ask for.
int NewFileVarType(const TNewFileAnswers &Answers);
// How many variables the answers make, in 64 bits (every count runs up to
// two billion), so that the total can be checked before anything is made.
std::int64_t NewFileVariableTotal(const TNewFileAnswers &Answers);
// The variables in order: type and name. Only for a total the data set can hold.
std::vector<TNewVariable> NewFileVariables(const TNewFileAnswers &Answers);

// The page Next leads to from Page.
int NewFileWizNextPage(int Page, const TNewFileAnswers &Answers);
// Whether Page is one of the two finish pages (Back, Finish and Cancel only).
bool IsNewFileFinishPage(int Page);
