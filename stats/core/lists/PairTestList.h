#pragma once

#include "lists/OwnedList.h"
#include "lists/PairwiseMatrix.h"

#include "multisample/PairTestResult.h"

#include <QString>

#include <cstdint>
#include <memory>

class TStatsList;
class TVexVariable;

// The kinds of test a pair-test list makes (the codes the analysis command
// and the results writer use).
enum TPairTestType : std::uint8_t {
    PairTestFTest = 2,            // Watson-Williams F
    PairTestChiSquare = 3,        // chi-squared contingency
    PairTestMWW = 4,              // Mardia-Watson-Wheeler
    PairTestWatsonU2 = 5,         // Watson's two-sample U²
    PairTestCircCircCorr = 6,     // circular-circular correlation
    PairTestCircLinCorr = 7,      // circular-linear correlation (AddCircLinTest)
    PairTestHotellingPaired = 10, // Hotelling's paired test
    PairTestMoorePaired = 11,     // Moore's paired test
};

// The results of one multisample, paired or correlation run, all of one test
// type, each filed into the pairwise matrix at the cell the command gives.
// Owns the results, and through them their samples.
class TPairTestList
{
public:
    explicit TPairTestList(std::uint8_t TestType);
    ~TPairTestList();
    TPairTestList(const TPairTestList &) = delete;
    TPairTestList &operator=(const TPairTestList &) = delete;

    std::uint8_t TestType() const { return m_testType; }
    std::int32_t Count() const { return m_items.Count(); }
    // Result I, from 1 to Count.
    const TPairTestResult &GetItem(std::int32_t I) const { return m_items.GetItem(I); }
    TPairwiseMatrix &Matrix() { return m_matrix; }
    const TPairwiseMatrix &Matrix() const { return m_matrix; }

    // Chi-squared: leave out classes empty in every sample.
    bool DropZero = false;
    // Circular-circular correlations: compute the jackknife interval.
    bool CalcProb = false;
    // Chi-squared class width, degrees.
    double ClassWidth() const { return m_classWidth; }
    void SetClassWidth(double Width) { m_classWidth = Width; }

    // Makes the result of the list's test type from Samples (taken over,
    // normally two samples), computes it and appends it. With Row 0 or more
    // it is filed at (Row, Col, Test) of the matrix, which must be sized
    // already; a row below 0 (a test over all samples) files nothing. Any
    // other type, the circular-linear one included, adds nothing.
    void AddTest(TStatsList &Samples, std::int32_t Row, std::int32_t Col, std::int32_t Test);
    // The circular-linear correlation of the sample in Samples (taken over)
    // with LinearVar (not owned), for a circular-linear list only. The rows
    // are the linear variables when RowsAreLinear.
    void AddCircLinTest(TStatsList &Samples, const TVexVariable &LinearVar, std::int32_t Row, std::int32_t Col,
                        std::int32_t Test, bool RowsAreLinear);
    // Files one result; mirrored into (Col, Row) when the matrix is symmetric.
    // A PText that shows NotComputedValue or GroupedInvalidValue at the
    // result decimals is stored as "*****" or "-----".
    void StoreResult(std::int32_t Row, std::int32_t Col, std::int32_t Test, const QString &RowName,
                     const QString &ColName, const QString &TestName, double Value, const QString &PText, bool Flag);

private:
    std::unique_ptr<TPairTestResult> MakeResult(TPairTestSamples Samples) const;
    void FileResult(const TPairTestResult &Result, std::int32_t Row, std::int32_t Col, std::int32_t Test);

    TOwnedList<TPairTestResult> m_items;
    std::uint8_t m_testType;
    double m_classWidth = 20.0;
    TPairwiseMatrix m_matrix;
};

// The p text of Prob as a results page shows it: FormatResultValue at the
// result decimals, zero as "< 1E-12".
QString FormattedProb(double Prob);
