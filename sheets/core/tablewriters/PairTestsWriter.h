#pragma once

class TPairTestList;
class TPairwiseMatrix;
class TResultsOutput;
class TVex2Dat;

// The page of one multisample, paired-test or correlation run: the header of
// the list's test type, a row per result (its samples, statistic, p and the
// type's extra columns, or the error's message), the footnotes, and for a
// pairwise run the results again as a matrix. Strike-outs: a Watson-Williams
// result of low concentration, a chi-squared result with many small expected
// counts, and the Watson-Williams estimated common mean when the means differ
// significantly. DataSet is the data set of the header; may be nil.
void WritePairTests(TResultsOutput &Output, const TPairTestList &List, const TVex2Dat *DataSet);

// The matrix section of a pair-test page, written only when Matrix has more
// than one row and more than one column. TestType: the list's test type.
void WritePairwiseMatrix(TResultsOutput &Output, const TPairwiseMatrix &Matrix, int TestType);
