#pragma once

#include "basic/VexBasicStats.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVexVariable;

// The samples a test compares, in order; the result that takes them over
// owns them. A statistics list hands its samples over in this form.
using TPairTestSamples = std::vector<std::unique_ptr<TVexBasicStats>>;

// Why a test could not be computed (ErrorCode); 0 when it was.
enum TPairTestError : std::int32_t {
    PairTestNoError = 0,
    PairTestEmptySample = 1,         // a sample with no observation
    PairTestKappaFailed = 2,         // Watson-Williams: a concentration not computed
    PairTestClassWidthsDiffer = 3,   // chi-squared: grouped samples of different widths
    PairTestMWWTooFew = 4,           // Mardia-Watson-Wheeler: a sample of fewer than 10
    PairTestU2TooFew = 5,            // two-sample U²: a sample of fewer than 5
    PairTestLengthsDiffer = 6,       // correlations: variables of different lengths
    PairTestAxialMixed = 7,          // Watson-Williams: axial and vectorial samples mixed
};

// The text a results page shows for ErrorCode; empty for 0 and unknown codes.
QString PairTestErrorText(std::int32_t ErrorCode);

// Every sample is axial (true for no sample).
bool AllSamplesAxial(const TPairTestSamples &Samples);

// The result of a test that compares two or more samples: the multisample and
// paired tests and the correlations. A derived class computes in its
// constructor, by calling Initialize() last, and is only read afterwards.
//
// A value that cannot be computed is NotComputedValue (-999) and one not valid
// for grouped data GroupedInvalidValue (-998); Prob is -1 when only ProbText
// (a p-level text, or "*****"/"-----") applies.
class TPairTestResult
{
public:
    virtual ~TPairTestResult();
    TPairTestResult(const TPairTestResult &) = delete;
    TPairTestResult &operator=(const TPairTestResult &) = delete;

    const TPairTestSamples &Samples() const { return m_samples; }
    // The I-th sample, from 1.
    const TVexBasicStats &Sample(std::int32_t I) const;
    std::int32_t SampleCount() const { return static_cast<std::int32_t>(m_samples.size()); }
    // The first sample has a subgrouping variable.
    bool Subgroups() const { return m_subgroups; }
    // More than two samples.
    bool Multisample() const { return m_multisample; }
    // The linear variable of a circular-linear correlation, else nil (not owned).
    const TVexVariable *LinearVariable() const { return m_linearVariable; }
    // The rows are pairs of cases (paired tests and correlations).
    bool Paired() const { return m_paired; }
    // A remark printed under the result row; empty by default.
    const QString &Warning() const { return m_warning; }
    std::int32_t ErrorCode() const { return m_errorCode; }
    // Observations (or pairs) in all.
    std::int32_t TotalN() const { return m_totalN; }
    // Degrees of freedom; for the two-sample U² the smaller and larger sizes.
    std::int32_t Df1() const { return m_df1; }
    std::int32_t Df2() const { return m_df2; }
    double Prob() const { return m_prob; }
    const QString &ProbText() const { return m_probText; }

protected:
    // Paired: set by the paired tests and the correlations. LinearVariable:
    // the circular-linear correlation's (not owned).
    explicit TPairTestResult(TPairTestSamples Samples, bool Paired = false,
                             const TVexVariable *LinearVariable = nullptr);

    // Counts the observations and, unless a sample is empty (ErrorCode 1,
    // TotalN 0), runs Compute. The constructor of the most derived class calls
    // it last, so that Compute is its own.
    void Initialize();
    virtual void Compute() = 0;

    // Removes sample I (from 1); nothing for I beyond the count.
    void DeleteSample(std::int32_t I);

    TPairTestSamples m_samples;
    bool m_subgroups = false;
    bool m_multisample = false;
    const TVexVariable *m_linearVariable = nullptr;
    bool m_paired = false;
    QString m_warning;
    std::int32_t m_errorCode = PairTestNoError;
    std::int32_t m_totalN = 0;
    std::int32_t m_df1 = 0;
    std::int32_t m_df2 = 0;
    double m_prob;
    QString m_probText;
};
