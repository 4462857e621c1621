#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class TPairTestResult;

// The texts of a multisample, paired-test or correlation page, by the test
// type of the pair-test list (TPairTestType), apart from the sheet.

// The page title; empty for a type that writes no header.
QString PairTestTitle(int TestType);
// The heading row, column 1 first: "Variables (& observations)", the
// statistic, "p" and the type's extra columns.
QStringList PairTestHeadings(int TestType);
// The caption of the matrix section, with the symmetric matrix's note on its
// halves.
QString PairTestMatrixCaption(int TestType, bool Symmetric);

// The label rows of one result in column 1: one row for a pair, or
// "Multi-sample test using:" and a row per sample for more than two samples.
// The result's values stand on the last of them.
QStringList PairTestRowLabels(const TPairTestResult &Result);

// The Watson-Williams page strikes the estimated common mean through when the
// means differ significantly: for a probability in [0, 0.05) only, so that the
// markers -999 and -998 (a test that was not computed) strike nothing.
bool EstimatedMeanStruckOut(double Prob);
