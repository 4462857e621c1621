#pragma once

#include <QString>

#include <array>

// Tabled critical values of the tests whose significance is reported as a
// p-level text ("< 0.05", "0.10 > p > 0.05") instead of a probability, and the
// lookups that turn a statistic into that text:
// - Moore's modified Rayleigh test R* (Moore 1980),
// - Rao's spacing test U (Russell and Levitin 1995),
// - Watson's one-sample U² against the uniform and the von Mises distribution
//   (Stephens 1970; Lockhart and Stephens 1985),
// - Kuiper's V (Stephens 1970),
// - Watson's two-sample U² (Burr 1964 for small samples, exact enumeration).
//
// A table row is chosen by the sample size (or the concentration) and two rows
// are interpolated harmonically, on c / key, when the size lies between them.
// The statistic is then compared with the critical values from the most
// extreme level towards the least extreme; the first value it reaches gives
// the text of that level, and none reached gives the text of index 0.

// The p-level text of a result that cannot be computed, and of one that is not
// valid for grouped data (beside NotComputedValue and GroupedInvalidValue).
inline const QString NotComputedText = QStringLiteral("*****");
inline const QString GroupedInvalidText = QStringLiteral("-----");

// Moore's R*: levels 0.999, 0.995, 0.99, 0.975, 0.95, 0.90, 0.50, 0.10, 0.05,
// 0.025, 0.01, 0.005, 0.001 (rising critical values).
inline constexpr int MooreLevelCount = 13;
extern const std::array<QString, MooreLevelCount + 1> MoorePLevelTexts;
// The critical values for n pairs (rows 2 to 200; above 200 the row for 200).
std::array<double, MooreLevelCount> MooreCriticalValues(int n);
// The p-level text of Moore's R* for n pairs.
QString MoorePLevelText(int n, double RStar);

// Rao's spacing U in degrees: levels 0.01, 0.05, 0.10, 0.50, 0.90, 0.95, 0.99
// (falling critical values).
inline constexpr int RaoLevelCount = 7;
extern const std::array<QString, RaoLevelCount + 1> RaoPLevelTexts;
// The critical values for n angles (rows 4 to 1000; above 1000 the row for 1000).
std::array<double, RaoLevelCount> RaoCriticalValues(int n);
// The p-level text of Rao's U for n angles.
QString RaoPLevelText(int n, double U);

// Watson's one-sample U²: levels 0.5, 0.25, 0.15, 0.10, 0.05, 0.025, 0.01,
// 0.005 (rising critical values).
inline constexpr int WatsonU2LevelCount = 8;
extern const std::array<QString, WatsonU2LevelCount + 1> WatsonU2PLevelTexts;
// The critical values against the uniform distribution (DistIndex 0, the
// modified statistic; Kappa is not used) or the von Mises distribution with
// estimated parameters (DistIndex 1), chosen by the concentration Kappa.
std::array<double, WatsonU2LevelCount> WatsonU2CriticalValues(int DistIndex, double Kappa);
// The p-level text of Watson's one-sample U².
QString WatsonU2PLevelText(int DistIndex, double Kappa, double U2);

// Kuiper's modified V, by fixed bounds at 0.15, 0.10, 0.05, 0.025 and 0.01;
// each bound belongs to the more significant side (V = 2.001 gives "< 0.01").
inline constexpr int KuiperLevelCount = 5;
extern const std::array<QString, KuiperLevelCount + 1> KuiperPLevelTexts;
extern const std::array<double, KuiperLevelCount> KuiperCriticalValues;
QString KuiperPLevelText(double V);

// Watson's two-sample U²: levels 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002,
// 0.001 (rising critical values). A critical value of 1 marks a level the two
// sizes cannot reach.
inline constexpr int WatsonTwoSampleLevelCount = 9;
extern const std::array<QString, WatsonTwoSampleLevelCount + 1> WatsonTwoSamplePLevelTexts;

// One row of the two-sample table: the sizes n1 <= n2 and the critical values.
struct TWatsonTwoSampleRow {
    double N1;
    double N2;
    std::array<double, WatsonTwoSampleLevelCount> Values;
};
// Rows 1 to 125 hold exact pairs with n1 = 4 to 12, rows 126 to 137 equal
// sizes 14 to 100, row 138 the limit for infinite sizes.
inline constexpr int WatsonTwoSampleRowCount = 138;
// The key of the infinite rows of the U² tables.
inline constexpr double InfiniteTableKey = 1e307;
// Row Index, 1-based.
const TWatsonTwoSampleRow &WatsonTwoSampleTableRow(int Index);
// The critical values for two samples of sizes n1 and n2, in either order.
std::array<double, WatsonTwoSampleLevelCount> WatsonTwoSampleCriticalValues(int n1, int n2);
// The p-level text of Watson's two-sample U² for sizes n1 and n2.
QString WatsonTwoSamplePLevelText(int n1, int n2, double U2);
