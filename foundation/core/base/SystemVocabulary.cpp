/*
 * Defines the fixed word tables for warnings, distributions and result kinds. Position is the only
 * link between a number and its text, so entries must keep their order. Only result kinds have a
 * checked lookup here.
 */
#include "base/SystemVocabulary.h"

#include "base/VexExceptions.h"

// Settings value names in TWarningIndex order. Renaming one would orphan the choice already stored
// under the old name.
const std::array<QString, WarningCount> WarningKeys = {
    QStringLiteral("TypeConvCompat"),  QStringLiteral("TypeConvMissing"), QStringLiteral("FreqEditWarning"),
    QStringLiteral("DesktopNotSaved"), QStringLiteral("ConsolidateVer1"), QStringLiteral("MaxPreview"),
    QStringLiteral("CloseWinWarn"),    QStringLiteral("SuggestVarType"),
};

// Runs parallel to WarningKeys: entry 3 here describes the key at entry 3, "DesktopNotSaved".
const std::array<QString, WarningCount> WarningCaptions = {
    QStringLiteral("Incompatible variable type conversions"),
    QStringLiteral("Missing data after conversions"),
    QStringLiteral("Frequency editing will change the order of data"),
    QStringLiteral("Desktop not saved"),
    QStringLiteral("Prompt to consolidate Vexlor ver. 1 files"),
    QStringLiteral("Only a subset of imported data are being previewed"),
    QStringLiteral("Closing window will lose all graphs/results"),
    QStringLiteral("Suggest alternative variable type for imported data"),
};

const std::array<QString, 3> DistributionNames = {
    QStringLiteral("Uniform"),
    QStringLiteral("von Mises"),
    QStringLiteral("QQ Plot"),
};

// The position is the kind number, so kind 3 is the chi-squared test.
const std::array<QString, ResultKindCount> ResultKindNames = {
    QStringLiteral("Unknown"),
    QStringLiteral("Statistics"),
    QStringLiteral("F-test"),
    QStringLiteral("Chi-squared test"),
    QStringLiteral("Mardia-Watson-Wheeler test"),
    QString::fromUtf8("Watson's U\u00b2"),
    QStringLiteral("Circular-circular correlation"),
    QStringLiteral("Circular-linear correlation"),
    QStringLiteral("Frequency table"),
    QStringLiteral("Second Order Stats"),
    QStringLiteral("Hotelling's paired test"),
    QStringLiteral("Moore's paired test"),
};

QString GetResultKindName(int kind)
{
    // Checked before the cast, since a negative kind would become a huge index.
    if (kind < 0 || kind >= ResultKindCount)
        throw ERangeError(QStringLiteral("Range check error"));
    return ResultKindNames[static_cast<size_t>(kind)];
}
