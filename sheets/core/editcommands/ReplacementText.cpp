#include "editcommands/ReplacementText.h"

#include "editcommands/FindReplace.h"
#include "variables/DisplayFormats.h"
#include "variables/VariableFactory.h"
#include "variables/VexDate.h"
#include "variables/VexFloat.h"

#include "base/VexExceptions.h"
#include "values/NumberText.h"

#include <algorithm>

namespace {

// Significant digits of the full text of a number: as many as the general
// format writes, and as many as a double holds reliably.
constexpr int FullDigits = 15;

// Format with every year field of fewer than four letters widened to "yyyy";
// text in single quotes is left alone.
QString WithFourDigitYears(const QString &Format)
{
    QString out;
    const qsizetype n = Format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && Format.at(j) != QLatin1Char('\''))
                ++j;
            out += QStringView(Format).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == QLatin1Char('y')) {
            qsizetype j = i;
            while (j < n && Format.at(j) == QLatin1Char('y'))
                ++j;
            out += j - i < 4 ? QStringLiteral("yyyy") : Format.mid(i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString FullPrecisionText(const TVexVariable &V, std::int32_t I)
{
    if (V.IsMissingOrBlank(I))
        return V.GetDisplayText(I);
    switch (V.GetVarType()) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtLinear:
        return FormatGeneral(V.GetAsFloat(I), V.Formats(), FullDigits);
    case vtTime:
        // The long time format with its seconds, whatever the editor shows.
        return V.GetAsString(I);
    case vtDate:
    case vtLunar: {
        FormatSettings fs = V.Formats();
        fs.ShortDateFormat = WithFourDigitYears(DateFormatWithoutMonthNames(fs.ShortDateFormat));
        return DateText::ShortDate(dynamic_cast<const TVexFloat &>(V).GetRawValue(I), fs);
    }
    default:
        return V.GetDisplayText(I);
    }
}

TShownTextPreview::TShownTextPreview(const TVexVariable &V)
    : m_scratch(CreateVariable(V.GetVarType(), nullptr, QString(), 1, &V.Services()))
{}

TShownTextPreview::~TShownTextPreview() = default;

bool TShownTextPreview::Store(const QString &Text)
{
    if (!m_scratch)
        return false;
    try {
        m_scratch->SetAsString(1, Text);
    } catch (const EVexError &) {
        return false;
    }
    return !m_scratch->IsMissingOrBlank(1);
}

QString TShownTextPreview::ShownText(const QString &Text)
{
    return Store(Text) ? m_scratch->GetDisplayText(1) : QString();
}

QString TShownTextPreview::CellText(const QString &Text)
{
    return Store(Text) ? m_scratch->GetCellText(1) : QString();
}

std::optional<QString>
ReplacementKeepingHiddenText(const TVexVariable &V, std::int32_t I, const QString &Shown,
                             const QString &ShownResult, const QString &FindText,
                             const QString &ReplaceText, const TSearchOptions &Options,
                             TShownTextPreview &Preview)
{
    if (ShownResult.isEmpty())
        return std::nullopt;
    const QString full = FullPrecisionText(V, I);
    if (full == Shown)
        return std::nullopt;
    const QString replaced = ReplacedText(full, FindText, ReplaceText, Options);
    if (replaced.isEmpty())
        return std::nullopt;
    std::optional<QString> valid = ValidReplacementText(V, replaced);
    // The cell must show what the user asked for; the full text only adds
    // what the display leaves out.
    if (!valid || Preview.ShownText(*valid) != ShownResult)
        return std::nullopt;
    return valid;
}
