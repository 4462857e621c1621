/*
 * Implements the services and the text variable that the variable tests run on. The stub keeps
 * each case as a string, with two reserved strings marking missing and blank cases, and its
 * readers test for these before using the text. Most setters go through Store, which extends the
 * string array and the case count together. Cases are numbered from 1 throughout.
 */
#include "VariableTestSupport.h"

#include "base/MissingMarkers.h"
#include "values/NumberText.h"

#include <cmath>

namespace {

// Markers of the stub's store; no typed text ever holds them.
const QString MissingText = QStringLiteral("\x01missing");
const QString BlankText = QStringLiteral("\x01blank");

} // namespace

TPinnedServices::TPinnedServices(const FormatSettings &Formats, double Now, int EditorDecimals, bool ShowSeconds)
    : m_formats(Formats), m_clock(Now), m_editor(EditorDecimals, ShowSeconds)
{
    // These pointers lead to members of this same object, which is why the class cannot be copied:
    // a copy would still point into the original.
    m_services.Formats = &m_formats;
    m_services.Clock = &m_clock;
    m_services.Preferences = &m_preferences;
    m_services.Editor = &m_editor;
}

void TPinnedServices::setEditor(int Decimals, bool ShowSeconds)
{
    // Assigning into the existing member keeps the pointer in m_services valid, so whoever reads
    // through it sees the new settings.
    m_editor = TFixedEditorDisplaySettings(Decimals, ShowSeconds);
}

TTextVariableStub::TTextVariableStub(const TVariableServices *Services, const QString &Name)
    : TVexVariable(vtLabel, nullptr, Name, Services)
{
}

void TTextVariableStub::setCases(std::initializer_list<std::optional<QString>> Cases)
{
    // The array is sized before it is filled, and the case count is set last from the number of
    // entries; an empty list leaves no cases.
    m_texts.SetCount(std::int32_t(Cases.size()));
    std::int32_t i = 0;
    for (const auto &text : Cases) {
        ++i;
        if (!text)
            m_texts.SetItem(i, MissingText);
        else if (*text == QLatin1String("<blank>"))
            m_texts.SetItem(i, BlankText);
        else
            m_texts.SetItem(i, *text);
    }
    SetCount(i);
}

void TTextVariableStub::Store(std::int32_t I, const QString &Text)
{
    // Writing past the end extends the array first. The count only grows here, so rewriting an
    // earlier case keeps the later ones.
    if (I > m_texts.Count())
        m_texts.SetCount(I);
    m_texts.SetItem(I, Text);
    if (I > GetCount())
        SetCount(I);
}

void TTextVariableStub::SetMissing(std::int32_t I)
{
    Store(I, MissingText);
}

void TTextVariableStub::StoreMissingMarker(std::int32_t I)
{
    // Unlike SetMissing, this leaves the array size and the case count alone, so the case must
    // already exist.
    m_texts.SetItem(I, MissingText);
}

void TTextVariableStub::SetBlank(std::int32_t I)
{
    m_texts.SetItem(I, BlankText);
}

bool TTextVariableStub::IsMissing(std::int32_t I) const
{
    return m_texts.GetItem(I) == MissingText;
}

bool TTextVariableStub::IsBlank(std::int32_t I) const
{
    return m_texts.GetItem(I) == BlankText;
}

QString TTextVariableStub::GetFileText(std::int32_t I) const
{
    return IsMissingOrBlank(I) ? QStringLiteral(".") : m_texts.GetItem(I);
}

void TTextVariableStub::SetFileText(std::int32_t I, const QString &Token)
{
    // The check comes before the store, so a token that makes it throw leaves the case unchanged.
    CheckToken(Token);
    Store(I, Token == QLatin1String(".") ? MissingText : Token);
}

double TTextVariableStub::GetAsFloat(std::int32_t I) const
{
    // The markers are tested first; parsed as text they would come out as NonNumericValue.
    if (IsMissing(I))
        return MissingValue;
    if (IsBlank(I))
        return BlankValue;
    double x = 0;
    return TryStrToFloat(m_texts.GetItem(I), x, Formats()) ? x : NonNumericValue;
}

void TTextVariableStub::SetAsFloat(std::int32_t I, double Value)
{
    Store(I, FormatGeneral(Value, Formats()));
}

std::int32_t TTextVariableStub::GetAsInteger(std::int32_t I) const
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return std::int32_t(std::nearbyint(GetAsFloat(I)));
}

void TTextVariableStub::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    Store(I, QString::number(Value));
}

QString TTextVariableStub::GetAsString(std::int32_t I) const
{
    return IsMissingOrBlank(I) ? QString() : m_texts.GetItem(I);
}

void TTextVariableStub::SetAsString(std::int32_t I, const QString &Text)
{
    Store(I, Text);
}

void TTextVariableStub::SetAsVariant(std::int32_t I, const TVexVariant &Value)
{
    Store(I, VariantToText(Value, Formats()));
}

void TTextVariableStub::SetFilterValue(const TVexVariant &Value)
{
    m_filterText = VariantToText(Value, Formats());
}

std::int32_t TTextVariableStub::AppendFloat(double Value)
{
    // Writing one past the last case makes Store raise the count, so the count returned is the
    // number of the new case.
    SetAsFloat(GetCount() + 1, Value);
    return GetCount();
}

std::int32_t TTextVariableStub::AppendInteger(std::int32_t Value)
{
    SetAsInteger(GetCount() + 1, Value);
    return GetCount();
}

std::int32_t TTextVariableStub::AppendString(const QString &Text)
{
    SetAsString(GetCount() + 1, Text);
    return GetCount();
}

void FillValues(TVexFloat &Variable, std::initializer_list<std::optional<double>> Values)
{
    std::int32_t i = 0;
    for (const auto &value : Values)
        Variable.SetRawValue(++i, value ? *value : MissingValue);
}
